/*
 * Checks how a stored book is turned into search index items, by page and by item. Book
 * descriptions written as text are built into database files in a temporary directory and opened
 * through the document factory, and each test asks the resulting document for a reader. A reader
 * is first filled with readAll or readOne and then drained with next, while count gives the size
 * of the result. Two documents are built once and shared by the tests. The booklet test also
 * changes the global library service and settings, and puts them back before it checks anything.
 */
#include "BookFixtures.h"

#include "core/document/IDocument.h"
#include "core/document/IStory.h"
#include "core/document/ItemReader.h"
#include "core/library/Booklet.h"
#include "core/library/LibraryService.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/SearchIndex.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Vesk;
using namespace Vesk::Document;
using Vesk::Document::SearchIndex::IItem;

namespace {

// Items of the main text before the first page break, an item without a
// break inside a page, an item cut by three breaks, and a footnote.
QString cutBook()
{
    // Break offsets count letters and skip the space, as the expected pages show. In item 5,
    // "aaaa" ends at 4, "bbbb" at 8 and "cccc" at 12, so offset 14 falls two letters into "dddd".
    // The item therefore splits into aaaa, bbbb, ccccdd and dd. Changing any text here means
    // recounting these offsets.
    return QStringLiteral("info id=00004_001 series=00004 : برش\n"
                          "story 1 MainText : MainText\n"
                          "story 2 Footnote : Footnote\n"
                          "section 1 Part 1 : بخش\n"
                          "item 1 story=1 section=1 : lead one\n"
                          "item 2 story=1 section=1 : lead two\n"
                          "item 3 story=1 section=1 : <heading level=\"1\">Head</heading> first page\n"
                          "item 4 story=1 section=1 : no break here\n"
                          "item 5 story=1 section=1 : aaaa bbbb<heading level=\"2\">cccc</heading>dddd\n"
                          "item 6 story=2 section=1 no=1 : note text\n"
                          "page 1\npage 2\npage 3\npage 4\n"
                          "break page=1 item=3 offset=0\n"
                          "break page=2 item=5 offset=4\n"
                          "break page=3 item=5 offset=8\n"
                          "break page=4 item=5 offset=14\n"
                          "break page=1 item=6 offset=0\n");
}

// A cut between "aaaa" and "bbbb" leaves the space on one side of the break. Trimming keeps the
// tests from depending on which page receives it.
QStringList trimmed(const QStringList& texts)
{
    QStringList out;
    for (const QString& t : texts)
        out << t.trimmed();
    return out;
}

// Fills the reader and then drains it, so the reader has nothing left to hand out afterwards. The
// loop relies on next returning a null pointer at the end.
QVector<std::shared_ptr<IItem>> readAll(SearchIndex::IItemReader& reader)
{
    reader.readAll();
    QVector<std::shared_ptr<IItem>> items;
    while (auto item = reader.next())
        items << item;
    return items;
}

// Gives the same two booklets for every document. The last two numbers act as first and last page
// position, counted from 0 and both included: B1 covers positions 0 and 1, B2 covers position 2
// alone.
class BookletLibrary : public Library::LibraryService
{
public:
    QVector<std::shared_ptr<Library::Booklet>> getBookletsOfDocument(const QString&) const override
    {
        // Out of order on purpose: the reader sorts them.
        return {std::make_shared<Library::Booklet>("B2", "S2", 2, 2),
                std::make_shared<Library::Booklet>("B1", "S1", 0, 1)};
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. Each test makes its own reader,
// because a reader carries its result and its place in it from call to call.
class TestItemReader : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after the temporary directory, so these references are dropped before the directory
    // is removed; members are destroyed in reverse order.
    std::shared_ptr<IDocument> m_formats;
    std::shared_ptr<IDocument> m_cut;

private slots:
    void initTestCase()
    {
        // Qt Test calls initTestCase once before the first test, so both documents exist for all
        // of them.
        m_formats = ODB::DocumentFactory::instance()->createDocument(
            Fixtures::build(m_dir.path(), "formats.db", Fixtures::formatsBook()), DocumentFormat::Mbk);
        m_cut = ODB::DocumentFactory::instance()->createDocument(
            Fixtures::build(m_dir.path(), "cut.db", cutBook()), DocumentFormat::Mbk);
    }

    void readersByUnit()
    {
        auto page = m_formats->getSearchIndexItemReader(ItemUnit::Page);
        // The cast gives null unless the object really is of that class, so this checks which
        // implementation was chosen for the unit.
        QVERIFY(std::dynamic_pointer_cast<ODB::SearchIndex::PageItemReader>(page));
        QCOMPARE(page->itemUnit(), ItemUnit::Page);
        auto parag = m_formats->getSearchIndexItemReader(ItemUnit::Parag);
        QVERIFY(std::dynamic_pointer_cast<SearchIndex::SimpleItemReader>(parag));
        QCOMPARE(parag->itemUnit(), ItemUnit::Parag);
    }

    // One item per page and story, in item order, with the kinds of text
    // each page holds.
    void pagesOfEveryKind()
    {
        auto reader = m_formats->getSearchIndexItemReader(ItemUnit::Page);
        const auto items = readAll(*reader);
        QCOMPARE(reader->count(), 5);
        QCOMPARE(items.size(), 5);
        // A drained reader keeps returning null, and count still says 5: it is the number of items
        // found, not the number left.
        QVERIFY(!reader->next());
        QCOMPARE(reader->count(), 5);

        QVector<int> positions;
        for (const auto& item : items)
            positions << item->getSerialNo();
        // Numbers are page positions within the book and start over with each story: 0, 1, 2 for
        // the main text, then 0 for the footnote page and 2 for the endnote page.
        QCOMPARE(positions, (QVector<int>{0, 1, 2, 0, 2}));

        const auto& first = *items.at(0);
        QCOMPARE(first.getStoryType(), StoryType::MainText);
        QCOMPARE(first.getTitles(), QStringList{"آغاز"});
        QCOMPARE(first.getTocTitle(), QString("آغاز"));
        QCOMPARE(first.getAyat(), QStringList{"الله لا اله الا هو"});
        QCOMPARE(first.getHadithes(), QStringList{"حدیث نبوی"});
        QCOMPARE(first.getTexts().size(), 2);
        QVERIFY(!first.isPreface());
        QVERIFY(first.getAddressTitle().contains(QString("قالب‌ها")));
        // The serial number counts from 0 but the address title shows the page from 1, so position
        // 0 ends in "1".
        QVERIFY(first.getAddressTitle().endsWith(QString("1")));

        QCOMPARE(items.at(1)->getPoems().size(), 1);
        QVERIFY(items.at(1)->getPoems().first().startsWith(QString("مصراع یک")));
        QCOMPARE(items.at(1)->getTocTitle(), QString("آغاز"));
        QVERIFY(items.at(2)->isPreface());
        QVERIFY(!items.at(1)->isPreface());

        QCOMPARE(items.at(3)->getStoryType(), StoryType::Footnote);
        QCOMPARE(items.at(3)->getTexts(), QStringList{"متن پانوشت"});
        QCOMPARE(items.at(4)->getStoryType(), StoryType::Endnote);
        for (const auto& item : items) {
            QVERIFY(item->getExtraDocumentId().isEmpty());
            QVERIFY(item->getExtraDocumentType().empty());
        }
    }

    // Pages cut inside items; items before the first break are left out
    // with a warning each.
    void pagesCutFromItems()
    {
        // The log is a file that outlives a single read, so it is removed first; otherwise lines
        // from an earlier run could satisfy the checks below.
        QFile::remove(Settings::getUserDataPath() + QStringLiteral("import.log"));
        auto reader = m_cut->getSearchIndexItemReader(ItemUnit::Page);
        const auto items = readAll(*reader);
        // Four main text pages plus one footnote page.
        QCOMPARE(items.size(), 5);
        // Each item adds its own entry to the page: all of item 3 with heading and body joined,
        // all of item 4, and item 5 up to its first break.
        QCOMPARE(trimmed(items.at(0)->getTexts()), (QStringList{"Head first page", "no break here", "aaaa"}));
        QCOMPARE(items.at(0)->getTocTitle(), QString("Head"));
        QCOMPARE(trimmed(items.at(1)->getTexts()), QStringList{"bbbb"});
        QCOMPARE(items.at(1)->getSerialNo(), 1);
        // A page that starts with a heading takes it as its title; the
        // next page, starting with body text, keeps it.
        // A page that starts right after the last letter of the one before
        // loses none of its own.
        QCOMPARE(trimmed(items.at(2)->getTexts()), QStringList{"ccccdd"});
        QCOMPARE(items.at(2)->getTitles(), QStringList{"cccc"});
        QCOMPARE(items.at(2)->getTocTitle(), QString("cccc"));
        QCOMPARE(trimmed(items.at(3)->getTexts()), QStringList{"dd"});
        QCOMPARE(items.at(3)->getTocTitle(), QString("cccc"));
        // The footnote page starts its item afresh and has its page's title.
        QCOMPARE(items.at(4)->getStoryType(), StoryType::Footnote);
        QCOMPARE(items.at(4)->getTexts(), QStringList{"note text"});
        // The main text ended under "cccc", yet this footnote is on the first page, so the title
        // is looked up by page and not carried over from the last item read.
        QCOMPARE(items.at(4)->getTocTitle(), QString("Head"));

        QFile log(Settings::getUserDataPath() + QStringLiteral("import.log"));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY(text.contains("Warning: DocItem 1 of Document 00004_001 is not in any page!"));
        QVERIFY(text.contains("Warning: DocItem 2 of Document 00004_001 is not in any page!"));
        // The space after the number keeps the match to item 3 itself; its break is at offset 0,
        // so it lies wholly inside page 1.
        QVERIFY(!text.contains("DocItem 3 "));
    }

    void onePage()
    {
        auto reader = m_cut->getSearchIndexItemReader(ItemUnit::Page);
        // The argument is a position counted from 0, so 1 means the second page, which holds only
        // "bbbb".
        reader->readOne(1, m_cut->getMainStory());
        QCOMPARE(reader->count(), 1);
        auto item = reader->next();
        QVERIFY(item);
        QCOMPARE(item->getSerialNo(), 1);
        QCOMPARE(trimmed(item->getTexts()), QStringList{"bbbb"});
        QVERIFY(item->getAddressTitle().endsWith("2"));
        QVERIFY(!reader->next());
        // No text of that story on the page, and no such page.
        reader->readOne(1, m_cut->getStory(StoryType::Footnote, QString()));
        // Going from 1 to 0 on the same reader shows that readOne replaces the earlier result
        // instead of adding to it.
        QCOMPARE(reader->count(), 0);
        QVERIFY(!reader->next());
        // The book has four pages, so 99 is past the end and gives an empty result.
        reader->readOne(99, m_cut->getMainStory());
        QCOMPARE(reader->count(), 0);
    }

    // The booklet search only moves forward within one read.
    void booklets()
    {
        auto library = std::make_shared<BookletLibrary>();
        Library::LibraryService::setInstance(library);
        AppConfig::instance()->setConfig(Feature::Booklets, true);
        auto reader = m_formats->getSearchIndexItemReader(ItemUnit::Page);
        const auto items = readAll(*reader);
        // Restored before the first check, because a failing QCOMPARE leaves the slot at once and
        // would let the booklet setting and library reach later tests.
        AppConfig::instance()->setConfig(Feature::Booklets, false);
        Library::LibraryService::setInstance(nullptr);
        QCOMPARE(items.size(), 5);
        QCOMPARE(items.at(0)->getExtraDocumentId(), QStringList{"B1"});
        QCOMPARE(items.at(0)->getExtraSeriesId(), QStringList{"S1"});
        QCOMPARE(items.at(0)->getExtraDocumentType(), std::vector<DocumentType>{DocumentType::Booklet});
        QCOMPARE(items.at(1)->getExtraDocumentId(), QStringList{"B1"});
        QCOMPARE(items.at(2)->getExtraDocumentId(), QStringList{"B2"});
        // Position 0 again (the footnotes) after the search passed it.
        QVERIFY(items.at(3)->getExtraDocumentId().isEmpty());
        // Position 2 lies ahead of where the search stood, so the endnote page finds its booklet
        // although the footnote page before it did not.
        QCOMPARE(items.at(4)->getExtraDocumentId(), QStringList{"B2"});
    }

    // Breaks past their item's end and out of order, and marks the reader
    // does not know, cost no text and repeat none.
    void hostileBreaksAndMarks()
    {
        // Built in a directory of its own, since no other test uses this book.
        QTemporaryDir dir;
        auto doc = ODB::DocumentFactory::instance()->createDocument(
            Fixtures::build(dir.path(), "hostile.db",
                            "info id=00005_001 series=00005 : بد\n"
                            "story 1 MainText : MainText\n"
                            "section 1 Part 1 : بخش\n"
                            "item 1 story=1 section=1 : <heading level=\"x\">t</heading>abc<unknown a=\"1\">d</unknown>"
                            "<format class=\"sharh\" Id=\"nope\"/>ef<lfootnote noteId=\"\">1</lfootnote>\n"
                            "item 2 story=1 section=1 : ghij\n"
                            "page 1\npage 2\npage 3\n"
                            "break page=1 item=1 offset=0\n"
                            "break page=2 item=2 offset=50\n"
                            "break page=3 item=2 offset=2\n"),
            DocumentFormat::Mbk);
        auto reader = doc->getSearchIndexItemReader(ItemUnit::Page);
        const auto items = readAll(*reader);
        // Item 2 has four letters, so offset 50 is far past its end, and the next page then breaks
        // back at 2. All three pages still give an item.
        QCOMPARE(items.size(), 3);
        QString all;
        for (const auto& item : items)
            all += item->getTexts().join(QString());
        // Joining the pages makes a lost or repeated letter visible wherever the cuts fall: "t",
        // "abc", "d", "ef" and "1" from item 1, then "ghij" from item 2. The text inside the
        // unknown mark stays.
        QCOMPARE(all, QString("tabcdef1ghij"));
        // A heading whose level is not a number still counts as a title.
        QCOMPARE(items.at(0)->getTitles(), QStringList{"t"});
    }

    // The reader of other units: one item per item of each story.
    void itemsOfEveryStory()
    {
        auto reader = m_formats->getSearchIndexItemReader(ItemUnit::Parag);
        const auto items = readAll(*reader);
        QCOMPARE(items.size(), 8);
        QCOMPARE(items.at(0)->getTitles(), QStringList{"آغاز"});
        QCOMPARE(items.at(1)->getAyat(), QStringList{"الله لا اله الا هو"});
        QCOMPARE(items.at(3)->getPoems().size(), 1);
        reader->readOne(7, m_formats->getStory(StoryType::Footnote, QString()));
        // The single read replaces the eight items of the full read.
        QCOMPARE(reader->count(), 1);
        QCOMPARE(reader->next()->getTexts(), QStringList{"متن پانوشت"});
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file:
// its generated code must be compiled here, where the class is visible.
VESK_TEST_MAIN(TestItemReader)
#include "tst_itemreader.moc"
