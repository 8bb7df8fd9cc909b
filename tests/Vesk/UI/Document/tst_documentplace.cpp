#include "BookLibrary.h"

#include "Vesk/UI/Document/Document/DocumentPlace.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "tests/support/TestSupport.h"

using Vesk::UI::Document::DocumentPlace;
namespace Doc = Vesk::Document;

namespace {

// Two sections whose pages are both numbered from 1; the second section
// has no page 3.
const char* const volumeOne = R"(story 1 MainText
section 1 Chapter 1 : مقدمه
section 2 Chapter 2 : بخش یکم
item 1 story=1 section=1 : بند یکم مقدمه.
item 2 story=1 section=1 : بند دوم مقدمه.
item 3 story=1 section=2 : آغاز بخش یکم.
item 4 story=1 section=2 : بند دوم بخش یکم.
item 5 story=1 section=2 : پایان بخش یکم.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
page 3 serial=3 number=1 layout=1
page 4 serial=4 number=2 layout=1
page 5 serial=5 number=4 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
break page=3 item=3 offset=0
break page=4 item=4 offset=0
break page=5 item=5 offset=0
)";

const char* const volumeTwo = R"(story 1 MainText
section 1 Chapter 1 : بخش دوم
item 1 story=1 section=1 : آغاز جلد دوم.
item 2 story=1 section=1 : پایان جلد دوم.
pagelayout 1 1
page 1 serial=1 number=1 layout=1
page 2 serial=2 number=2 layout=1
break page=1 item=1 offset=0
break page=2 item=2 offset=0
)";

// Running text without pages.
const char* const noPages = R"(story 1 MainText
section 1 Chapter 1 : متن
item 1 story=1 section=1 : متنی بی صفحه.
)";

const QString bookTitle = QStringLiteral("کتاب نمونه");

DocumentPlace::DocumentPointer open(const QString& id)
{
    return Doc::IDocumentFactory::instance()->createReusableDocument(id);
}

// The first item of a range, by its serial number; -1 without one.
int startItem(const DocumentPlace::RangePointer& range)
{
    return range && range->getStartItem() ? range->getStartItem()->getSerialNo() : -1;
}

} // namespace

class DocumentPlaceTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<Fixture::BookLibrary> m_library;

    DocumentPlace placeIn(const QString& id)
    {
        DocumentPlace place;
        place.setDocument(open(id));
        return place;
    }

private slots:
    void initTestCase()
    {
        m_library = std::make_unique<Fixture::BookLibrary>();
        QVERIFY(m_library->ready());
        using Fixture::volume;
        const QString english = QStringLiteral("The Sample Book");
        QVERIFY(m_library->import(volume("00100", 1, 3, bookTitle), volumeOne, english));
        QVERIFY(m_library->import(volume("00100", 2, 3, bookTitle), volumeTwo, english));
        QVERIFY(m_library->describe(volume("00100", 3, 3, bookTitle)));
        QVERIFY(m_library->import(volume("00200", 1, 1, QStringLiteral("کتاب بی صفحه")), noPages));
    }

    // An empty place answers every question with nothing.
    void withoutBook()
    {
        DocumentPlace place;
        QVERIFY(!place.readVolumes());
        QVERIFY(!place.chooseSection(0));
        QVERIFY(!place.pageToEnter());
        QVERIFY(!place.follow(nullptr));
        QCOMPARE(place.tabId(), QString());
        QCOMPARE(place.sectionTitles(), QStringList());
        QCOMPARE(place.volumeId(0), QString());
        place.clear();
        QCOMPARE(place.format(), int(Doc::DocumentFormat::Mbk));
        QVERIFY(place.showsText() && !place.showsPdf());
    }

    // The series' downloaded volumes in order, the one shown among them;
    // a volume known only by its metadata is not listed.
    void volumes()
    {
        DocumentPlace place = placeIn(QStringLiteral("00100_002"));
        const auto volumes = place.readVolumes();
        QVERIFY(volumes);
        QCOMPARE(volumes->list.size(), 2);
        QCOMPARE(volumes->list.at(1).id, QStringLiteral("00100_002"));
        QCOMPARE(volumes->list.at(1).serialNo, 2);
        QCOMPARE(volumes->shown, 1);
        QCOMPARE(place.volumeIds(), (QStringList{"00100_001", "00100_002"}));
        QCOMPARE(place.followVolume(), 1);
        QCOMPARE(place.volumeIndex(), 1);
        QCOMPARE(place.volumeId(0), QStringLiteral("00100_001"));
        QCOMPARE(place.volumeId(2), QString());
        QCOMPARE(place.volumeId(-1), QString());

        QCOMPARE(place.tabId(), QStringLiteral("00100"));
        QCOMPARE(place.title(QLocale::Persian), bookTitle);
        QCOMPARE(place.title(QLocale::English), QStringLiteral("The Sample Book"));
        QCOMPARE(place.otherFormat(), Doc::DocumentFormat::Pbk);
    }

    void sections()
    {
        DocumentPlace place = placeIn(QStringLiteral("00100_001"));
        QCOMPARE(place.sectionTitles(), (QStringList{"مقدمه", "بخش یکم"}));
        QVERIFY(!place.chooseSection(2));
        QVERIFY(!place.chooseSection(-1));
        QCOMPARE(place.sectionIndex(), 0);
        QCOMPARE(place.sectionTitle(), QString());
        const auto second = place.chooseSection(1);
        QVERIFY(second);
        QCOMPARE(startItem(second->range), 3);
        QCOMPARE(second->lastPage.value_or(-1), 4);
        QCOMPARE(place.sectionIndex(), 1);
        QCOMPARE(place.sectionTitle(), QStringLiteral("بخش یکم"));
    }

    // A typed number leads to the page of that number in the chosen
    // section; outside the section to its nearer end; a number the section
    // skips to nothing.
    void pageToEnter_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("serial"); // -1: no page
        QTest::newRow("in the section") << 1 << "2" << 4;
        QTest::newRow("beyond its last page") << 1 << "9" << 5;
        QTest::newRow("before its first page") << 1 << "0" << 3;
        QTest::newRow("a number it skips") << 1 << "3" << -1;
        QTest::newRow("the same number, first section") << 0 << "2" << 2;
        QTest::newRow("no number") << 1 << "" << -1;
    }

    void pageToEnter()
    {
        QFETCH(int, section);
        QFETCH(QString, typed);
        QFETCH(int, serial);
        DocumentPlace place = placeIn(QStringLiteral("00100_001"));
        QVERIFY(place.chooseSection(section));
        place.setPageText(typed);
        const auto page = place.pageToEnter();
        QCOMPARE(page ? page->getSerialNo() : -1, serial);
        if (!page)
            return;
        // Entering it makes its number the place and gives the view its text.
        const auto range = place.enterPage(page);
        QCOMPARE(place.pageText(), page->getNumber());
        QCOMPARE(startItem(range), serial);
        QCOMPARE(place.pageShown()->getSerialNo(), serial);
    }

    // The place the view reports: the page's number, and the section of its
    // first item with that section's index.
    void follow()
    {
        DocumentPlace place = placeIn(QStringLiteral("00100_001"));
        const auto document = place.document();
        const auto shown = document->getPageByNo(QStringLiteral("بخش یکم"), QStringLiteral("2"));
        QVERIFY(shown);
        QVERIFY(place.follow(shown->getRange(document->getMainStory())));
        QCOMPARE(place.pageText(), QStringLiteral("2"));
        QCOMPARE(place.sectionTitle(), QStringLiteral("بخش یکم"));
        QCOMPARE(place.sectionIndex(), 1);

        // Text without pages reports no page: the place stays.
        DocumentPlace running = placeIn(QStringLiteral("00200_001"));
        running.setPageText(QStringLiteral("7"));
        QVERIFY(!running.follow(running.document()->getMainContext()));
        QCOMPARE(running.pageText(), QStringLiteral("7"));
        QVERIFY(!running.enterPage(nullptr));
    }

    // A book shown without a page starts at its first page; a page it has
    // stays.
    void firstPage()
    {
        DocumentPlace place = placeIn(QStringLiteral("00100_002"));
        place.startAtFirstPage();
        QCOMPARE(place.pageText(), QStringLiteral("1"));
        place.setPageText(QStringLiteral("2"));
        place.startAtFirstPage();
        QCOMPARE(place.pageText(), QStringLiteral("2"));
    }

    // The view is asked near its top, or for its first visible paragraph
    // while the text is not laid out in pages.
    void referencePoint()
    {
        DocumentPlace place;
        QCOMPARE(place.referencePoint(QSize(301, 201)), QPoint(150, 20));
        place.setItemUnit(Doc::ItemUnit::Parag);
        QCOMPARE(place.referencePoint(QSize(301, 201)), QPoint(-2, -2));
    }
};

VESK_TEST_MAIN(DocumentPlaceTest)
#include "tst_documentplace.moc"
