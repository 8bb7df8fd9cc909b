#include "cipher/Crypto.h"

#include "cipher/CryptoPrivate.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace Vesk::QCA {

namespace {
const char* const notSupported = "Error: Cipher type is not supported.";
const char* const notWorked = "Error: Cipher has not worked correctly.";
} // namespace

struct Crypto::SignatureKey
{
    EVP_PKEY* key = nullptr;
    ~SignatureKey() { EVP_PKEY_free(key); }
};

Crypto::Crypto(const QString& cipherSpec, const QString& provider)
    : d(std::make_unique<Private>(cipherSpec, provider)), m_provider(provider)
{}

Crypto::Crypto(const QByteArray& publicKeyDer, const QString& provider) : m_provider(provider)
{
    // A SubjectPublicKeyInfo; only an RSA key signs under the scheme checked.
    const auto* bytes = reinterpret_cast<const unsigned char*>(publicKeyDer.constData());
    EVP_PKEY* key = publicKeyDer.isEmpty() ? nullptr : d2i_PUBKEY(nullptr, &bytes, publicKeyDer.size());
    if (key && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA) {
        m_key = std::make_unique<SignatureKey>();
        m_key->key = key;
    } else {
        EVP_PKEY_free(key);
    }
}

Crypto::~Crypto() = default;

Crypto::Private& Crypto::cipher() const
{
    if (!d)
        d = std::make_unique<Private>(QStringLiteral("aes128-cbc-pkcs7"), m_provider);
    return *d;
}

QByteArray Crypto::encrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv)
{
    return run(data, key, iv, 0);
}

QByteArray Crypto::decrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv)
{
    if (key.isEmpty() || data.isEmpty())
        throw std::invalid_argument("Error in Decrypting... Null input parameters.");
    return run(data, key, iv, 1);
}

bool Crypto::verifyMessage(const QByteArray& message, const QByteArray& signature) const
{
    // Without a key nothing is ever taken as signed.
    if (!m_key)
        return false;
    const QByteArray decoded = QByteArray::fromBase64(signature);
    if (decoded.isEmpty())
        return false;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context)
        return false;
    // PKCS #1 v1.5 padding is an RSA key's default.
    const bool valid =
        EVP_DigestVerifyInit(context, nullptr, EVP_sha1(), nullptr, m_key->key) == 1 &&
        EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(decoded.constData()),
                         size_t(decoded.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                         size_t(message.size())) == 1;
    EVP_MD_CTX_free(context);
    return valid;
}

bool Crypto::reset(const QString& cipherSpec, const QString& provider)
{
    d = std::make_unique<Private>(cipherSpec, provider);
    m_provider = provider;
    m_key.reset();
    return d->supported;
}

bool Crypto::isSupported() const
{
    return cipher().supported;
}

QByteArray Crypto::run(const QByteArray& data, const QByteArray& key, const QByteArray& iv, int direction)
{
    cipher();
    const bool reuse =
        d->cachedCipher && key == d->cachedKey && iv == d->cachedIv && direction == d->cachedDirection;
    if (!reuse) {
        if (!d->supported)
            throw std::runtime_error(notSupported);
        if (!d->acceptsKeyAndIv(key, iv))
            throw std::runtime_error(notWorked);
        d->cachedCipher = std::make_unique<::QCA::Cipher>(
            d->algorithm, ::QCA::Cipher::Mode(d->mode), ::QCA::Cipher::Padding(d->padding),
            direction == 0 ? ::QCA::Encode : ::QCA::Decode, ::QCA::SymmetricKey(key),
            ::QCA::InitializationVector(iv), d->provider);
        d->cachedKey = key;
        d->cachedIv = iv;
        d->cachedDirection = direction;
    }
    const ::QCA::MemoryRegion output = d->cachedCipher->process(::QCA::MemoryRegion(data));
    if (!d->cachedCipher->ok())
        throw std::runtime_error(notWorked);
    return output.toByteArray();
}

} // namespace Vesk::QCA
