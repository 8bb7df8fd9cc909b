/*
 * Implements Crypto, which ciphers through a separately loaded module and checks RSA signatures
 * directly with libcrypto. Cipher work goes from encrypt() or decrypt() through run() to the
 * module's function table, which cipherCalls() fetches once per process. An object built from a
 * key holds no cipher until cipher() is first called, and verifyMessage() never causes that.
 * Failures while ciphering surface as exceptions, whereas a failed signature check just returns
 * false.
 */
#include "cipher/Crypto.h"

#include "cipher/CipherCalls.h"
#include "platform/os/Module.h"

#include <QDebug>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <mutex>
#include <stdexcept>

namespace Vesk::QCA {

namespace {
const char* const notSupported = "Error: Cipher type is not supported.";

// The ciphers' module, loaded on the first call; null when it is missing.
const CipherCalls* cipherCalls()
{
    static const CipherCalls* calls = nullptr;
    static std::once_flag once;
    // Concurrent first callers wait here until the load is over. A failed load is remembered too:
    // `calls` stays null and no later call tries again.
    std::call_once(once, [] {
        const QString path = Os::Module::pathBeside(reinterpret_cast<const void*>(&cipherCalls),
                                                    QStringLiteral("Vesk.QCA.Cipher"));
        const Os::Module* module = Os::Module::load(path);
        using CallsFunction = const CipherCalls* (*)();
        const auto get =
            module ? reinterpret_cast<CallsFunction>(module->resolve("VeskQcaCipherCalls")) : nullptr;
        calls = get ? get() : nullptr;
        if (!calls)
            qWarning("The cipher module %s could not be loaded; no cipher is supported.", qPrintable(path));
    });
    return calls;
}

Crypto::Private* newCipher(const QString& cipherSpec, const QString& provider)
{
    const CipherCalls* calls = cipherCalls();
    return calls ? calls->create(cipherSpec, provider) : nullptr;
}
} // namespace

// A non-null cipher can only have come from the module's create(), so cipherCalls() is not null
// when it is used here.
void Crypto::Release::operator()(Private* cipher) const
{
    // Made by the module, which is never unloaded.
    if (cipher)
        cipherCalls()->destroy(cipher);
}

struct Crypto::SignatureKey
{
    EVP_PKEY* key = nullptr;
    ~SignatureKey() { EVP_PKEY_free(key); }
};

Crypto::Crypto(const QString& cipherSpec, const QString& provider)
    : d(newCipher(cipherSpec, provider)), m_provider(provider)
{}

Crypto::Crypto(const QByteArray& publicKeyDer, const QString& provider) : m_provider(provider)
{
    // A SubjectPublicKeyInfo; only an RSA key signs under the scheme checked.
    const auto* bytes = reinterpret_cast<const unsigned char*>(publicKeyDer.constData());
    EVP_PKEY* key = publicKeyDer.isEmpty() ? nullptr : d2i_PUBKEY(nullptr, &bytes, publicKeyDer.size());
    // The base id of an RSA-PSS key differs from EVP_PKEY_RSA, so such a key is turned away as
    // well.
    if (key && EVP_PKEY_get_base_id(key) == EVP_PKEY_RSA) {
        m_key = std::make_unique<SignatureKey>();
        // Ownership passes to m_key, whose destructor frees the key; the other branch frees a
        // rejected one, and EVP_PKEY_free accepts null.
        m_key->key = key;
    } else {
        EVP_PKEY_free(key);
    }
}

// Defaulted here because SignatureKey is incomplete in the header and unique_ptr needs the full
// type to delete it.
Crypto::~Crypto() = default;

Crypto::Private* Crypto::cipher() const
{
    // This fills `d` from a const method without a lock, so even isSupported() must not run on two
    // threads at once for one object.
    if (!d)
        d.reset(newCipher(QStringLiteral("aes128-cbc-pkcs7"), m_provider));
    return d.get();
}

QByteArray Crypto::encrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv)
{
    return run(data, key, iv, 0);
}

QByteArray Crypto::decrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv)
{
    // With PKCS #7 padding even empty plaintext encrypts to a whole block, 16 bytes for AES, so
    // empty data is no valid ciphertext there.
    if (key.isEmpty() || data.isEmpty())
        throw std::invalid_argument("Error in Decrypting... Null input parameters.");
    return run(data, key, iv, 1);
}

bool Crypto::verifyMessage(const QByteArray& message, const QByteArray& signature) const
{
    // Without a key nothing is ever taken as signed.
    if (!m_key)
        return false;
    // fromBase64() skips characters outside the alphabet by default, so line breaks in the
    // signature do no harm.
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
    // Only a result of exactly 1 counted as valid above, since libcrypto reports a mismatch as 0
    // and may report errors as negative values.
    EVP_MD_CTX_free(context);
    return valid;
}

bool Crypto::reset(const QString& cipherSpec, const QString& provider)
{
    d.reset(newCipher(cipherSpec, provider));
    m_provider = provider;
    // From here on verifyMessage() returns false, as reset() installs no new key.
    m_key.reset();
    return isSupported();
}

bool Crypto::isSupported() const
{
    const Private* c = cipher();
    return c && cipherCalls()->supported(c);
}

QByteArray Crypto::run(const QByteArray& data, const QByteArray& key, const QByteArray& iv, int direction)
{
    Private* c = cipher();
    if (!c)
        throw std::runtime_error(notSupported);
    QByteArray output;
    const char* error = nullptr;
    // run() sets `error` whenever it returns false, and the exception copies the text.
    if (!cipherCalls()->run(c, data, key, iv, direction, &output, &error))
        throw std::runtime_error(error);
    return output;
}

} // namespace Vesk::QCA
