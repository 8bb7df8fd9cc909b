/*
 * Tests the cipher classes built on QCA: fixed answers for the ciphers, the reading of cipher
 * names, errors, signature checks and the shared factory slot. Most tests ask
 * AbstractFactoryCrypto for an object, by cipher name or by a public key in DER form, and then use
 * it through ICrypto; others build Crypto directly to reach reset() or its behaviour with an
 * unsupported name. A QCA::Initializer held by the test object keeps QCA ready for as long as the
 * tests run. The last test changes the process-wide factory slot and leaves it empty.
 */
#include "cipher/AbstractFactoryCrypto.h"
#include "cipher/Crypto.h"
#include "cipher/CryptoPrivate.h"
#include "tests/support/TestSupport.h"

#include <QtCrypto>
#include <QtTest>

using Vesk::QCA::AbstractFactoryCrypto;
using Vesk::QCA::Crypto;

namespace {

// One row of the answer table. Key, IV, plain text and cipher text are written in hex and decoded
// by hex(). The order of the rows matters: resetReplacesTheCipher() picks rows 1 and 3 by index,
// so new rows belong after these.
struct KnownAnswer
{
    // Also serves as the name of the data row, and is what everyOfferedCipherHasAKnownAnswer()
    // looks for, so it has to be spelled exactly as QCA spells the feature.
    const char* cipherName;
    const char* key;
    // Empty for ECB, which uses no IV; otherwise one block long, 16 bytes for AES and 8 for the
    // other ciphers.
    const char* iv;
    // Whole blocks where the name has no padding part. The pkcs7 rows use 20 bytes, so that
    // padding has to be added: 12 bytes make 32 with the 16-byte blocks of AES, and 4 bytes make
    // 24 with 8-byte blocks.
    const char* plain;
    const char* cipher;
};

// NIST SP 800-38A (AES) and the classic single-block vectors for DES,
// Blowfish and CAST5; the other modes of these were cross-checked against
// the openssl command line.
const KnownAnswer answerTable[] = {
    {"aes128-cbc", "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
    {"aes128-cbc-pkcs7", "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f",
     "6bc1bee22e409f96e93d7e117393172aae2d8a57",
     "7649abac8119b246cee98e9b12e9197d2e013f890472d82217b17f45f6e7f539"},
    {"aes128-cfb", "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"},
    {"aes128-ecb", "2b7e151628aed2a6abf7158809cf4f3c", "",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"},
    {"aes128-ofb", "2b7e151628aed2a6abf7158809cf4f3c", "000102030405060708090a0b0c0d0e0f",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"},
    {"aes128-ctr", "2b7e151628aed2a6abf7158809cf4f3c", "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"},
    {"aes192-cbc", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "000102030405060708090a0b0c0d0e0f",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"},
    {"aes192-cbc-pkcs7", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172aae2d8a57",
     "4f021db243bc633d7178183a9fa071e8f3bab464b3d4aaa59cb9f6a8bb5910f1"},
    {"aes192-cfb", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "000102030405060708090a0b0c0d0e0f",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "cdc80d6fddf18cab34c25909c99a417467ce7f7f81173621961a2b70171d3d7a"},
    {"aes192-ecb", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "bd334f1d6e45f25ff712a214571fa5cc974104846d0ad3ad7734ecb3ecee4eef"},
    {"aes192-ofb", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "000102030405060708090a0b0c0d0e0f",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "cdc80d6fddf18cab34c25909c99a4174fcc28b8d4c63837c09e81700c1100401"},
    {"aes192-ctr", "8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b", "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "1abc932417521ca24f2b0459fe7e6e0b090339ec0aa6faefd5ccc2c6f4ce8e94"},
    {"aes256-cbc", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"},
    {"aes256-cbc-pkcs7", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172aae2d8a57",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd684354e280bfa27ef071b563dc89d0364"},
    {"aes256-cfb", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "dc7e84bfda79164b7ecd8486985d386039ffed143b28b1c832113c6331e5407b"},
    {"aes256-ecb", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4", "",
     "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "f3eed1bdb5d2a03c064b5a7e3db181f8591ccb10d410ed26dc5ba74a31362870"},
    {"aes256-ofb", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "000102030405060708090a0b0c0d0e0f", "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "dc7e84bfda79164b7ecd8486985d38604febdc6740d20b3ac88f6ad82a4fb08d"},
    {"aes256-ctr", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff", "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51",
     "601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"},
    {"blowfish-cbc", "0123456789abcdeff0e1d2c3b4a59687", "0001020304050607",
     "6bc1bee22e409f96e93d7e117393172a", "d2875fc023e7f91532568934429b80d2"},
    {"blowfish-cbc-pkcs7", "0123456789abcdeff0e1d2c3b4a59687", "0001020304050607",
     "6bc1bee22e409f96e93d7e117393172aae2d8a57", "d2875fc023e7f91532568934429b80d254bb5cf49c9fab5a"},
    {"blowfish-cfb", "0123456789abcdeff0e1d2c3b4a59687", "0001020304050607",
     "6bc1bee22e409f96e93d7e117393172a", "464b58ca00ef109cb0393e4fbfa68fcc"},
    {"blowfish-ecb", "00000000000000000000000000000000", "", "0000000000000000", "4ef997456198dd78"},
    {"blowfish-ofb", "0123456789abcdeff0e1d2c3b4a59687", "0001020304050607",
     "6bc1bee22e409f96e93d7e117393172a", "464b58ca00ef109c437409b1b4a347a8"},
    {"cast5-cbc", "0123456712345678234567893456789a", "0001020304050607", "6bc1bee22e409f96e93d7e117393172a",
     "227e2d5f1a8fac6ceec574338e1e3982"},
    {"cast5-cbc-pkcs7", "0123456712345678234567893456789a", "0001020304050607",
     "6bc1bee22e409f96e93d7e117393172aae2d8a57", "227e2d5f1a8fac6ceec574338e1e3982da3d2a60f5a7df7d"},
    {"cast5-cfb", "0123456712345678234567893456789a", "0001020304050607", "6bc1bee22e409f96e93d7e117393172a",
     "4e4e2238db032b3a114a14a7398203cb"},
    {"cast5-ecb", "0123456712345678234567893456789a", "", "0123456789abcdef", "238b4fe5847e44b2"},
    {"cast5-ofb", "0123456712345678234567893456789a", "0001020304050607", "6bc1bee22e409f96e93d7e117393172a",
     "4e4e2238db032b3ac22e598364a96664"},
    {"des-cbc", "133457799bbcdff1", "0001020304050607", "6bc1bee22e409f96e93d7e117393172a",
     "6a5e353e352bc97e6d7c4bb68aa19d1f"},
    {"des-cbc-pkcs7", "133457799bbcdff1", "0001020304050607", "6bc1bee22e409f96e93d7e117393172aae2d8a57",
     "6a5e353e352bc97e6d7c4bb68aa19d1f54d86c1631746497"},
    {"des-cfb", "133457799bbcdff1", "0001020304050607", "6bc1bee22e409f96e93d7e117393172a",
     "b5a1e22bdecff8f9773613ddbae6435b"},
    {"des-ecb", "133457799bbcdff1", "", "0123456789abcdef", "85e813540f0ab405"},
    {"des-ecb-pkcs7", "133457799bbcdff1", "", "6bc1bee22e409f96e93d7e117393172aae2d8a57",
     "9222366049a004a47b2d9c05666d77ff5221777dd44d82c2"},
    {"des-ofb", "133457799bbcdff1", "0001020304050607", "6bc1bee22e409f96e93d7e117393172a",
     "b5a1e22bdecff8f9062a1ea59ebd49f8"},
    {"tripledes-cbc", "0123456789abcdef23456789abcdef01456789abcdef0123", "0001020304050607",
     "6bc1bee22e409f96e93d7e117393172a", "df4fb48a5c3414fa340a1553efae8431"},
    {"tripledes-ecb", "0123456789abcdef23456789abcdef01456789abcdef0123", "",
     "6bc1bee22e409f96e93d7e117393172a", "714772f339841d34267fcc4bd2949cc3"},
};

// A key pair made with the openssl command line for this test; the signature
// is PKCS #1 v1.5 over SHA-1 of `signedText`.
const char* const signedText = "signed by a key made for tests";
// Base64 of the key's DER form; the factory and Crypto take the decoded bytes.
const char* const testPublicKey =
    "MIGfMA0GCSqGSIb3DQEBAQUAA4GNADCBiQKBgQDT/pteFs3ATPdpKvyBLHRQG7ZR3jbtC/"
    "kECRtrOFrCNIrzPZ+U8hbPz4kbMYkVfro1O2/"
    "e4dT4VZyac4dXU/"
    "pV4ozGYBaoZrak9u9R5UNDe06tTPfIWJcTZsZDVfM2XCMy0OIDEenezOKEP4dY+chaGicyZr5thH2HGtoF5T4AyQIDAQAB";
// Stays in Base64, the form verifyMessage() takes. It fits exactly this text and this key, so a
// change to either needs a new signature.
const char* const testSignature =
    "O5QlSnb1LmC9s/x9Z+IY05xXHy79bA8OnDjFrvW5/IK0AiSqGUs23Vlp0oZQmRCpxvryTKoUPZC2vbPqnMNmTws6JrMQGYo1DVXKx+"
    "WagG+T0U3Hny/se2FXuGbIw2Pj954gsBA4sCHxaU/AzQpnssN30mYuMP3adZOcmMw23YY=";

// An empty text gives an empty array, which is how the ECB rows pass no IV.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Runs `f` and returns the text of the exception it throws of type E.
template <typename E, typename F> QString thrownText(F f)
{
    // Only E is caught. An exception of another type leaves this function and fails the test, so
    // the comparisons check the type as well as the text.
    try {
        f();
    } catch (const E& e) {
        return QString::fromUtf8(e.what());
    }
    // A text no exception here carries, so a call that wrongly succeeds shows up plainly in the
    // failed comparison.
    return QStringLiteral("<nothing thrown>");
}

class CipherTest : public QObject
{
    Q_OBJECT
    QCA::Initializer m_qca;

private slots:
    // When this fails, Qt Test skips the remaining tests, so a QCA without a usable cipher plugin
    // gives one clear failure instead of dozens.
    void initTestCase() { QVERIFY(QCA::isSupported("aes128-cbc")); }

    void knownAnswers_data()
    {
        QTest::addColumn<QString>("cipherName");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("iv");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        for (const KnownAnswer& k : answerTable)
            QTest::newRow(k.cipherName) << QString::fromLatin1(k.cipherName) << hex(k.key) << hex(k.iv)
                                        << hex(k.plain) << hex(k.cipher);
    }

    // Uses one object for four passes in a row. Chaining state left over from a pass, or a
    // direction not switched back after decrypting, would change a later result.
    void knownAnswers()
    {
        QFETCH(QString, cipherName);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, iv);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        const AbstractFactoryCrypto factory;
        QVERIFY(factory.isSupported(cipherName, QString()));
        std::unique_ptr<Vesk::ICrypto> crypto = factory.createCrypto(cipherName, QString());
        QVERIFY(crypto);
        // Compared as hex so that a failure prints readable bytes.
        QCOMPARE(crypto->encrypt(plain, key, iv).toHex(), cipher.toHex());
        // The kept cipher starts from its initial state on every pass.
        QCOMPARE(crypto->encrypt(plain, key, iv).toHex(), cipher.toHex());
        QCOMPARE(crypto->decrypt(cipher, key, iv).toHex(), plain.toHex());
        // Encrypts again after decrypting, to catch an object that stays in the decrypting
        // direction.
        QCOMPARE(crypto->encrypt(plain, key, iv).toHex(), cipher.toHex());
    }

    // Every cipher QCA offers under a name the cipher-name grammar can reach has a
    // known answer above.
    void everyOfferedCipherHasAKnownAnswer()
    {
        // Works from what the installed QCA plugins report at run time, so a plugin that offers a
        // further matching cipher makes this test fail until answerTable has a row for it.
        QSet<QString> covered;
        for (const KnownAnswer& k : answerTable)
            covered << QString::fromLatin1(k.cipherName);
        // Lets through names such as "aes128-cbc-pkcs7" and passes over features such as "sha1",
        // which has no mode part, or "aes128-gcm", whose mode is not in the list.
        const QRegularExpression reachable(QStringLiteral("^[a-z0-9]+-(cbc|cfb|ecb|ofb|ctr)(-pkcs7)?$"));
        const AbstractFactoryCrypto factory;
        for (const QString& feature : QCA::supportedFeatures()) {
            if (!reachable.match(feature).hasMatch())
                continue;
            QVERIFY2(factory.isSupported(feature, QString()), qPrintable(feature));
            QVERIFY2(covered.contains(feature), qPrintable(feature + QStringLiteral(" has no known answer")));
        }
    }

    // The name is split at the dashes into algorithm, mode and padding. A missing or unknown mode
    // falls back to CBC, and a third part other than pkcs7, in either case, means no padding. The
    // algorithm keeps the case it was written in.
    void cipherNameGrammar_data()
    {
        QTest::addColumn<QString>("cipherName");
        QTest::addColumn<QString>("algorithm");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("padding");
        QTest::newRow("full") << "aes128-cbc-pkcs7"
                              << "aes128" << int(QCA::Cipher::CBC) << int(QCA::Cipher::PKCS7);
        QTest::newRow("capitals") << "AES128-CBC-PKCS7"
                                  << "AES128" << int(QCA::Cipher::CBC) << int(QCA::Cipher::PKCS7);
        QTest::newRow("algorithm alone") << "aes128"
                                         << "aes128" << int(QCA::Cipher::CBC) << int(QCA::Cipher::NoPadding);
        QTest::newRow("unknown mode") << "aes128-xyz-pkcs7"
                                      << "aes128" << int(QCA::Cipher::CBC) << int(QCA::Cipher::PKCS7);
        // The empty text between the two dashes still counts as the mode, so pkcs7 stays in third
        // place and is taken as the padding.
        QTest::newRow("empty mode") << "aes128--pkcs7"
                                    << "aes128" << int(QCA::Cipher::CBC) << int(QCA::Cipher::PKCS7);
        QTest::newRow("ecb") << "aes128-ecb"
                             << "aes128" << int(QCA::Cipher::ECB) << int(QCA::Cipher::NoPadding);
        QTest::newRow("cfb") << "aes128-CFB"
                             << "aes128" << int(QCA::Cipher::CFB) << int(QCA::Cipher::NoPadding);
        // The mode is known but "x" is no padding, so the result is OFB without padding.
        QTest::newRow("ofb") << "aes128-ofb-x"
                             << "aes128" << int(QCA::Cipher::OFB) << int(QCA::Cipher::NoPadding);
        QTest::newRow("ctr") << "aes128-ctr"
                             << "aes128" << int(QCA::Cipher::CTR) << int(QCA::Cipher::NoPadding);
        // Parts after the third are ignored.
        QTest::newRow("extra parts") << "aes128-ecb-pkcs7-more"
                                     << "aes128" << int(QCA::Cipher::ECB) << int(QCA::Cipher::PKCS7);
        QTest::newRow("empty") << ""
                               << "" << int(QCA::Cipher::CBC) << int(QCA::Cipher::NoPadding);
    }

    void cipherNameGrammar()
    {
        QFETCH(QString, cipherName);
        QFETCH(QString, algorithm);
        QFETCH(int, mode);
        QFETCH(int, padding);
        // Looks at the parsed record directly, because several of these names, the empty one among
        // them, yield a mode and a padding without naming a cipher that exists.
        const Crypto::Private record(cipherName, QString());
        QCOMPARE(record.algorithm, algorithm);
        QCOMPARE(record.mode, mode);
        QCOMPARE(record.padding, padding);
    }

    // A name that can be parsed need not be supported: "aes128-ecb-pkcs7" is well formed, yet has
    // to be refused.
    void unsupportedCiphers()
    {
        const AbstractFactoryCrypto factory;
        for (const QString& cipherName :
             {QStringLiteral(""), QStringLiteral("rot13-cbc"), QStringLiteral("aes128-ecb-pkcs7"),
              QStringLiteral("aes128-cbc"), QStringLiteral("aes128-cbc-pkcs7")}) {
            // Of the five names, the last two start this way and are the ones that have to work.
            const bool expected = cipherName.startsWith(QLatin1String("aes128-cbc"));
            QCOMPARE(factory.isSupported(cipherName, QString()), expected);
            // createCrypto() has to agree with isSupported() and return null for a name it
            // refuses.
            QCOMPARE(bool(factory.createCrypto(cipherName, QString())), expected);
        }
        // The second argument names a QCA provider. An unknown one makes even a common cipher
        // unsupported; "qca-ossl" is QCA's OpenSSL plugin, which therefore has to be installed for
        // the next line.
        QVERIFY(!factory.isSupported(QStringLiteral("aes128-cbc"), QStringLiteral("no-such-provider")));
        QVERIFY(factory.isSupported(QStringLiteral("aes128-cbc"), QStringLiteral("qca-ossl")));

        // Unlike the factory, the constructor gives an object even for an unknown name. Such an
        // object reports that it is unsupported and throws when used.
        Crypto direct(QStringLiteral("rot13"));
        QVERIFY(!direct.isSupported());
        QCOMPARE(thrownText<std::runtime_error>([&] { direct.encrypt("data", "key", "iv"); }),
                 QStringLiteral("Error: Cipher type is not supported."));
    }

    // Takes one object through a working cipher, a failed reset and a second working cipher.
    void resetReplacesTheCipher()
    {
        Crypto crypto; // aes128-cbc-pkcs7
        // Row 1 is aes128-cbc-pkcs7 and row 3 is aes128-ecb. Both rows have the same key, so it
        // also serves for the last comparison.
        const QByteArray key = hex(answerTable[1].key), iv = hex(answerTable[1].iv);
        QCOMPARE(crypto.encrypt(hex(answerTable[1].plain), key, iv), hex(answerTable[1].cipher));
        // By the name rules this is still AES-128 in CBC mode with padding, as the unknown mode
        // falls back to CBC, so it is the unknown provider that makes the reset fail.
        QVERIFY(!crypto.reset(QStringLiteral("aes128-nonsense-pkcs7-"), QStringLiteral("no-such-provider")));
        // A failed reset does not keep the earlier cipher: the object is unsupported until a later
        // reset succeeds.
        QVERIFY(!crypto.isSupported());
        QCOMPARE(thrownText<std::runtime_error>([&] { crypto.encrypt("x", key, iv); }),
                 QStringLiteral("Error: Cipher type is not supported."));
        QVERIFY(crypto.reset(QStringLiteral("aes128-ecb"), QString()));
        QCOMPARE(crypto.encrypt(hex(answerTable[3].plain), key, QByteArray()), hex(answerTable[3].cipher));
    }

    // Tells two kinds of failure apart. Null input to decrypt() throws invalid_argument, while a
    // wrong key, IV, length or padding throws runtime_error with one common text.
    void failures()
    {
        Crypto crypto(QStringLiteral("aes128-cbc-pkcs7"));
        // AES-128 takes a key and an IV of 16 bytes each, so these two are valid and each case
        // below spoils one thing at a time.
        const QByteArray key(16, 'k'), iv(16, 'i');
        const QString nullInput = QStringLiteral("Error in Decrypting... Null input parameters.");
        const QString notWorked = QStringLiteral("Error: Cipher has not worked correctly.");
        QCOMPARE(thrownText<std::invalid_argument>([&] { crypto.decrypt(QByteArray(), key, iv); }),
                 nullInput);
        QCOMPARE(thrownText<std::invalid_argument>([&] { crypto.decrypt("data", QByteArray(), iv); }),
                 nullInput);
        // Keys and IVs of the wrong length are failures, not garbage output.
        QCOMPARE(thrownText<std::runtime_error>([&] { crypto.encrypt("data", QByteArray(5, 'k'), iv); }),
                 notWorked);
        // An empty key gives runtime_error here, where decrypt() above answers the same key with
        // invalid_argument.
        QCOMPARE(thrownText<std::runtime_error>([&] { crypto.encrypt("data", QByteArray(), iv); }),
                 notWorked);
        QCOMPARE(thrownText<std::runtime_error>([&] { crypto.encrypt("data", key, QByteArray()); }),
                 notWorked);
        QCOMPARE(thrownText<std::runtime_error>([&] { crypto.encrypt("data", key, QByteArray(3, 'i')); }),
                 notWorked);
        // Bad padding on decryption.
        QCOMPARE(thrownText<std::runtime_error>([&] { crypto.decrypt(QByteArray(16, 'x'), key, iv); }),
                 notWorked);
        // ECB without padding needs whole blocks.
        Crypto ecb(QStringLiteral("aes128-ecb"));
        // 15 bytes are one short of an AES block, and without padding nothing fills the gap.
        QCOMPARE(thrownText<std::runtime_error>([&] { ecb.encrypt(QByteArray(15, 'a'), key, QByteArray()); }),
                 notWorked);
        // One whole block in gives one block out; no padding block is added.
        QCOMPARE(ecb.encrypt(QByteArray(16, 'a'), key, QByteArray()).size(), 16);
        // Two-key triple DES is refused rather than misread.
        Crypto tripleDes(QStringLiteral("tripledes-cbc"));
        // The 16-byte key holds two DES keys. The triple DES rows in answerTable use 24 bytes,
        // which is the length taken here.
        QCOMPARE(thrownText<std::runtime_error>(
                     [&] { tripleDes.encrypt(QByteArray(8, 'a'), QByteArray(16, 'k'), QByteArray(8, 'i')); }),
                 notWorked);
        // The object stays usable after each failure.
        const QByteArray round = crypto.decrypt(crypto.encrypt("plain text", key, iv), key, iv);
        QCOMPARE(round, QByteArray("plain text"));
    }

    // Checks a fixed signature first, then spoils the message and the signature in turn, and at
    // last crosses two key pairs to show that a signature passes with its own key alone.
    void signatures()
    {
        const QByteArray der = QByteArray::fromBase64(testPublicKey);
        const AbstractFactoryCrypto factory;
        std::unique_ptr<Vesk::ICrypto> checker = factory.createCrypto(der, QString());
        QVERIFY(checker);
        QVERIFY(checker->verifyMessage(signedText, testSignature));

        QByteArray tampered(signedText);
        // Changes the first letter from "s" to "S", so the length stays the same and only the
        // digest differs.
        tampered[0] = 'S';
        QVERIFY(!checker->verifyMessage(tampered, testSignature));
        QByteArray badSignature = QByteArray::fromBase64(testSignature);
        // Flips one bit after decoding. The result has the right length and encodes to proper
        // Base64 again, so the check has to fail on the value and not on the form.
        badSignature[10] = char(badSignature[10] ^ 1);
        QVERIFY(!checker->verifyMessage(signedText, badSignature.toBase64()));
        // A signature that cannot be decoded, or is empty, gives false rather than an exception.
        QVERIFY(!checker->verifyMessage(signedText, "not base64 at all!"));
        QVERIFY(!checker->verifyMessage(signedText, QByteArray()));

        // A signature made here with a fresh key under the same scheme.
        QCA::PrivateKey privateKey = QCA::KeyGenerator().createRSA(1024);
        QVERIFY(!privateKey.isNull());
        const QByteArray message("another message");
        // EMSA3_SHA1 is QCA's name for PKCS #1 v1.5 with SHA-1, the scheme of testSignature.
        const QByteArray signature = privateKey.signMessage(message, QCA::EMSA3_SHA1).toBase64();
        std::unique_ptr<Vesk::ICrypto> own =
            factory.createCrypto(privateKey.toPublicKey().toDER(), QString());
        QVERIFY(own->verifyMessage(message, signature));
        // Both signatures are good ones for their own key; here and in the next line each is
        // checked with the other key.
        QVERIFY(!own->verifyMessage(signedText, testSignature));
        QVERIFY(!checker->verifyMessage(message, signature));
    }

    // A signature counts only under the one scheme packages are signed
    // with: the same key under another digest, or a key of another kind,
    // never passes.
    void signaturesUnderOtherSchemesFail_data()
    {
        // The first row is the control: it shows that the key and message do pass under the
        // accepted scheme, so the other rows fail because of the scheme.
        QTest::addColumn<int>("scheme");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("PKCS #1 v1.5, SHA-1") << int(QCA::EMSA3_SHA1) << true;
        QTest::newRow("PKCS #1 v1.5, SHA-256") << int(QCA::EMSA3_SHA256) << false;
        QTest::newRow("PKCS #1 v1.5, MD5") << int(QCA::EMSA3_MD5) << false;
        QTest::newRow("PKCS #1 v1.5, no digest") << int(QCA::EMSA3_Raw) << false;
    }

    void signaturesUnderOtherSchemesFail()
    {
        QFETCH(int, scheme);
        QFETCH(bool, accepted);
        // Static, so that the slow key generation happens once and the rows share the key.
        static const QCA::PrivateKey privateKey = QCA::KeyGenerator().createRSA(1024);
        QVERIFY(!privateKey.isNull());
        const QByteArray message("a message");
        // signMessage() is not const, so signing needs a copy that can be changed.
        QCA::PrivateKey signer = privateKey;
        const QByteArray signature = signer.signMessage(message, QCA::SignatureAlgorithm(scheme)).toBase64();
        // Makes sure that signing itself worked; otherwise the rows that expect a refusal would
        // pass with an empty signature.
        QVERIFY(!signature.isEmpty());
        const AbstractFactoryCrypto factory;
        const auto checker = factory.createCrypto(privateKey.toPublicKey().toDER(), QString());
        QCOMPARE(checker->verifyMessage(message, signature), accepted);
    }

    // The signature made here is proper for its key, so the refusal has to come from the kind of
    // key.
    void dsaKeysAreNotTaken()
    {
        const QCA::DLGroup group = QCA::KeyGenerator().createDLGroup(QCA::DSA_1024);
        QCA::PrivateKey dsa = QCA::KeyGenerator().createDSA(group);
        QVERIFY(!dsa.isNull());
        const QByteArray message("a message");
        const QByteArray signature = dsa.signMessage(message, QCA::EMSA1_SHA1).toBase64();
        QVERIFY(!signature.isEmpty());
        const auto checker = AbstractFactoryCrypto().createCrypto(dsa.toPublicKey().toDER(), QString());
        // The factory still returns an object for a DSA key; it is the check that fails.
        QVERIFY(checker);
        QVERIFY(!checker->verifyMessage(message, signature));
    }

    // A key object ciphers as "aes128-cbc-pkcs7", as the plain cipher does.
    void keyObjectsStillCipher()
    {
        // The same key and IV as in the AES-128 CBC rows of answerTable.
        const QByteArray key = hex("2b7e151628aed2a6abf7158809cf4f3c");
        const QByteArray iv = hex("000102030405060708090a0b0c0d0e0f");
        // Built from the decoded key bytes instead of a cipher name, so both the signature check
        // and the cipher have to work in one object.
        Crypto withKey(QByteArray::fromBase64(testPublicKey), QString());
        QVERIFY(withKey.isSupported());
        const QByteArray encrypted = withKey.encrypt("plain text", key, iv);
        // The object made without arguments uses aes128-cbc-pkcs7, so equal output shows that the
        // key object uses that cipher too.
        QCOMPARE(encrypted.toHex(), Crypto().encrypt("plain text", key, iv).toHex());
        QCOMPARE(withKey.decrypt(encrypted, key, iv), QByteArray("plain text"));
        QVERIFY(withKey.verifyMessage(signedText, testSignature));
    }

    // Covers three ways to have no key: bytes that do not decode to one, an object made without
    // one, and a key dropped by reset(). In each case verifyMessage() has to return false, not
    // throw.
    void checksWithoutAKeyFail()
    {
        const AbstractFactoryCrypto factory;
        std::unique_ptr<Vesk::ICrypto> undecodable = factory.createCrypto(QByteArray("not a key"), QString());
        // Unlike an unsupported cipher name, bytes that are no key do not give null, so a caller
        // cannot tell a bad key from the pointer.
        QVERIFY(undecodable); // still made, without a key
        QVERIFY(!undecodable->verifyMessage(signedText, testSignature));
        QVERIFY(!Crypto().verifyMessage(signedText, testSignature));
        Crypto reset(QByteArray::fromBase64(testPublicKey), QString());
        // Shows that the key works before the reset, so the failure after it is due to the reset.
        QVERIFY(reset.verifyMessage(signedText, testSignature));
        // Choosing a cipher by name succeeds, but the public key does not survive it.
        QVERIFY(reset.reset(QStringLiteral("aes128-cbc"), QString()));
        QVERIFY(!reset.verifyMessage(signedText, testSignature));
    }

    // LoadQCAInstance() returns true when it fills the empty slot and false when it finds a
    // factory there.
    void loadFillsTheSlotOnce()
    {
        // The slot is shared by the whole process, so it is emptied first to give a known start.
        Vesk::IAbstractFactoryCrypto::setInstance(nullptr);
        QVERIFY(LoadQCAInstance());
        QCOMPARE(Vesk::IAbstractFactoryCrypto::instance(), AbstractFactoryCrypto::instance());
        // The slot was filled two lines above, so the second call has nothing to do.
        QVERIFY(!LoadQCAInstance());

        // A factory put there by someone else is never replaced.
        auto other = std::make_shared<AbstractFactoryCrypto>();
        Vesk::IAbstractFactoryCrypto::setInstance(other);
        QVERIFY(!LoadQCAInstance());
        // The types differ, so the pointer is converted to the interface before the two are
        // compared; it has to be the same object, not an equal one.
        QCOMPARE(Vesk::IAbstractFactoryCrypto::instance(),
                 std::shared_ptr<Vesk::IAbstractFactoryCrypto>(other));
        // Leaves the slot empty, so that nothing later in the process finds this test's factory.
        Vesk::IAbstractFactoryCrypto::setInstance(nullptr);
    }
};

} // namespace

// The class is defined in this source file, so its moc output is included after it.
VESK_TEST_APPLESS_MAIN(CipherTest)
#include "tst_cipher.moc"
