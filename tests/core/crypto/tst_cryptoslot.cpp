/*
 * Checks signature verification and cipher creation through a process-wide factory that stays
 * empty until the crypto module is loaded. QTest runs the slots in the order they are declared,
 * and they share that factory: the first needs it empty, the second fills it. The case of an
 * absent module therefore runs in a second process, which main() enters by an argument and which
 * reports through its exit code.
 */
#include "core/crypto/Crypto.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>

namespace {

// A key pair made with the openssl command line for tests; the signature is
// PKCS #1 v1.5 over SHA-1 of `signedText`.
const QByteArray signedText("signed by a key made for tests");
const QByteArray testPublicKey = QByteArray::fromBase64(
    "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQDT/pteFs3ATPdpKvyBLHRQG7ZR3jbtC/"
    "kECRtrOFrCNIrzPZ+U8hbPz4kbMYkVfro1O2/"
    "e4dT4VZyac4dXU/"
    "pV4ozGYBaoZrak9u9R5UNDe06tTPfIWJcTZsZDVfM2XCMy0OIDEenezOKEP4dY+chaGicyZr5thH2HGtoF5T4AyQIDAQAB");
const QByteArray testSignature(
    "O5QlSnb1LmC9s/x9Z+IY05xXHy79bA8OnDjFrvW5/IK0AiSqGUs23Vlp0oZQmRCpxvryTKoUPZC2vbPqnMNmTws6JrMQGYo1DVXKx+"
    "WagG+T0U3Hny/se2FXuGbIw2Pj954gsBA4sCHxaU/AzQpnssN30mYuMP3adZOcmMw23YY=");

// In a fresh process: an installation without the cipher module.
int missingModule(const QString& root)
{
    // Must come before the load, so that the module is sought under a root that holds nothing but
    // empty folders.
    Vesk::Settings::setApplicationDirPath(root);
    if (Vesk::loadCryptoModule())
        return 1;
    // Each failure has its own exit code: 1 when a module was loaded after all, 2 when a signature
    // passed without one.
    if (Vesk::verifySignature(signedText, testSignature, testPublicKey))
        return 2;
    return 0;
}

class CryptoSlotTest : public QObject
{
    Q_OBJECT

private slots:
    void checksFailWithoutAFactory()
    {
        // True only while nothing in this process has loaded the module, so this slot must stay
        // ahead of theModuleFillsTheSlot().
        QVERIFY(!Vesk::IAbstractFactoryCrypto::instance());
        QVERIFY(!Vesk::verifySignature(signedText, testSignature, testPublicKey));
    }

    void theModuleFillsTheSlot()
    {
        Vesk::Settings::setApplicationDirPath(Vesk::Testing::buildRoot());
        QVERIFY(Vesk::loadCryptoModule());
        QVERIFY(Vesk::IAbstractFactoryCrypto::instance());
        QVERIFY(Vesk::loadCryptoModule()); // once only, and still there

        QVERIFY(Vesk::verifySignature(signedText, testSignature, testPublicKey));
        // One added space gives another SHA-1 digest, so the genuine signature no longer fits.
        QVERIFY(!Vesk::verifySignature(signedText + ' ', testSignature, testPublicKey));
        QVERIFY(!Vesk::verifySignature(signedText, testSignature, QByteArray()));
        QVERIFY(!Vesk::verifySignature(signedText, testSignature, "not a key"));
        QVERIFY(!Vesk::verifySignature(signedText, QByteArray(), testPublicKey));

        auto aes = Vesk::IAbstractFactoryCrypto::instance()->createCrypto(QStringLiteral("aes128-cbc-pkcs7"),
                                                                          QString());
        QVERIFY(aes);
        const QByteArray key(16, 'k'), iv(16, 'i');
        QCOMPARE(aes->decrypt(aes->encrypt("text", key, iv), key, iv), QByteArray("text"));
    }

    void aMissingModuleFailsClosed()
    {
        QTemporaryDir root;
        QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/Bin/Vesk")));
        QString output;
        QCOMPARE(Vesk::Testing::runSelf({QStringLiteral("--missing-module"), root.path()}, &output), 0);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Handled before QTest sees the arguments, since it would refuse an option it doesn't know.
    if (argc == 3 && QByteArray(argv[1]) == "--missing-module")
        return missingModule(QString::fromLocal8Bit(argv[2]));
    Vesk::Testing::isolateUserFolders();
    CryptoSlotTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_cryptoslot.moc"
