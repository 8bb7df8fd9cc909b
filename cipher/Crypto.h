#pragma once

#include "core/crypto/Crypto.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::QCA {

// A symmetric cipher named by "algorithm-mode-padding" (such as
// "aes128-cbc-pkcs7"), or a public key that checks signatures. The QCA cipher
// of the last call is kept and reused while key, IV and direction stay the
// same. One object serves one thread at a time.
//
// Signatures (RSA, PKCS #1 v1.5 over SHA-1) are checked with libcrypto
// alone: setting up QCA loads every one of its plug-ins, which a check
// needs none of. A key object sets QCA up only when it is first asked to
// cipher; QCA itself is loaded then too, with the module of the ciphers
// (Vesk.QCA.Cipher, beside this library). Without that module no cipher is
// supported.
class VESK_EXPORT Crypto : public Vesk::ICrypto
{
public:
    explicit Crypto(const QString& cipherSpec = QStringLiteral("aes128-cbc-pkcs7"),
                    const QString& provider = QString());
    // A public key in DER form; a key that does not decode leaves the object
    // without a key, and then every signature check fails.
    Crypto(const QByteArray& publicKeyDer, const QString& provider);
    ~Crypto() override;

    QByteArray encrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv) override;
    QByteArray decrypt(const QByteArray& data, const QByteArray& key, const QByteArray& iv) override;
    bool verifyMessage(const QByteArray& message, const QByteArray& signature) const override;

    // Starts over with another cipher; drops the key and the kept cipher.
    bool reset(const QString& cipherSpec, const QString& provider);
    bool isSupported() const;

    struct Private;
    struct SignatureKey;

private:
    struct Release
    {
        void operator()(Private* cipher) const;
    };

    QByteArray run(const QByteArray& data, const QByteArray& key, const QByteArray& iv, int direction);
    // Null without the ciphers' module.
    Private* cipher() const;

    // Null until a key object first ciphers.
    mutable std::unique_ptr<Private, Release> d;
    QString m_provider;
    std::unique_ptr<SignatureKey> m_key;
};

} // namespace Vesk::QCA
