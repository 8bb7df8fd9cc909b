/*
 * Reads, checks, unpacks and writes book packages: ZIP archives whose archive comment is an XML
 * description with the book's metadata, a list of files with their CRCs, and a signature. Opening
 * parses that description, verifies the signature over the archive-data element, then holds the
 * ZIP directory against the signed list and the size limits. The sizes it records are what
 * extraction later uses for the disk space check and as a ceiling for each file, so extraction
 * belongs on a package that was opened first. Writing goes the other way: it computes the CRCs,
 * builds and signs the description, and packs into a temporary file that is renamed at the end.
 */
#include "core/library/BookPackage.h"
#include "core/text/TextDirection.h"

#include "core/crypto/Crypto.h"
#include "core/i18n/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStorageInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <quazip5/quacrc32.h>
#include <quazip5/quazip.h>
#include <quazip5/quazipfile.h>

#include <cstdio>

namespace Vesk::Library {

namespace {

constexpr qint64 chunkSize = 1 << 16;

// Pads to eight upper-case digits, so 0x1A2B becomes "00001A2B"; parse refuses a CRC of any other
// length.
QString crcText(quint32 crc)
{
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

// Returns false so that callers can report and leave in one statement; a null error drops the
// message.
bool fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The metadata element on one line: every token as it is, without the
// white space between elements.
QString compactXml(const QString& xml)
{
    QString out;
    QXmlStreamReader reader(xml);
    QXmlStreamWriter writer(&out);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // The result is embedded inside archive-data, where a second XML declaration or a document
        // type would not be well-formed.
        case QXmlStreamReader::StartDocument:
        case QXmlStreamReader::EndDocument:
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::Invalid:
            break;
        case QXmlStreamReader::Characters:
            if (!reader.isWhitespace())
                writer.writeCurrentToken(reader);
            break;
        default:
            writer.writeCurrentToken(reader);
        }
    }
    return out;
}

// Copies a device to another in chunks, keeping the CRC-32 of what passed.
bool copyWithCrc(QIODevice& from, QIODevice* to, quint32* crc)
{
    QuaCrc32 sum;
    while (true) {
        const QByteArray chunk = from.read(chunkSize);
        if (chunk.isEmpty())
            break;
        sum.update(chunk);
        // Without a target the data is only summed, which is how write gets the CRCs before it
        // packs anything.
        if (to && to->write(chunk) != chunk.size())
            return false;
    }
    *crc = sum.value();
    return true;
}

// Sizes for people: whole megabytes, at least 1.
QString megabytes(qint64 bytes)
{
    // Rounds up, so a size just over a limit doesn't read like the limit itself: 1 byte gives 1,
    // and 1048577 bytes give 2.
    return QString::number(qMax<qint64>(1, (bytes + (1 << 20) - 1) >> 20));
}

// Whether an entry is a plain file: archives made on Unix keep the file's
// type in the upper half of the external attributes, and a link or a device
// there is no file of a book. Other systems leave it 0.
bool isPlainFileEntry(const QuaZipFileInfo64& info)
{
    constexpr quint16 madeOnUnix = 3;
    constexpr quint32 typeMask = 0170000, regularFile = 0100000;
    if ((info.versionCreated >> 8) != madeOnUnix)
        return true;
    // For a symbolic link with mode 0120777 the mask leaves 0120000, which is refused; a file with
    // mode 0100644 leaves 0100000 and passes. A type of 0 means the archiver stored none.
    const quint32 type = (info.externalAttr >> 16) & typeMask;
    return type == 0 || type == regularFile;
}

// Free space is measured again after this many bytes, since other programs
// write to the same disk meanwhile.
constexpr qint64 freeSpaceCheckInterval = qint64(16) << 20;

} // namespace

// A negative result means the space is unknown, and extractAll then skips its disk space checks. A
// freeSpace function, when set, takes the place of the real disk.
qint64 UnpackLimits::freeSpaceIn(const QString& folder) const
{
    if (freeSpace)
        return freeSpace(folder);
    QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

// The name is joined to the target folder in extractAll, so it must not lead out of it. Two dots
// are refused anywhere, which also rules out a name such as "a..b". A replacement character is
// what undecodable bytes turn into, so such names are refused too.
bool BookPackage::isPlainFileName(const QString& name)
{
    if (name.isEmpty() || name.size() > 255 || name.contains(QLatin1String("..")) ||
        name == QLatin1String("."))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control ||
            c == QChar::ReplacementCharacter)
            return false;
    return true;
}

// Ids become file names once ".db", ".pdf" or ".jpg" is added, hence the narrow set of characters.
// An empty id doesn't match.
bool BookPackage::isValidId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z_]+$"));
    return pattern.match(id).hasMatch();
}

// Walks the XML with a stack of the open elements' names; its size before a push is the depth of
// the new element. Beside reading values, it cuts the document and archive-data elements out of
// the text by offset, because the signature covers the text as written and not a rewritten form of
// it. The output is assigned only after the last check, so a failure leaves the caller's
// description untouched.
bool PackageDescription::parse(const QByteArray& comment, PackageDescription* description, QString* error)
{
    const QString text = QString::fromUtf8(comment);
    QXmlStreamReader xml(text);
    PackageDescription result;
    QStringList path;
    bool seenArchive = false, seenDocument = false, seenFiles = false, seenSignature = false,
         seenSeries = false;
    qint64 archiveStart = -1, documentStart = -1;
    QSet<QString> names;

    while (!xml.atEnd()) {
        // The reader stands at the end of the last token, which is where
        // the next one starts.
        const qint64 start = xml.characterOffset();
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return fail(error, QStringLiteral("it declares a document type"));
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            const int depth = path.size();
            if (depth == 0) {
                if (name != QLatin1String("kavlo-archive"))
                    return fail(error, QStringLiteral("its root element is <%1>").arg(name));
            } else if (depth == 1) {
                // Order matters here: one archive-data, then one signature. A second archive-data
                // would leave it unclear which of the two the signature covers.
                if (name == QLatin1String("archive-data") && !seenArchive && !seenSignature) {
                    seenArchive = true;
                    archiveStart = start;
                } else if (name == QLatin1String("signature") && seenArchive && !seenSignature) {
                    seenSignature = true;
                    // Reading the text also consumes the closing tag, so the loop never sees that
                    // end element. The continue below keeps the name off the stack, which would
                    // otherwise stay one level too deep.
                    result.signature =
                        xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed().toLatin1();
                    continue;
                } else {
                    return fail(error, QStringLiteral("<%1> is out of place").arg(name));
                }
            } else if (depth == 2 && path.at(1) == QLatin1String("archive-data")) {
                // The document must come before the file list, and each may occur once. Elements
                // inside the document, other than series, are passed over without a check.
                if (name == QLatin1String("document") && !seenDocument && !seenFiles) {
                    seenDocument = true;
                    documentStart = start;
                    result.documentId = xml.attributes().value(QLatin1String("kavlo-id")).toString();
                } else if (name == QLatin1String("files") && seenDocument && !seenFiles) {
                    seenFiles = true;
                } else {
                    return fail(error, QStringLiteral("<%1> is out of place").arg(name));
                }
            } else if (depth == 3 && path.at(2) == QLatin1String("document") &&
                       name == QLatin1String("series")) {
                if (seenSeries)
                    return fail(error, QStringLiteral("it names two series"));
                seenSeries = true;
                result.seriesId = xml.attributes().value(QLatin1String("kavlo-id")).toString();
            } else if (depth == 3 && path.at(2) == QLatin1String("files")) {
                if (name != QLatin1String("file"))
                    return fail(error, QStringLiteral("<%1> is out of place").arg(name));
                PackageFile file;
                file.name = xml.attributes().value(QLatin1String("name")).toString();
                const QString crc = xml.attributes().value(QLatin1String("crc")).toString();
                static const QRegularExpression crcPattern(QStringLiteral("^[0-9A-Fa-f]{8}$"));
                // The pattern runs before the conversion because toUInt would return 0 for text
                // that is no number, and 0 is also a possible CRC.
                if (!crcPattern.match(crc).hasMatch())
                    return fail(
                        error,
                        QStringLiteral("the CRC of %1 is not eight hexadecimal digits").arg(file.name));
                file.crc = crc.toUInt(nullptr, 16);
                if (!BookPackage::isPlainFileName(file.name))
                    return fail(error, QStringLiteral("the file name \"%1\" is not allowed").arg(file.name));
                // A repeated name could carry two different CRCs, and the lookup tables built from
                // this list keep one per name.
                if (names.contains(file.name))
                    return fail(error, QStringLiteral("it lists %1 twice").arg(file.name));
                names.insert(file.name);
                result.files << file;
            }
            path << name;
        } else if (token == QXmlStreamReader::EndElement) {
            // After the pop, the stack's size is the depth of the element just closed: 2 for
            // document, 1 for archive-data. The name alone would not do, since metadata may nest
            // an element of the same name deeper down.
            path.removeLast();
            const qint64 end = xml.characterOffset();
            if (path.size() == 2 && xml.name() == QLatin1String("document"))
                result.documentXml = text.mid(documentStart, end - documentStart);
            else if (path.size() == 1 && xml.name() == QLatin1String("archive-data"))
                result.archiveData = text.mid(archiveStart, end - archiveStart).toUtf8();
        }
    }
    // This also catches text that ends too early and a signature element with child elements, both
    // of which the reader reports as errors.
    if (xml.hasError())
        return fail(error, xml.errorString());
    if (!seenArchive || !seenDocument || !seenFiles || !seenSignature || result.archiveData.isEmpty())
        return fail(error, QStringLiteral("a part of it is missing"));
    if (result.signature.isEmpty())
        return fail(error, QStringLiteral("it is not signed"));
    if (result.files.isEmpty())
        return fail(error, QStringLiteral("it lists no file"));
    // The series id is empty when the document names no series, so a missing series is refused
    // here as well.
    if (!BookPackage::isValidId(result.documentId) || !BookPackage::isValidId(result.seriesId))
        return fail(error,
                    QStringLiteral("its document or series id is not made of letters, digits and \"_\""));
    *description = result;
    return true;
}

// The bytes passed to sign are the very bytes placed in the comment, and parse cuts out the same
// span again. Anything that changes archiveData after signing, even white space, makes the
// signature invalid.
QByteArray PackageDescription::build(const QString& documentXml, const QVector<PackageFile>& files,
                                     const std::function<QByteArray(const QByteArray&)>& sign)
{
    QString archive;
    QXmlStreamWriter writer(&archive);
    writer.writeStartElement(QStringLiteral("archive-data"));
    writer.writeCharacters(QString()); // closes the start tag before the raw metadata
    // Appends straight to the string the writer is writing into, so the metadata lands between the
    // start tag and the file list.
    archive += compactXml(documentXml);
    writer.writeStartElement(QStringLiteral("files"));
    for (const PackageFile& file : files) {
        writer.writeEmptyElement(QStringLiteral("file"));
        writer.writeAttribute(QStringLiteral("name"), file.name);
        writer.writeAttribute(QStringLiteral("crc"), crcText(file.crc));
    }
    writer.writeEndElement();
    writer.writeEndElement();
    const QByteArray archiveData = archive.toUtf8();
    return QByteArrayLiteral("<kavlo-archive>") + archiveData + QByteArrayLiteral("<signature>") +
           sign(archiveData).toBase64() + QByteArrayLiteral("</signature></kavlo-archive>");
}

QString BookPackage::databaseName() const
{
    return m_description.documentId + QStringLiteral(".db");
}

QString BookPackage::pdfName() const
{
    return m_description.documentId + QStringLiteral(".pdf");
}

// Goes by the description's list and not by the archive's entries, so open can already use it
// before it has looked at those entries.
bool BookPackage::isPdfBook() const
{
    for (const PackageFile& file : m_description.files)
        if (file.name == pdfName())
            return true;
    return false;
}

// With neither form listed this names the database, and open then refuses the package because that
// file is absent.
QString BookPackage::bookFileName() const
{
    return isPdfBook() ? pdfName() : databaseName();
}

QString BookPackage::coverName() const
{
    return m_description.seriesId + QStringLiteral(".jpg");
}

bool BookPackage::hasCover() const
{
    for (const PackageFile& file : m_description.files)
        if (file.name == coverName())
            return true;
    return false;
}

// Adds up what open has recorded so far. Within open it is therefore a running total, and
// afterwards the size of the whole package.
qint64 BookPackage::unpackedSize() const
{
    qint64 total = 0;
    for (const qint64 size : m_sizes)
        total += size;
    return total;
}

// Returns null on refusal, with a translated message in error; detail is filled only when the
// description doesn't parse. Checks run from the description to the signature to the entries, so
// the list and ids used on the entries come from signed text. Nothing is unpacked here: names,
// sizes and CRCs are taken from the ZIP directory, and extractAll compares them with the real
// data.
std::unique_ptr<BookPackage> BookPackage::open(const QString& path, const QByteArray& publicKeyDer,
                                               QString* error, QString* detail, const UnpackLimits& limits)
{
    const QString shown = Utility::isolateLeftToRight(QFileInfo(path).fileName());
    auto refuse = [&](const QString& message) {
        fail(error, message);
        return std::unique_ptr<BookPackage>();
    };
    if (!QFileInfo(path).isFile())
        return refuse(vesk::tr("The book package %1 cannot be found.").arg(shown));
    QuaZip zip(path);
    zip.setFileNameCodec("UTF-8");
    zip.setCommentCodec("UTF-8");
    if (!zip.open(QuaZip::mdUnzip))
        return refuse(vesk::tr("The file %1 is not a book package.").arg(shown));

    std::unique_ptr<BookPackage> package(new BookPackage());
    package->m_path = path;
    QString why;
    // The reason is kept apart from the user's message because parse writes it in untranslated
    // English.
    if (!PackageDescription::parse(zip.getComment().toUtf8(), &package->m_description, &why)) {
        if (detail)
            *detail = why;
        return refuse(vesk::tr("The book package %1 has no valid description.").arg(shown));
    }
    const PackageDescription& description = package->m_description;

    // A missing key is reported as such, so that it isn't mistaken for a bad signature.
    if (publicKeyDer.isEmpty())
        return refuse(
            vesk::tr("Book packages cannot be checked: no public key for their signatures is set."));
    if (!verifySignature(description.archiveData, description.signature, publicKeyDer))
        return refuse(vesk::tr("The signature of the book package %1 is not valid.").arg(shown));

    QHash<QString, quint32> listed;
    for (const PackageFile& file : description.files)
        listed.insert(file.name, file.crc);
    // One volume is one book file; which of the two forms would be read is
    // not left to chance.
    if (listed.contains(package->databaseName()) && listed.contains(package->pdfName()))
        return refuse(vesk::tr("The book package %1 holds both a book database and a PDF book.").arg(shown));
    const QString bookFile = package->bookFileName();
    QSet<QString> present;
    // The loop ends both after the last entry and on a read error; getZipError below tells the two
    // apart.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        if (!zip.getCurrentFileInfo(&info))
            return refuse(vesk::tr("The book package %1 is damaged.").arg(shown));
        if (!isPlainFileName(info.name))
            return refuse(vesk::tr("The book package %1 holds a file whose name is not allowed: %2")
                              .arg(shown, Utility::isolateLeftToRight(info.name)));
        if (present.contains(info.name))
            return refuse(vesk::tr("The book package %1 holds the file %2 twice.")
                              .arg(shown, Utility::isolateLeftToRight(info.name)));
        present.insert(info.name);
        if (!listed.contains(info.name))
            return refuse(vesk::tr("The book package %1 holds a file its description does not list: %2")
                              .arg(shown, Utility::isolateLeftToRight(info.name)));
        if (info.isEncrypted())
            return refuse(vesk::tr("The file %2 of the book package %1 is encrypted.")
                              .arg(shown, Utility::isolateLeftToRight(info.name)));
        // Compares the CRC the directory states with the signed one. The bytes themselves are
        // summed in extractAll.
        if (info.crc != listed.value(info.name))
            return refuse(vesk::tr("The file %2 of the book package %1 is damaged (wrong CRC).")
                              .arg(shown, Utility::isolateLeftToRight(info.name)));
        if (!isPlainFileEntry(info))
            return refuse(vesk::tr("The book package %1 holds %2 as a link or a special file, not as a "
                                   "plain file.")
                              .arg(shown, Utility::isolateLeftToRight(info.name)));
        // Files other than the book itself, the cover among them, fall under the picture limit.
        const qint64 limit = info.name == bookFile ? limits.maxDatabaseSize : limits.maxPictureSize;
        // Compared unsigned: a ZIP64 size may not fit a signed number.
        if (info.uncompressedSize > quint64(qMax<qint64>(0, limit)))
            return refuse(vesk::tr("The file %2 of the book package %1 is too large: %3 MB, where at most "
                                   "%4 MB are allowed.")
                              .arg(shown, info.name,
                                   megabytes(qint64(qMin<quint64>(info.uncompressedSize, quint64(1) << 62))),
                                   megabytes(limit)));
        // The cast can't overflow, since the size was just found to be no larger than a signed
        // limit.
        const qint64 size = qint64(info.uncompressedSize);
        // At least 1, so that an entry with a packed size of 0 doesn't cause a division by zero.
        const quint64 packed = qMax<quint64>(1, info.compressedSize);
        // The division rounds down: with a maxRatio of 100, 1009 bytes packed into 10 still pass,
        // and 1010 bytes packed into 10 give 101 and are refused. Files up to ratioFreeSize are
        // exempt.
        if (size > limits.ratioFreeSize && info.uncompressedSize / packed > quint64(limits.maxRatio))
            return refuse(vesk::tr("The file %2 of the book package %1 is packed more tightly than the "
                                   "files of a book can be.")
                              .arg(shown, Utility::isolateLeftToRight(info.name)));
        package->m_sizes.insert(info.name, size);
        // Tested after each entry, so a long list of small files is stopped as soon as the sum
        // passes the limit.
        if (package->unpackedSize() > limits.maxPackageSize)
            return refuse(vesk::tr("The book package %1 unpacks to more than the %2 MB a book package may "
                                   "hold.")
                              .arg(shown, megabytes(limits.maxPackageSize)));
    }
    if (zip.getZipError() != UNZ_OK)
        return refuse(vesk::tr("The book package %1 is damaged.").arg(shown));
    // The loop above found no entry that the list lacks; this finds listed files that the archive
    // lacks. Together they make the two sets equal.
    for (const PackageFile& file : description.files)
        if (!present.contains(file.name))
            return refuse(vesk::tr("The file %2 listed in the book package %1 is missing.")
                              .arg(shown, Utility::isolateLeftToRight(file.name)));
    if (!present.contains(bookFile))
        return refuse(vesk::tr("The book package %1 holds no book database.").arg(shown));
    return package;
}

// Unpacks into an existing folder and needs the sizes that open recorded. On failure it returns at
// once and removes nothing, so files written up to then remain in the folder.
bool BookPackage::extractAll(const QString& folder, QString* error, const UnpackLimits& limits) const
{
    const QString shown = QFileInfo(m_path).fileName();
    QHash<QString, quint32> listed;
    for (const PackageFile& file : m_description.files)
        listed.insert(file.name, file.crc);

    const auto diskFull = [&] {
        return fail(error, vesk::tr("The book package %1 cannot be imported: its files need %2 MB of free "
                                    "disk space, and %3 MB more must stay free.")
                               .arg(shown, megabytes(unpackedSize()), megabytes(limits.freeSpaceReserve)));
    };
    const qint64 free = limits.freeSpaceIn(folder);
    // With 500 MB free, 450 MB to unpack and a reserve of 100 MB, 50 MB would be left, and the
    // import is refused before anything is written.
    if (free >= 0 && free - unpackedSize() < limits.freeSpaceReserve)
        return diskFull();

    QuaZip zip(m_path);
    zip.setFileNameCodec("UTF-8");
    if (!zip.open(QuaZip::mdUnzip))
        return fail(error, vesk::tr("The book package %1 cannot be read.").arg(shown));
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        const bool known = zip.getCurrentFileInfo(&info);
        const QString name = info.name;
        // The package may have changed since it was checked.
        if (!known || !isPlainFileName(name) || !listed.contains(name) || !m_sizes.contains(name) ||
            qint64(info.uncompressedSize) != m_sizes.value(name) || !isPlainFileEntry(info))
            return fail(error, vesk::tr("The book package %1 has changed while it was read.").arg(shown));
        const qint64 declared = m_sizes.value(name);
        QuaZipFile in(&zip);
        QFile out(QDir(folder).filePath(name));
        if (!in.open(QIODevice::ReadOnly))
            return fail(error, vesk::tr("The file %2 of the book package %1 cannot be read.")
                                   .arg(shown, Utility::isolateLeftToRight(name)));
        // NewOnly makes opening fail when the file exists, so nothing already in the folder is
        // overwritten.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return fail(
                error,
                vesk::tr("The file %1 cannot be written.").arg(Utility::isolateLeftToRight(out.fileName())));

        // Never more than the member declared, which is what the limits
        // and the free space were checked against.
        QuaCrc32 sum;
        qint64 written = 0, sinceCheck = 0;
        bool tooLong = false, writeFailed = false, full = false;
        while (true) {
            // Asks for one byte more than is still due, so that surplus data shows itself. For
            // 100000 declared bytes the reads ask for 65536, then 34465, which yields 34464, then
            // 1. That last read comes back empty for an honest entry, and one more byte sets
            // tooLong.
            const QByteArray chunk = in.read(qMin(chunkSize, declared - written + 1));
            if (chunk.isEmpty())
                break;
            // Tested before the write, so the surplus never reaches the disk.
            if (written + chunk.size() > declared) {
                tooLong = true;
                break;
            }
            sum.update(chunk);
            if (out.write(chunk) != chunk.size()) {
                writeFailed = true;
                break;
            }
            written += chunk.size();
            sinceCheck += chunk.size();
            // Asking the system for the free space after each 64 KiB chunk would be wasteful; the
            // counter spaces the calls 16 MiB apart.
            if (sinceCheck >= freeSpaceCheckInterval) {
                sinceCheck = 0;
                const qint64 left = limits.freeSpaceIn(folder);
                if (left >= 0 && left < limits.freeSpaceReserve) {
                    full = true;
                    break;
                }
            }
        }
        // Closed before getZipError is read below, because the ZIP library reports its own CRC
        // mismatch when the entry is closed.
        in.close();
        // Buffered data may fail to reach the disk only now. Flushing before close lets that count
        // as a failed write.
        writeFailed = writeFailed || !out.flush();
        out.close();
        // Files smaller than the check interval are never measured inside the loop, so the reserve
        // is tested once more after each file.
        if (!full && !writeFailed && !tooLong) {
            const qint64 left = limits.freeSpaceIn(folder);
            full = left >= 0 && left < limits.freeSpaceReserve;
        }
        // A full disk is reported ahead of the other failures, since it is the cause the user can
        // do something about.
        if (full)
            return diskFull();
        if (writeFailed)
            return fail(
                error,
                vesk::tr("The file %1 cannot be written.").arg(Utility::isolateLeftToRight(out.fileName())));
        if (tooLong)
            return fail(error, vesk::tr("The file %2 of the book package %1 is larger than the package says.")
                                   .arg(shown, Utility::isolateLeftToRight(name)));
        // The length is compared as well as the sum, so an entry that ends short of its declared
        // size is refused in its own right.
        if (in.getZipError() != UNZ_OK || written != declared || sum.value() != listed.value(name))
            return fail(error, vesk::tr("The file %2 of the book package %1 is damaged (wrong CRC).")
                                   .arg(shown, Utility::isolateLeftToRight(name)));
    }
    if (zip.getZipError() != UNZ_OK)
        return fail(error, vesk::tr("The book package %1 is damaged.").arg(shown));
    return true;
}

// Members are pairs of the name in the package and the path of the source file. Each source is
// read twice, first for its CRC and then for packing, because the signed description must be
// complete before the archive is built; the sources must not change in between. Messages are plain
// English, unlike those of open and extractAll.
bool BookPackage::write(const QString& path, const QString& documentXml,
                        const QVector<QPair<QString, QString>>& members,
                        const std::function<QByteArray(const QByteArray&)>& sign, QString* error)
{
    QVector<PackageFile> files;
    for (const auto& member : members) {
        if (!isPlainFileName(member.first))
            return fail(
                error, QStringLiteral("The file name \"%1\" is not allowed in a package.").arg(member.first));
        QFile in(member.second);
        PackageFile file;
        file.name = member.first;
        if (!in.open(QIODevice::ReadOnly) || !copyWithCrc(in, nullptr, &file.crc))
            return fail(error, QStringLiteral("The file %1 cannot be read.").arg(member.second));
        files << file;
    }
    const QByteArray comment = PackageDescription::build(documentXml, files, sign);

    // Lies beside the target, so the final rename stays within one folder and the target's name
    // never stands for a half-written package.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    {
        // The inner block ends the archive object's life before the file is renamed.
        QuaZip zip(partial);
        zip.setFileNameCodec("UTF-8");
        zip.setCommentCodec("UTF-8");
        if (!zip.open(QuaZip::mdCreate))
            return fail(error, QStringLiteral("The package %1 cannot be written.").arg(path));
        zip.setComment(QString::fromUtf8(comment));
        bool ok = true;
        for (const auto& member : members) {
            QFile in(member.second);
            QuaZipFile out(&zip);
            quint32 crc = 0;
            // The chain stops at the first failure, so no entry is created for a source that can't
            // be opened. The CRC of this second pass is not used.
            ok = in.open(QIODevice::ReadOnly) &&
                 out.open(QIODevice::WriteOnly, QuaZipNewInfo(member.first), nullptr, 0, Z_DEFLATED,
                          Z_BEST_COMPRESSION) &&
                 copyWithCrc(in, &out, &crc);
            out.close();
            if (!ok || out.getZipError() != ZIP_OK)
                break;
        }
        // Closing writes the ZIP directory and the comment with the description, so the archive's
        // error state is read only afterwards.
        zip.close();
        if (!ok || zip.getZipError() != ZIP_OK) {
            QFile::remove(partial);
            return fail(error, QStringLiteral("The package %1 cannot be written.").arg(path));
        }
    }
    // On POSIX systems this replaces an existing package in one step, whereas QFile::rename would
    // refuse when the target exists.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        return fail(error, QStringLiteral("The package %1 cannot be written.").arg(path));
    }
    return true;
}

} // namespace Vesk::Library
