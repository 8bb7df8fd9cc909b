#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

namespace Vesk::Library {

// One member of a book package as its description lists it.
struct VESK_EXPORT PackageFile
{
    QString name;
    quint32 crc = 0;
};

// The description a book package carries as its archive comment: one line of
// XML, <kavlo-archive> holding <archive-data> (the volume's <document> and the
// <files> list) and the publisher's <signature> of the archive data.
struct VESK_EXPORT PackageDescription
{
    // The exact bytes of the <archive-data> element: what the signature covers.
    QByteArray archiveData;
    // The <document> element: the volume's metadata.
    QString documentXml;
    QString documentId;
    QString seriesId;
    QVector<PackageFile> files;
    // Base64 text.
    QByteArray signature;

    // Reads an archive comment. False, with the reason, when it is not a
    // package description (a document type declaration, a missing part, a
    // second one, a bad CRC text, an id that could not name a file ...).
    static bool parse(const QByteArray& comment, PackageDescription* description, QString* error);

    // Makes an archive comment from the metadata and the file list; `sign`
    // gets the exact archive-data bytes and returns the raw signature.
    static QByteArray build(const QString& documentXml, const QVector<PackageFile>& files,
                            const std::function<QByteArray(const QByteArray&)>& sign);
};

// What unpacking a package may write. A package's archive says how large
// its files are, and may lie: the sizes it declares are checked before
// anything is written, and the bytes are counted again while they are.
struct VESK_EXPORT UnpackLimits
{
    // A book file, book database or PDF. Shipped volumes, markup and all,
    // stay well below it.
    static constexpr qint64 defaultMaxDatabaseSize = qint64(1) << 30; // 1 GiB
    // A cover or a picture of a book: a JPEG of a page, a few megabytes.
    static constexpr qint64 defaultMaxPictureSize = qint64(32) << 20; // 32 MiB
    // Everything one package unpacks to: the largest database with room
    // for the book's pictures.
    static constexpr qint64 defaultMaxPackageSize = qint64(3) << 29; // 1.5 GiB
    // Unpacked bytes per packed byte of a file. Deflate reaches about 1:1000
    // on one repeated byte; text, JPEG pictures and database pages stay
    // below 1:20, and 1:200 leaves room for databases with many empty pages.
    static constexpr qint64 defaultMaxRatio = 200;
    // Files up to this size may have any ratio: they cannot fill a disk.
    static constexpr qint64 defaultRatioFreeSize = qint64(1) << 20; // 1 MiB
    // Disk space left free once a package is unpacked, so that an import
    // never fills the disk the user's other files live on.
    static constexpr qint64 defaultFreeSpaceReserve = qint64(256) << 20; // 256 MiB

    qint64 maxDatabaseSize = defaultMaxDatabaseSize;
    qint64 maxPictureSize = defaultMaxPictureSize;
    qint64 maxPackageSize = defaultMaxPackageSize;
    qint64 maxRatio = defaultMaxRatio;
    qint64 ratioFreeSize = defaultRatioFreeSize;
    qint64 freeSpaceReserve = defaultFreeSpaceReserve;
    // The bytes free for new files in a folder, negative when unknown; the
    // file system's when empty.
    std::function<qint64(const QString& folder)> freeSpace;

    qint64 freeSpaceIn(const QString& folder) const;
};

// A book package: a ZIP archive with the volume's book file, the series'
// cover "<series id>.jpg" and, for books with pictures, the book's images,
// all at the top level. The book file of a ".mbk" package is the book
// database "<document id>.db"; that of a PDF book package (".pbk") is the
// PDF "<document id>.pdf". Which one a package holds is read from the file
// list its signature covers.
class VESK_EXPORT BookPackage
{
public:
    // Opens a package and checks everything that can be checked before
    // unpacking: the description, its signature under the DER public key,
    // and the archive's entries (each one listed with the same CRC, none
    // missing, none encrypted, each a plain file named as one, the book
    // book file present, the sizes they declare within the limits). Null,
    // with a message for the user, when a check fails; `detail` gets what
    // only the log should show.
    static std::unique_ptr<BookPackage> open(const QString& path, const QByteArray& publicKeyDer,
                                             QString* error, QString* detail = nullptr,
                                             const UnpackLimits& limits = UnpackLimits());

    const PackageDescription& description() const { return m_description; }
    QString path() const { return m_path; }
    QString databaseName() const; // "<document id>.db"
    QString pdfName() const;      // "<document id>.pdf"
    // Whether the package holds a PDF book rather than a book database.
    bool isPdfBook() const;
    // The book file: pdfName() for a PDF book, databaseName() otherwise.
    QString bookFileName() const;
    QString coverName() const;    // "<series id>.jpg"
    bool hasCover() const;

    // What the package unpacks to, as its archive declares it.
    qint64 unpackedSize() const;

    // Unpacks every member into `folder`, which must exist and hold none of
    // them, checking each member's CRC as it is written. Refuses to start
    // when the folder's disk would keep less free space than the limits
    // ask, and stops when a member grows past the size it declared or the
    // disk fills up meanwhile. False, with a message, on the first failure;
    // what was written stays for the caller to remove.
    bool extractAll(const QString& folder, QString* error, const UnpackLimits& limits = UnpackLimits()) const;

    // Writes a package: the members are read from the files given by
    // name -> path, the description is built with `sign`. The package
    // appears at `path` only when it was written completely.
    static bool write(const QString& path, const QString& documentXml,
                      const QVector<QPair<QString, QString>>& members,
                      const std::function<QByteArray(const QByteArray&)>& sign, QString* error);

    // Whether a member name stays inside the folder it is unpacked into: a
    // plain file name, without folders, "..", or control characters.
    static bool isPlainFileName(const QString& name);
    // Ids name files and folders: ASCII letters, digits and "_" only.
    static bool isValidId(const QString& id);

private:
    BookPackage() = default;
    QString m_path;
    PackageDescription m_description;
    // The unpacked size of each member, as checked when the package opened.
    QHash<QString, qint64> m_sizes;
};

} // namespace Vesk::Library
