#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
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

// A book package (".mbk"): a ZIP archive with the volume's book database
// "<document id>.db", the series' cover "<series id>.jpg" and, for books with
// pictures, the book's images, all at the top level.
class VESK_EXPORT BookPackage
{
public:
    // Opens a package and checks everything that can be checked before
    // unpacking: the description, its signature under the DER public key,
    // and the archive's entries (each one listed with the same CRC, none
    // missing, none encrypted, each named as a plain file, the book database
    // present). Null, with a message for the user, when a check fails.
    static std::unique_ptr<BookPackage> open(const QString& path, const QByteArray& publicKeyDer,
                                             QString* error);

    const PackageDescription& description() const { return m_description; }
    QString path() const { return m_path; }
    QString databaseName() const; // "<document id>.db"
    QString coverName() const;    // "<series id>.jpg"
    bool hasCover() const;

    // Unpacks every member into `folder`, which must exist and hold none of
    // them, checking each member's CRC as it is written. False, with a
    // message, on the first failure; what was written stays for the caller
    // to remove.
    bool extractAll(const QString& folder, QString* error) const;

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
};

} // namespace Vesk::Library
