#pragma once

#include "core/crypto/Crypto.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::QCA {

// A symmetric cipher named by "algorithm-mode-padding" (such as
// "aes128-cbc-pkcs7"), or a public key that checks signatures. The QCA cipher
// of the last call is kept and reused while key, IV and direction stay the
// same. One object serves one thread at a time.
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

private:
    QByteArray run(const QByteArray& data, const QByteArray& key, const QByteArray& iv, int direction);
    std::unique_ptr<Private> d;
};

} // namespace Vesk::QCA
