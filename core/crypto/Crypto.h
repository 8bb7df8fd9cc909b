#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace Vesk {

// A symmetric cipher, or a public key that checks message signatures.
class VESK_EXPORT ICrypto
{
public:
    virtual ~ICrypto();
    virtual QByteArray encrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv) = 0;
    virtual QByteArray decrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv) = 0;
    // The signature is Base64 text.
    virtual bool verifyMessage(const QByteArray& message, const QByteArray& signature) const = 0;
};

// The process-wide cipher factory slot. The core library has no cipher of its
// own: a cipher module fills the slot (see loadCryptoModule), and while the
// slot is empty every signature check fails.
class VESK_EXPORT IAbstractFactoryCrypto
{
public:
    virtual ~IAbstractFactoryCrypto();
    // A signature checker over a public key in DER form.
    virtual std::unique_ptr<ICrypto> createCrypto(const QByteArray& publicKeyDer,
                                                  const QString& provider) const = 0;
    // A cipher named by "algorithm-mode-padding", such as "aes128-cbc-pkcs7".
    virtual std::unique_ptr<ICrypto> createCrypto(const QString& cipherSpec,
                                                  const QString& provider) const = 0;
    virtual bool isSupported(const QString& cipherSpec, const QString& provider) const = 0;

    static std::shared_ptr<IAbstractFactoryCrypto> s_factory;
    // Fills (or, with null, empties) the slot.
    static void setInstance(std::shared_ptr<IAbstractFactoryCrypto> factory);
    static std::shared_ptr<IAbstractFactoryCrypto> instance();
};

// Loads the cipher module <root>/Bin/Vesk/libVesk.QCA.so once per process and
// lets it fill the factory slot. True when the slot holds a factory
// afterwards (also when it was filled before, by the module or anyone else).
VESK_EXPORT bool loadCryptoModule();

// Checks a Base64 signature of `message` under a DER public key through the
// installed factory. Fails closed: no factory, no key or an unusable key
// gives false.
VESK_EXPORT bool verifySignature(const QByteArray& message, const QByteArray& base64Signature,
                                 const QByteArray& publicKeyDer);

} // namespace Vesk
