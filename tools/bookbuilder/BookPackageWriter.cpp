/*
 * Collects a metadata XML text and a list of member names with their source files, and hands both
 * with a signing callback to Library::BookPackage::write. For a database book the XML is read from
 * the database and the member names are taken from it. For a PDF book the XML is made from the
 * caller's metadata and also embedded in a temporary copy of the PDF, which is what gets packed.
 * Errors reported through return values are turned into exceptions.
 */
#include "tools/bookbuilder/BookPackageWriter.h"

#include "core/document/Metadata.h"
#include "core/library/BookPackage.h"
#include "platform/db/Database.h"
#include "tools/pdffixtures/PdfFixtures.h"

#include <QFileInfo>
#include <QtCrypto>
#include <QTemporaryDir>

#include <stdexcept>

namespace Vesk::Tools {

void writeBookPackage(const QString& databasePath, const QString& coverPath, const QStringList& imagePaths,
                      const QString& packagePath, const Signer& sign)
{
    // Stays empty when the database has no "info" row; the id and series test below decides
    // whether the package can be named.
    QString xml;
    {
        // The block ends the handle's scope before the same file is listed for packing.
        auto db = Db::Database::open(databasePath, Db::Database::ReadOnly);
        const auto rows = db->select(QStringLiteral("SELECT \"value\" FROM \"ExtraData\" WHERE \"key\" = ?"),
                                     {QStringLiteral("info")}, 1);
        if (!rows.isEmpty())
            xml = QString::fromUtf8(rows.first().value(0).toByteArray());
    }
    const auto info =
        Document::Metadata::MetaDataParser::parseDocument(xml, QByteArray(), QMap<QString, unsigned int>());
    const auto series = info->getSeriesInfo();
    if (info->getId().isEmpty() || !series)
        throw std::runtime_error("the book database has no metadata naming its volume and series");

    // With the volume "00001_001" in the series "00001", the members are "00001_001.db" and
    // "00001.jpg".
    QVector<QPair<QString, QString>> members{{info->getId() + QStringLiteral(".db"), databasePath}};
    if (!coverPath.isEmpty())
        members.append({series->getId() + QStringLiteral(".jpg"), coverPath});
    // Folders are dropped, so a/x.png and b/x.png would both be entered as "x.png"; pictures need
    // distinct file names.
    for (const QString& image : imagePaths)
        members.append({QFileInfo(image).fileName(), image});
    QString error;
    if (!Library::BookPackage::write(packagePath, xml, members, sign, &error))
        throw std::runtime_error(error.toStdString());
}

namespace {

// PDF strings the info entry is written as carry ASCII; the rest of the
// metadata goes as character references.
QByteArray asciiXml(const QByteArray& xml)
{
    QByteArray out;
    // Going through UCS-4 joins surrogate pairs, so a character beyond the 16-bit range becomes
    // one reference: U+0641 gives "&#1601;" and U+1F600 gives "&#128512;". Markup stays intact
    // because the element and attribute names are ASCII.
    for (const uint c : QString::fromUtf8(xml).toUcs4())
        out += c < 128 ? QByteArray(1, char(c)) : "&#" + QByteArray::number(c) + ';';
    return out;
}

} // namespace

void writePdfBookPackage(const QString& pdfPath, BookMetadata metadata, const QString& coverPath,
                         const QString& packagePath, const Signer& sign)
{
    // Checked before anything else because both ids become file names, in the temporary folder and
    // in the package.
    if (!Library::BookPackage::isValidId(metadata.id) || !Library::BookPackage::isValidId(metadata.series))
        throw std::runtime_error("the volume and series ids must be made of letters, digits and \"_\"");
    // The metadata was passed by value, so the caller's copy keeps its format.
    metadata.format = QStringLiteral("pbk");
    const QByteArray xml = bookMetadataXml(metadata);
    // The folder and the copies in it are deleted when this goes out of scope, so the package has
    // to be written before the function returns.
    QTemporaryDir staging;
    if (!staging.isValid())
        throw std::runtime_error("no temporary folder can be made");
    const QByteArray original = PdfFixtures::readBytes(pdfPath);
    if (original.isEmpty())
        throw std::runtime_error("the PDF cannot be read: " + pdfPath.toStdString());
    QString error;
    // The direct way is tried first; an empty result means it failed, with the reason in error.
    // That reason is still needed below if qpdf cannot help either.
    QByteArray pdf = PdfFixtures::withInfoEntry(original, "KAVLOInfo", asciiXml(xml), &error);
    const QString packed = staging.filePath(metadata.id + QStringLiteral(".pdf"));
    // A path qpdf cannot take for an option.
    const QString source = QFileInfo(pdfPath).absoluteFilePath();
    // Both must hold: a PDF that took the entry is not rewritten, and one that failed for another
    // reason goes straight to the error below.
    const bool writeAnew = pdf.isEmpty() && PdfFixtures::needsWritingAnew(original);
    bool encrypted = false;
    // A PDF with cross-reference streams, encrypted, or numbering its objects
    // beyond what readers take is written anew by qpdf first.
    if (writeAnew) {
        const PdfFixtures::Encryption encryption = PdfFixtures::encryptionOf(source);
        // Its metadata would have to be encrypted with a key only the
        // password gives.
        if (encryption == PdfFixtures::Encryption::UserPassword)
            throw std::runtime_error("the PDF cannot be packed, as it opens only with a password: " +
                                     pdfPath.toStdString() + " (qpdf --decrypt can write it without)");
        const QString plain = staging.filePath(QStringLiteral("plain.pdf"));
        if (encryption == PdfFixtures::Encryption::Unknown || !PdfFixtures::withXrefTable(source, plain))
            throw std::runtime_error("the PDF cannot be packed, as " + error.toStdString() +
                                     ", and qpdf cannot write it anew: " + pdfPath.toStdString());
        // The second try may fail as well; it then replaces error and falls through to the shared
        // test for an empty result.
        pdf = PdfFixtures::withInfoEntry(PdfFixtures::readBytes(plain), "KAVLOInfo", asciiXml(xml), &error);
        encrypted = encryption == PdfFixtures::Encryption::NoUserPassword;
    }
    // A table that cannot be read leaves no number known to be free: the
    // metadata could only be written over an object of the book.
    if (pdf.isEmpty())
        throw std::runtime_error("the PDF cannot be packed, as " + error.toStdString() + ": " +
                                 pdfPath.toStdString() + (writeAnew ? "" : " (qpdf can write it anew)"));
    const QString clear = staging.filePath(QStringLiteral("clear.pdf"));
    // For an encrypted book the unencrypted result goes to a file of its own and the next step
    // makes "packed" from it. Otherwise it is written to "packed" directly, so the member list
    // below is the same in both cases.
    if (!PdfFixtures::writeBytes(encrypted ? clear : packed, pdf))
        throw std::runtime_error("no temporary copy of the PDF can be written");
    // Encrypted again as it was: its owner password and permissions stay.
    if (encrypted && !PdfFixtures::withEncryptionOf(clear, source, packed))
        throw std::runtime_error("qpdf cannot encrypt the packed PDF as it was: " + pdfPath.toStdString());

    QVector<QPair<QString, QString>> members{{metadata.id + QStringLiteral(".pdf"), packed}};
    if (!coverPath.isEmpty())
        members.append({metadata.series + QStringLiteral(".jpg"), coverPath});
    if (!Library::BookPackage::write(packagePath, QString::fromUtf8(xml), members, sign, &error))
        throw std::runtime_error(error.toStdString());
}

Signer signerFromPemFile(const QString& privateKeyPath)
{
    // QCA stays initialised for as long as the signer lives.
    auto qca = std::make_shared<QCA::Initializer>();
    // Starts as an error, so the key counts as read only if the call reports success.
    QCA::ConvertResult result = QCA::ErrorDecode;
    QCA::PrivateKey key = QCA::PrivateKey::fromPEMFile(privateKeyPath, QCA::SecureArray(), &result);
    if (result != QCA::ConvertGood || key.isNull() || !key.canSign())
        throw std::runtime_error("the private key cannot be read: " + privateKeyPath.toStdString());
    // The closure owns the key and a share of the QCA initialiser, so copies of the signer keep
    // QCA running. It is mutable because signing is not a const operation on the key.
    return [qca, key](const QByteArray& bytes) mutable { return key.signMessage(bytes, QCA::EMSA3_SHA1); };
}

} // namespace Vesk::Tools
