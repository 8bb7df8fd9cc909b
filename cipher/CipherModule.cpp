// The QCA side of the cipher objects (see CipherCalls.h).
#include "cipher/CipherCalls.h"
#include "cipher/CryptoPrivate.h"

namespace Vesk::QCA {

namespace {

// These messages are handed out by pointer through `error`, so they must outlive the call.
const char* const notSupported = "Error: Cipher type is not supported.";
const char* const notWorked = "Error: Cipher has not worked correctly.";

Crypto::Private* create(const QString& cipherSpec, const QString& provider)
{
    return new Crypto::Private(cipherSpec, provider);
}

void destroy(Crypto::Private* cipher)
{
    // The delete belongs here because Crypto::Private is complete in this module, while the
    // library sees only its declaration.
    delete cipher;
}

bool supported(const Crypto::Private* cipher)
{
    return cipher->supported;
}

bool run(Crypto::Private* d, const QByteArray& data, const QByteArray& key, const QByteArray& iv,
         int direction, QByteArray* output, const char** error)
{
    // A hit skips the checks below, which passed when the kept cipher was built. A change of IV
    // alone forces a rebuild.
    const bool reuse =
        d->cachedCipher && key == d->cachedKey && iv == d->cachedIv && direction == d->cachedDirection;
    if (!reuse) {
        if (!d->supported) {
            *error = notSupported;
            return false;
        }
        // Checked before the kept cipher is replaced, so a refused key or IV leaves the earlier
        // one usable.
        if (!d->acceptsKeyAndIv(key, iv)) {
            *error = notWorked;
            return false;
        }
        d->cachedCipher = std::make_unique<::QCA::Cipher>(
            d->algorithm, ::QCA::Cipher::Mode(d->mode), ::QCA::Cipher::Padding(d->padding),
            direction == 0 ? ::QCA::Encode : ::QCA::Decode, ::QCA::SymmetricKey(key),
            ::QCA::InitializationVector(iv), d->provider);
        d->cachedKey = key;
        d->cachedIv = iv;
        d->cachedDirection = direction;
    }
    // process() starts a fresh computation each time, so a reused cipher begins again from its IV
    // instead of chaining on from the previous message.
    const ::QCA::MemoryRegion result = d->cachedCipher->process(::QCA::MemoryRegion(data));
    if (!d->cachedCipher->ok()) {
        *error = notWorked;
        return false;
    }
    *output = result.toByteArray();
    return true;
}

// Filled by position, so the order must follow the fields of CipherCalls.
const CipherCalls calls{&create, &destroy, &supported, &run};

} // namespace

} // namespace Vesk::QCA

const Vesk::QCA::CipherCalls* VeskQcaCipherCalls()
{
    return &Vesk::QCA::calls;
}
