#pragma once

// A library made by code: volumes on disk come from book packages that the
// builder writes and a key made by the test signs; volumes known by their
// metadata alone are recorded without their books.

#include "cipher/AbstractFactoryCrypto.h"
#include "core/library/LibraryService.h"
#include "core/settings/Settings.h"
#include "document/odb/DocumentFactory.h"
#include "tools/bookbuilder/BookBuilder.h"
#include "tools/bookbuilder/BookMetadata.h"
#include "tools/bookbuilder/BookPackageWriter.h"

#include <QtCrypto>
#include <QTemporaryDir>

namespace Fixture {

using Vesk::Tools::BookMetadata;

inline BookMetadata volume(const QString& series, int serialNo, int serialCount, const QString& title,
                           const QString& format = QStringLiteral("mbk"))
{
    BookMetadata m;
    m.series = series;
    m.id = QStringLiteral("%1_%2").arg(series).arg(serialNo, 3, 10, QLatin1Char('0'));
    m.serialNo = serialNo;
    m.serialCount = serialCount;
    m.title = title;
    m.format = format;
    return m;
}

// The metadata on one line, with what the builder does not write: an
// English title and the series' links to related series.
inline QString metadataXml(const BookMetadata& m, const QString& englishTitle = {},
                           const QString& groupLinks = {})
{
    QString xml = QString::fromUtf8(Vesk::Tools::bookMetadataXml(m));
    if (!englishTitle.isEmpty())
        xml.replace(
            QStringLiteral("</title>"),
            QStringLiteral("</title><title lang=\"en\">%1</title>").arg(englishTitle.toHtmlEscaped()));
    if (!groupLinks.isEmpty())
        xml.replace(QStringLiteral("</series>"),
                    QStringLiteral("<group-links>%1</group-links></series>").arg(groupLinks));
    xml.replace(QLatin1Char('\n'), QString());
    return xml;
}

class BookLibrary
{
public:
    BookLibrary()
    {
        Vesk::Settings::setPackagePublicKey(m_key.toPublicKey().toDER());
        Vesk::Document::ODB::DocumentFactory::instance()->setIdToDocumentMapFunc(
            [](const QString& id) { return Vesk::Settings::getDocumentFilePath(id); });
    }

    bool ready() const { return LoadQCAInstance() && !m_key.isNull(); }

    // Builds the book from the builder's statements after its metadata,
    // packages it and imports it.
    bool import(const BookMetadata& m, const QString& body, const QString& englishTitle = {},
                const QString& groupLinks = {})
    {
        const QString db = m_dir.filePath(m.id + QStringLiteral(".db"));
        Vesk::Tools::buildBook(
            QStringLiteral("extra info : %1\n").arg(metadataXml(m, englishTitle, groupLinks)) + body, db);
        const QString package = m_dir.filePath(m.id + QStringLiteral(".mbk"));
        QCA::PrivateKey key = m_key;
        Vesk::Tools::writeBookPackage(db, QString(), {}, package, [key](const QByteArray& bytes) mutable {
            return key.signMessage(bytes, QCA::EMSA3_SHA1);
        });
        return Vesk::Library::LibraryService::getInstance()->importPackage(package).ok;
    }

    // Packages a PDF as the volume's PDF book and imports it.
    bool importPdf(const BookMetadata& m, const QString& pdfPath)
    {
        const QString package = m_dir.filePath(m.id + QStringLiteral(".pbk"));
        QCA::PrivateKey key = m_key;
        Vesk::Tools::writePdfBookPackage(
            pdfPath, m, QString(), package,
            [key](const QByteArray& bytes) mutable { return key.signMessage(bytes, QCA::EMSA3_SHA1); });
        return Vesk::Library::LibraryService::getInstance()->importPackage(package).ok;
    }

    // Records a volume that is not downloaded.
    bool describe(const BookMetadata& m, const QString& groupLinks = {})
    {
        return Vesk::Library::LibraryService::getInstance()->importBookInfo(
                   {metadataXml(m, {}, groupLinks)}) == 1;
    }

private:
    QCA::Initializer m_qca;
    QCA::PrivateKey m_key = QCA::KeyGenerator().createRSA(1024);
    QTemporaryDir m_dir;
};

} // namespace Fixture
