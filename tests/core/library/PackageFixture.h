#pragma once

// Book packages made by code for tests: a signing key made for tests, the
// metadata of a small volume, and raw ZIP archives for damaged packages.

#include "core/library/BookPackage.h"
#include "core/settings/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QtCrypto>

#include <quazip5/quacrc32.h>
#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

namespace Fixture {

// An RSA key made for tests, and a signer over it.
class TestKey
{
public:
    TestKey() : m_key(QCA::KeyGenerator().createRSA(1024)) {}
    bool isNull() const { return m_key.isNull(); }
    QByteArray publicKeyDer() const { return m_key.toPublicKey().toDER(); }
    std::function<QByteArray(const QByteArray&)> signer() const
    {
        QCA::PrivateKey key = m_key;
        return [key](const QByteArray& bytes) mutable { return key.signMessage(bytes, QCA::EMSA3_SHA1); };
    }

private:
    QCA::PrivateKey m_key;
};

// The metadata of a volume, laid out as in a book database's "info".
inline QString documentXml(const QString& documentId = QStringLiteral("00001_001"),
                           const QString& seriesId = QStringLiteral("00001"))
{
    return QStringLiteral(
               "<document kavlo-id=\"%1\" type=\"book\">\r\n"
               "  <data-version>3</data-version>\r\n"
               "  <metadata-version>1</metadata-version>\r\n"
               "  <page-count>12</page-count>\r\n"
               "  <pages-available>12</pages-available>\r\n"
               "  <publish-date type=\"S.A.H.\">1396</publish-date>\r\n"
               "  <publish-date type=\"A.H.\"></publish-date>\r\n"
               "  <publish-date type=\"A.D.\">2017</publish-date>\r\n"
               "  <publish-place>قم</publish-place>\r\n"
               "  <publish-place lang=\"en\">Qom</publish-place>\r\n"
               "  <modified-date>2017/06/18</modified-date>\r\n"
               "  <format>mbk</format>\r\n"
               "  <serial-no>1</serial-no>\r\n"
               "  <series kavlo-id=\"%2\">\r\n"
               "    <series-title title-type=\"main\"><title>کتاب نمونه 📖</title><title lang=\"en\">A &amp; "
               "B</title></series-title>\r\n"
               "    <series-title title-type=\"short\"><title>نمونه</title></series-title>\r\n"
               "    <serial-count>2</serial-count>\r\n"
               "    <is-free>true</is-free>\r\n"
               "    <creator kavlo-id=\"7\" "
               "is-main=\"true\"><name>نویسنده</name><role>مؤلف</role><gamari-century/></creator>\r\n"
               "    <publisher kavlo-id=\"9\"><name>ناشر</name></publisher>\r\n"
               "    <edition>1</edition>\r\n"
               "    <rights></rights>\r\n"
               "    <language>fa</language>\r\n"
               "  </series>\r\n"
               "  <dissertations/>\r\n"
               "</document>\r\n")
        .arg(documentId, seriesId);
}

// Every file below the user's data folder with a digest of its bytes, but
// the logs, which grow with every refusal.
inline QMap<QString, QByteArray> snapshot()
{
    QMap<QString, QByteArray> files;
    const QDir root(Vesk::Settings::getUserDataPath());
    QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.fileName().endsWith(QLatin1String(".log")))
            continue;
        file.open(QIODevice::ReadOnly);
        files.insert(root.relativeFilePath(file.fileName()),
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
    }
    return files;
}

struct Entry
{
    QString name;
    QByteArray data;
    int method = Z_DEFLATED;
};

// A ZIP archive exactly as given, whatever its comment says.
inline bool makeZip(const QString& path, const QByteArray& comment, const QVector<Entry>& entries)
{
    QFile::remove(path);
    QuaZip zip(path);
    zip.setFileNameCodec("UTF-8");
    zip.setCommentCodec("UTF-8");
    if (!zip.open(QuaZip::mdCreate))
        return false;
    zip.setComment(QString::fromUtf8(comment));
    for (const Entry& entry : entries) {
        QuaZipFile out(&zip);
        if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.name), nullptr, 0, entry.method))
            return false;
        out.write(entry.data);
        out.close();
    }
    zip.close();
    return zip.getZipError() == ZIP_OK;
}

inline quint32 crcOf(const QByteArray& data)
{
    QuaCrc32 crc;
    crc.update(data);
    return crc.value();
}

// The listing of entries as a description lists them.
inline QVector<Vesk::Library::PackageFile> listOf(const QVector<Entry>& entries)
{
    QVector<Vesk::Library::PackageFile> files;
    for (const Entry& entry : entries)
        files << Vesk::Library::PackageFile{entry.name, crcOf(entry.data)};
    return files;
}

} // namespace Fixture

namespace Fixture {

// ZIP fields are little-endian.
inline quint32 field(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

inline void setField(QByteArray& bytes, int at, int size, quint32 value)
{
    for (int i = 0; i < size; ++i, value >>= 8)
        bytes[at + i] = char(value & 0xff);
}

// Where the central directory entry of a member starts, or -1.
inline int centralEntry(const QByteArray& zip, const QString& name)
{
    const QByteArray wanted = name.toUtf8();
    for (int at = zip.indexOf("PK\1\2"); at >= 0; at = zip.indexOf("PK\1\2", at + 4)) {
        const int length = int(field(zip, at + 28, 2));
        if (zip.mid(at + 46, length) == wanted)
            return at;
    }
    return -1;
}

// Changes what the archive says about a member, where the signature does
// not reach: its declared unpacked size (in the central directory and, when
// `local` is set, in its local header too), or its file type and system.
inline void declareSize(QByteArray& zip, const QString& name, quint32 size, bool local = true)
{
    const int central = centralEntry(zip, name);
    setField(zip, central + 24, 4, size);
    if (local)
        setField(zip, int(field(zip, central + 42, 4)) + 22, 4, size);
}

inline void declareUnixMode(QByteArray& zip, const QString& name, quint32 mode)
{
    const int central = centralEntry(zip, name);
    setField(zip, central + 4, 2, (3u << 8) | 20u); // made on Unix, version 2.0
    setField(zip, central + 38, 4, mode << 16);
}

} // namespace Fixture
