/*
 * Checks what the library service answers about series, their volumes and their relations when it
 * knows the books by metadata XML alone. initTestCase imports three descriptions into the shared
 * service instance, and the later slots only read what it left there, so they depend on it having
 * run. The describe and link helpers write that XML, and the links cover a related series that is
 * imported, one that is not, and none.
 */
#include "core/library/LibraryService.h"
#include "tests/support/TestSupport.h"
#include "tools/bookbuilder/BookMetadata.h"

using Vesk::Library::LibraryService;
using Vesk::Library::RelationData;
using Vesk::Tools::BookMetadata;

namespace {

// The metadata of a volume known without its book, with the series' links.
QString describe(const QString& series, int serialNo, const QString& title, const QString& links = {})
{
    BookMetadata m;
    m.series = series;
    // The number is padded to three digits: series 00010 and number 2 give the id 00010_002.
    m.id = QStringLiteral("%1_%2").arg(series).arg(serialNo, 3, 10, QLatin1Char('0'));
    m.serialNo = serialNo;
    m.serialCount = 2;
    m.title = title;
    QString xml = QString::fromUtf8(Vesk::Tools::bookMetadataXml(m));
    // The links are spliced in as text right before the closing series tag; without links the XML
    // stays as the builder wrote it.
    if (!links.isEmpty())
        xml.replace(QStringLiteral("</series>"),
                    QStringLiteral("<group-links>%1</group-links></series>").arg(links));
    return xml;
}

// All four values go in with one arg call, so a percent sign in a value is not taken for a
// placeholder. An empty series still writes the linked-localId attribute, with nothing in it.
QString link(const QString& group, const QString& name, const QString& type, const QString& series)
{
    return QStringLiteral(
               "<group-link guid-group=\"%1\" link-name=\"%2\" link-type=\"%3\" linked-localId=\"%4\"/>")
        .arg(group, name, type, series);
}

} // namespace

class LibrarySeriesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString commentary = QStringLiteral("شرح");
        const QString translation = QStringLiteral("ترجمه");
        // Volume 2 is handed over before volume 1, so the order checked in volumesAndTitles cannot
        // be that of the import. Links A and B share group g1 and one type, B names the series
        // 00030 that is not imported, and D names none.
        QCOMPARE(LibraryService::getInstance()->importBookInfo(
                     {describe(QStringLiteral("00010"), 2, QStringLiteral("متن")),
                      describe(QStringLiteral("00010"), 1, QStringLiteral("متن")),
                      describe(QStringLiteral("00020"), 1, QStringLiteral("شرح متن"),
                               link(QStringLiteral("g1"), QStringLiteral("A"), commentary,
                                    QStringLiteral("00010")) +
                                   link(QStringLiteral("g1"), QStringLiteral("B"), commentary,
                                        QStringLiteral("00030")) +
                                   link(QStringLiteral("g2"), QStringLiteral("C"), translation,
                                        QStringLiteral("00010")) +
                                   link(QStringLiteral("g3"), QStringLiteral("D"), translation, QString()))}),
                 3);
    }

    // Series of the library that another one links to; a link to a series
    // the library lacks is none.
    void relatedBooks()
    {
        // Links A and C both lead to 00010, yet it is listed once.
        QCOMPARE(LibraryService::getInstance()->getRelatedBookIds(), QStringList{QStringLiteral("00010")});
    }

    void volumesAndTitles()
    {
        auto* library = LibraryService::getInstance();
        const auto volumes = library->getDocumentsBySeries(QStringLiteral("00010"));
        QCOMPARE(volumes.size(), 2);
        // The volume with serial number 1 comes first although it was imported second.
        QCOMPARE(volumes.at(0)->getSerialNo(), 1);
        QCOMPARE(volumes.at(1)->getSeries(), QStringLiteral("00010"));
        // Known by their metadata only: nothing is downloaded.
        QVERIFY(!library->getFirstDownloadedDocument(QStringLiteral("00010")));
        // An unknown series gives a null document, the same answer as a known series with nothing
        // on disk.
        QVERIFY(!library->getFirstDownloadedDocument(QStringLiteral("99999")));
        QCOMPARE(library->getSeriesTitleInProject(QStringLiteral("00010")), QStringLiteral("متن"));
        QCOMPARE(library->getSeriesTitleInProject(QStringLiteral("99999")), QString());
    }

    // Relations come from the links of a series' metadata; a link without
    // a related series is none.
    void relations()
    {
        auto* library = LibraryService::getInstance();
        QVERIFY(library->hasDocumentRelation(QStringLiteral("00020")));
        // A relation counts only for the series whose metadata holds the link: 00010 is the target
        // of two links and has no relation of its own.
        QVERIFY(!library->hasDocumentRelation(QStringLiteral("00010")));
        QVERIFY(!library->hasDocumentRelation(QStringLiteral("99999")));
        QCOMPARE(library->getRelationSeriesId(QStringLiteral("00020"), QStringLiteral("C")),
                 QStringLiteral("00010"));
        // D is a link of this series, but its empty target gives the same answer as a name that
        // does not exist.
        QCOMPARE(library->getRelationSeriesId(QStringLiteral("00020"), QStringLiteral("D")), QString());
        // Pasted into SQL text, the quote would end the literal and the condition would match
        // other links. The empty answer shows that the name is compared as a plain value.
        QCOMPARE(library->getRelationSeriesId(QStringLiteral("00020"), QStringLiteral("' OR 1=1 --")),
                 QString());

        const auto data = library->getDocumentRelationData(QStringLiteral("00020"));
        // The types come sorted by their letters, not in the order of the links: the translation
        // type is first here although the metadata starts with two commentary links.
        QCOMPARE(data.uniqueKeys(), (QList<QString>{QStringLiteral("ترجمه"), QStringLiteral("شرح")}));
        const auto commentaries = data.values(QStringLiteral("شرح"));
        QCOMPARE(commentaries.size(), 2);
        // A related series the library knows shows its title, another its symbol.
        QVERIFY(commentaries.contains(RelationData{QStringLiteral("g1"), QStringLiteral("A"),
                                                   QStringLiteral("00010"), QStringLiteral("متن")}));
        QVERIFY(commentaries.contains(RelationData{QStringLiteral("g1"), QStringLiteral("B"),
                                                   QStringLiteral("00030"), QStringLiteral("B")}));

        const auto names = library->getDocumentRelationTypeNames(QStringLiteral("00020"));
        // Links A and B have the same group and type, so the type is named once for g1, not once
        // for each link.
        QCOMPARE(names.values(QStringLiteral("g1")), QList<QString>{QStringLiteral("شرح")});
        QCOMPARE(names.values(QStringLiteral("g2")), QList<QString>{QStringLiteral("ترجمه")});
    }
};

VESK_TEST_MAIN(LibrarySeriesTest)
#include "tst_libraryseries.moc"
