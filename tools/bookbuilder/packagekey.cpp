// vesk-packagekey <private key.pem> <edition.ini> <public key file>:
// makes the RSA key that signs the build's own book packages when the PEM
// file does not exist yet (an existing one is reused, so that rebuilds sign
// with the same key), and writes its public half to the edition file as
// [Packages] PublicKey, the Base64 DER form the importer checks with. Other
// entries of the edition file stay as they are. The public key file gets the
// same Base64 text; it and the edition file are written only when they
// change, so that the build can run this every time without remaking what
// depends on the key.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QtCrypto>

#include <sys/stat.h>

#include <cstdio>

namespace {

int failWith(const QString& message)
{
    std::fprintf(stderr, "vesk-packagekey: %s\n", qPrintable(message));
    return 1;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Only the owner may read the private key.
bool writePrivateKey(const QString& path, const QString& pem)
{
    const mode_t previous = umask(077);
    const bool ok = writeFile(path, pem.toLatin1());
    umask(previous);
    return ok;
}

bool writeIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    file.close();
    return writeFile(path, bytes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: vesk-packagekey <private key.pem> <edition.ini> <public key file>\n");
        return 2;
    }
    const QString pemPath = args.at(1);
    const QString iniPath = args.at(2);
    const QString publicPath = args.at(3);

    QCA::Initializer qca;
    if (!QCA::isSupported("pkey") || !QCA::PKey::supportedIOTypes().contains(QCA::PKey::RSA))
        return failWith(QStringLiteral("RSA keys are not supported: the QCA OpenSSL plug-in is missing"));

    QCA::PrivateKey key;
    if (QFileInfo::exists(pemPath)) {
        // A key that cannot be read is an error, never replaced: packages
        // already signed with it would no longer import.
        QCA::ConvertResult result = QCA::ErrorDecode;
        key = QCA::PrivateKey::fromPEMFile(pemPath, QCA::SecureArray(), &result);
        if (result != QCA::ConvertGood || key.isNull() || !key.isRSA())
            return failWith(QStringLiteral("the private key cannot be read: %1").arg(pemPath));
    } else {
        key = QCA::KeyGenerator().createRSA(2048);
        if (key.isNull())
            return failWith(QStringLiteral("no RSA key could be made"));
        if (!QDir().mkpath(QFileInfo(pemPath).absolutePath()) || !writePrivateKey(pemPath, key.toPEM()))
            return failWith(QStringLiteral("the private key cannot be written: %1").arg(pemPath));
    }

    const QString publicKey = QString::fromLatin1(key.toPublicKey().toDER().toBase64());
    if (!QDir().mkpath(QFileInfo(iniPath).absolutePath()))
        return failWith(QStringLiteral("the folder of %1 cannot be made").arg(iniPath));
    QSettings edition(iniPath, QSettings::IniFormat);
    if (edition.value(QStringLiteral("Packages/PublicKey")).toString() != publicKey) {
        edition.setValue(QStringLiteral("Packages/PublicKey"), publicKey);
        edition.sync();
    }
    if (edition.status() != QSettings::NoError)
        return failWith(QStringLiteral("%1 cannot be read or written").arg(iniPath));
    if (!writeIfChanged(publicPath, publicKey.toLatin1()))
        return failWith(QStringLiteral("the public key cannot be written: %1").arg(publicPath));
    return 0;
}
