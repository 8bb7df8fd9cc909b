// The cipher service as the program loads it: signature checks leave QCA
// unloaded, and the first cipher loads it and works.
#include "core/crypto/Crypto.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QtTest>

namespace {
bool qcaLoaded()
{
    // Linux lists each file mapped into the process here, so a loaded library shows up by its
    // name. If the list can't be opened the answer is false, the same as for a library that isn't
    // loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libqca-qt5");
}
} // namespace

class CipherLoadingTest : public QObject
{
    Q_OBJECT

private slots:
    void qcaComesWithTheFirstCipher()
    {
        QVERIFY(!qcaLoaded());
        QVERIFY(Vesk::loadCryptoModule());
        QVERIFY(!Vesk::verifySignature("message", "c2lnbmF0dXJl", "not a key"));
        // Has to be asked before the first createCrypto(), after which the library is mapped and
        // the question would prove nothing.
        QVERIFY(!qcaLoaded());

        const auto factory = Vesk::IAbstractFactoryCrypto::instance();
        std::unique_ptr<Vesk::ICrypto> cipher = factory->createCrypto(QStringLiteral("aes128-cbc-pkcs7"), {});
        QVERIFY(cipher);
        QVERIFY(qcaLoaded());
        const QByteArray key(16, 'k');
        // AES works on blocks of 16 bytes, so CBC takes an IV of that size; the 10 bytes of text
        // are padded with 6.
        const QByteArray iv(16, 'i');
        const QByteArray sealed = cipher->encrypt("plain text", key, iv);
        QVERIFY(sealed != "plain text");
        QCOMPARE(cipher->decrypt(sealed, key, iv), QByteArray("plain text"));
        QVERIFY(!factory->createCrypto(QStringLiteral("nosuch-cbc-pkcs7"), {}));
    }
};

VESK_TEST_MAIN(CipherLoadingTest)

#include "tst_cipherloading.moc"
