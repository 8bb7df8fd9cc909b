#include "cipher/Crypto.h"

#include "cipher/CryptoPrivate.h"

#include <stdexcept>

namespace Vesk::QCA {

namespace {
const char* const notSupported = "Error: Cipher type is not supported.";
const char* const notWorked = "Error: Cipher has not worked correctly.";
} // namespace

Crypto::Crypto(const QString& cipherSpec, const QString& provider)
    : d(std::make_unique<Private>(cipherSpec, provider))
{}

Crypto::Crypto(const QByteArray& publicKeyDer, const QString& provider)
    : d(std::make_unique<Private>(QStringLiteral("aes128-cbc-pkcs7"), provider))
{
    ::QCA::ConvertResult result = ::QCA::ErrorDecode;
    d->publicKey = ::QCA::PublicKey::fromDER(publicKeyDer, &result, provider);
}

Crypto::~Crypto() = default;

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
    if (d->publicKey.isNull() || !d->publicKey.canVerify())
        return false;
    const QByteArray decoded = QByteArray::fromBase64(signature);
    if (decoded.isEmpty())
        return false;
    ::QCA::PublicKey key = d->publicKey;
    return key.verifyMessage(message, decoded, ::QCA::EMSA3_SHA1, ::QCA::DefaultFormat);
}

bool Crypto::reset(const QString& cipherSpec, const QString& provider)
{
    d = std::make_unique<Private>(cipherSpec, provider);
    return d->supported;
}

bool Crypto::isSupported() const
{
    return d->supported;
}

QByteArray Crypto::run(const QByteArray& data, const QByteArray& key, const QByteArray& iv, int direction)
{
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
