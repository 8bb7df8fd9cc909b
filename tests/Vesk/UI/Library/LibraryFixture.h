/*
 * Builds signed book packages in a temporary folder and imports them into the library service, so
 * that tests need no ready-made books. A volume's metadata is the starting point: it is either
 * turned into XML for a metadata-only import, or combined with a generated book database and a
 * painted cover into a package. Packages are signed with an RSA key made for each fixture object,
 * whose public half goes to the settings before the first import. The fixture must outlive the use
 * of the paths it returns, because its folder is removed with it.
 */
#pragma once

// A library made by code: volumes on disk come from book packages the
// builder writes and signs, volumes known by their metadata alone from the
// builder's metadata.

#include "cipher/AbstractFactoryCrypto.h"
#include "core/library/LibraryService.h"
#include "core/settings/Settings.h"
#include "document/odb/DocumentFactory.h"
#include "tools/bookbuilder/BookBuilder.h"
#include "tools/bookbuilder/BookMetadata.h"
#include "tools/bookbuilder/BookPackageWriter.h"

#include <QImage>
#include <QPainter>
#include <QtCrypto>
#include <QTemporaryDir>

namespace Fixture {

using Vesk::Tools::BookCreator;
using Vesk::Tools::BookMetadata;

inline BookMetadata volume(const QString& series, int serialNo, int serialCount, const QString& title,
                           const QString& author, const QStringList& languages = {QStringLiteral("fa")})
{
    BookMetadata m;
    m.series = series;
    // The serial number is padded to three digits: series "00003" with serial number 2 gives
    // "00003_002".
    m.id = QStringLiteral("%1_%2").arg(series).arg(serialNo, 3, 10, QLatin1Char('0'));
    m.serialNo = serialNo;
    m.serialCount = serialCount;
    m.title = title;
    m.languages = languages;
    m.publishYear = QStringLiteral("1390");
    m.publishPlace = QStringLiteral("قم");
    m.publisher = QStringLiteral("نشر نمونه");
    // An empty author leaves the list of creators empty instead of adding one without a name.
    if (!author.isEmpty())
        m.creators = {BookCreator{QStringLiteral("1"), author, QStringLiteral("مؤلف"),
                                  QStringLiteral("Author"), QStringLiteral("8"), QString(), true}};
    return m;
}

inline QString metadataXml(const BookMetadata& m)
{
    return QString::fromUtf8(Vesk::Tools::bookMetadataXml(m));
}

class Library
{
public:
    Library()
    {
        Vesk::Settings::setPackagePublicKey(m_key.toPublicKey().toDER());
        // Lets the document factory find an imported book by its id, at the path the settings give
        // for it.
        Vesk::Document::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
            [](const QString& id) { return Vesk::Settings::getDocumentFilePath(id); });
    }

    // The key is null if no crypto provider could generate it, and then nothing can be signed;
    // test this before writing packages.
    bool ready() const { return LoadQCAInstance() && !m_key.isNull(); }

    // Writes a package of a small book with this metadata and a cover of
    // this colour, and imports it. `body` (builder source) replaces the one
    // item the book has otherwise.
    bool importBook(const BookMetadata& m, const QColor& coverColour, const QString& body = {})
    {
        return Vesk::Library::LibraryService::getInstance()
            ->importPackage(writePackage(m, coverColour, body))
            .ok;
    }

    // The package importBook imports, written only.
    QString writePackage(const BookMetadata& m, const QColor& coverColour, const QString& body = {})
    {
        const QString db = m_dir.filePath(m.id + QStringLiteral(".db"));
        QString xml = metadataXml(m);
        // The builder source is read by lines, so the XML has to fit on the one "extra info" line.
        xml.replace(QLatin1Char('\n'), QString());
        // Only the default text has its %1 marks filled, both with the title; a given `body` is
        // appended as it stands. The default section is "Volume 1" whatever the serial number is.
        Vesk::Tools::buildBook(QStringLiteral("extra info : %1\n").arg(xml) +
                                   (body.isEmpty() ? QStringLiteral("story 1 MainText\n"
                                                                    "section 1 Volume 1 : %1\n"
                                                                    "item 1 story=1 section=1 : %1\n")
                                                         .arg(m.title)
                                                   : body),
                               db);
        QImage cover(200, 280, QImage::Format_RGB32);
        cover.fill(coverColour);
        QPainter p(&cover);
        p.fillRect(QRect(20, 20, 160, 6), Qt::white);
        p.fillRect(QRect(20, 250, 160, 6), Qt::white);
        // Painting has to be finished before the image is saved.
        p.end();
        // Named by series, unlike the database and the package: volumes "00003_001" and
        // "00003_002" both write "00003.jpg", the later replacing the earlier.
        const QString coverPath = m_dir.filePath(m.series + QStringLiteral(".jpg"));
        cover.save(coverPath, "JPEG");
        const QString package = m_dir.filePath(m.id + QStringLiteral(".mbk"));
        // signMessage changes the key object it is called on, so the mutable lambda signs with its
        // own copy.
        QCA::PrivateKey key = m_key;
        Vesk::Tools::writeBookPackage(db, coverPath, {}, package, [key](const QByteArray& bytes) mutable {
            return key.signMessage(bytes, QCA::EMSA3_SHA1);
        });
        return package;
    }

    // A PDF-book package of the PDF at `pdfPath`.
    QString writePdfPackage(const BookMetadata& m, const QString& pdfPath)
    {
        // The suffix differs from writePackage's, so both kinds of package can exist for one
        // volume.
        const QString package = m_dir.filePath(m.id + QStringLiteral(".pbk"));
        QCA::PrivateKey key = m_key;
        Vesk::Tools::writePdfBookPackage(
            pdfPath, m, QString(), package,
            [key](const QByteArray& bytes) mutable { return key.signMessage(bytes, QCA::EMSA3_SHA1); });
        return package;
    }

private:
    // Must stay the first member: QCA has to be initialised before the key below is generated and
    // shut down only after the key is gone.
    QCA::Initializer m_qca;
    QCA::PrivateKey m_key = QCA::KeyGenerator().createRSA(1024);
    QTemporaryDir m_dir;
};

} // namespace Fixture
