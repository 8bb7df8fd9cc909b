/*
 * Checks how pages, ranges and the table of contents of a book database answer queries, and that
 * reads done in bulk agree with the same reads done one by one. initTestCase opens one shared
 * book; small helpers turn plain numbers into its items, pages and ranges, and turn results back
 * into short strings that can be compared. Tests that need another shape of book build one under
 * its own file name in the same temporary directory. The shared document is closed and opened
 * again by the contents test, so models taken from it must not be kept from one test to the next.
 */
#include "BookFixtures.h"

#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/document/IStory.h"
#include "core/document/ITocNode.h"
#include "core/models/Roles.h"
#include "core/models/SqlProxyModel.h"
#include "core/models/TreeModel.h"
#include "document/odb/DocItem.h"
#include "document/odb/Document.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/Mapping.h"
#include "document/odb/MappingPages.h"
#include "document/odb/Page.h"
#include "document/odb/Range.h"
#include "document/odb/Toc.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <QThread>

using namespace Vesk;
using namespace Vesk::Document;

namespace {

// A null result means that f threw nothing, which then differs from any expected message. Only
// exceptions derived from std::exception are caught.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// A story that belongs to no database. It has just a type and a name, and serves to ask a document
// about a story it does not contain.
struct PlainStory : IStory
{
    PlainStory(StoryType type, QString name) : type(type), name(std::move(name)) {}
    StoryType getType() const override { return type; }
    QString getName() const override { return name; }
    StoryType type;
    QString name;
};

// "item:offset-item:offset", or "empty".
QString placeOf(const std::shared_ptr<IRange>& r)
{
    // A null pointer reads "none" and a null range object "empty", so a test can tell which of the
    // two it got.
    if (!r)
        return QStringLiteral("none");
    if (r->isNull())
        return QStringLiteral("empty");
    // A range of zero length still has a place and prints it twice, for example 2:4-2:4.
    return QStringLiteral("%1:%2-%3:%4")
        .arg(r->getStartItem()->getSerialNo())
        .arg(r->getStartOffset())
        .arg(r->getEndItem()->getSerialNo())
        .arg(r->getEndOffset());
}

// Page ids in these books start at 1, which leaves 0 free to mean no page.
int idOf(const std::shared_ptr<IPage>& page)
{
    return page ? std::dynamic_pointer_cast<ODB::Page>(page)->getId() : 0;
}

// "position:item:offset" for each break, in order.
QString breaksOf(const QVector<StoryPageBreak>& breaks)
{
    // Positions count from 0, so the break of page 2 at item 2, offset 4 reads "1:2:4". No breaks
    // at all give an empty string.
    QStringList out;
    for (const auto& b : breaks)
        out << QStringLiteral("%1:%2:%3").arg(b.pagePosition).arg(b.itemSerialNo).arg(b.startOffset);
    return out.join(QLatin1Char(' '));
}

} // namespace

// The shared book has eight pages. In the main text page 1 begins at 1:0 (item 1, offset 0), page
// 2 at 2:4, page 3 at 4:0, page 4 at 4:6, page 6 at 5:0 and page 7 at 7:0. Footnotes begin at 3:0
// on page 2 and at 6:0 on page 6. Pages 5 and 8 have no break. The numbers expected in the tests
// follow from these places.
class TestBookPages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<IDocument> m_doc;
    std::shared_ptr<IStory> m_main, m_notes;

    // Serial numbers run through both stories, so trying one story after the other finds an item
    // by its number alone; 3 and 6 are footnotes. Gives null when neither story has it.
    std::shared_ptr<IDocItem> item(int serial) const
    {
        for (const auto& s : {m_main, m_notes})
            if (auto i = m_doc->getItemBySerialNo(s, serial))
                return i;
        return nullptr;
    }
    // Holds for the shared book only, where the ids 1 to 8 follow the page order, so id 1 is at
    // position 0.
    std::shared_ptr<IPage> page(int id) const { return m_doc->getPageByPosition(id - 1); }
    // Starts from the range of item a and moves both ends. When setRange refuses the ends the
    // result is null, so tests that dereference it must pass two ends in order and in one story.
    std::shared_ptr<IRange> range(int a, int s, int b, int e) const
    {
        auto r = item(a)->getRange();
        return r->setRange(item(a), s, item(b), e) ? r : nullptr;
    }

private slots:
    void initTestCase()
    {
        // Fixes the default locale before the book is opened, so that nothing depending on it
        // varies with the machine.
        QLocale::setDefault(QLocale(QLocale::Persian));
        const QString path = Fixtures::build(m_dir.path(), QStringLiteral("pages.db"), Fixtures::pagesBook());
        m_doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        m_main = m_doc->getMainStory();
        m_notes = m_doc->getStory(StoryType::Footnote, QString());
    }

    void pagesAndLayouts()
    {
        // Eight pages occupy the positions 0 to 7; position 8 is the first one past the end and
        // gives null.
        QCOMPARE(m_doc->getPages().size(), 8);
        QCOMPARE(m_doc->getPageCount(), 8);
        QCOMPARE(m_doc->getPageLayouts().size(), 1);
        QCOMPARE(idOf(m_doc->getPageByPosition(0)), 1);
        QVERIFY(!m_doc->getPageByPosition(8));
        QCOMPARE(page(1)->getPosition(), 0);
        QCOMPARE(page(1)->getLayout()->getStartPageNumber(), 0);
        // Page 5 has no layout and no number of its own: the serial number reads 0 and the number
        // is a null string.
        auto bare = page(5);
        QVERIFY(!bare->getLayout());
        QCOMPARE(bare->getSerialNo(), 0);
        QVERIFY(bare->getNumber().isNull());
        QCOMPARE(page(2)->getNumber(), QStringLiteral("2"));
        QVERIFY(page(2)->getImage().isEmpty());
        // Marking has no effect on a page of a book database: the mark still reads as not set.
        page(2)->setMark(true);
        QVERIFY(!page(2)->isMarked());
    }

    void breaksAndRanges()
    {
        // Page 2 begins in both stories, so it has two breaks. The range of a break is a point of
        // zero length where the page starts.
        auto p2 = page(2);
        QCOMPARE(p2->getBreaks().size(), 2);
        QCOMPARE(placeOf(p2->getBreak(m_main)->getRange()), QStringLiteral("2:4-2:4"));
        QCOMPARE(idOf(p2->getBreak(m_notes)->getPage()), 2);
        QCOMPARE(p2->getStartItem(m_main)->getSerialNo(), 2);
        // Up to where the next page of the story begins, also at offset 0.
        QCOMPARE(placeOf(p2->getRange(m_main)), QStringLiteral("2:4-4:0"));
        // The next footnote break is the one on page 6, so the footnotes of page 2 reach up to it,
        // past pages 3 to 5, which have none.
        QCOMPARE(placeOf(p2->getRange(m_notes)), QStringLiteral("3:0-6:0"));
        // Item 4 is shared by two pages: page 3 ends at offset 6, where page 4 begins.
        QCOMPARE(placeOf(page(3)->getRange(m_main)), QStringLiteral("4:0-4:6"));
        // The last page of a story runs to the end of its last item.
        QCOMPARE(placeOf(page(6)->getRange(m_notes)), QStringLiteral("6:0-6:8"));
        QCOMPARE(placeOf(page(7)->getRange(m_main)), QStringLiteral("7:0-7:11"));
        // One range comes back for each story that breaks on the page.
        QCOMPARE(p2->getRanges().size(), 2);
        QCOMPARE(page(3)->getRanges().size(), 1);
        QVERIFY(!page(3)->getBreak(m_notes));
        QVERIFY(!page(3)->getRange(m_notes));
        // Without a story getRange answers null, whereas getBreak throws, as checked further down.
        QVERIFY(!page(3)->getRange(nullptr));

        // A page without breaks.
        QVERIFY(page(5)->getBreaks().isEmpty());
        // With no break there is no item to lead to a section, so the topmost section is null. For
        // page 7 below the section exists and only its title is null.
        QVERIFY(!page(5)->getTopmostSection());
        QVERIFY(page(5)->getRanges().isEmpty());
        // Page 4 begins in a chapter, yet the part above it is returned: the parents are followed
        // up to the top.
        QCOMPARE(page(4)->getTopmostSection()->getTitle(), QStringLiteral("بخش"));
        QVERIFY(page(7)->getTopmostSection()->getTitle().isNull());

        // Stories the page cannot know.
        const std::shared_ptr<const IStory> missing =
            std::make_shared<PlainStory>(StoryType::Header, QStringLiteral("x"));
        // A story is refused by exception when the document has none like it, and so is a null
        // story. A story the document has but the page lacks gives null instead.
        QCOMPARE(errorOf([&] { page(2)->getBreak(missing); }),
                 QStringLiteral("The document dose not include this story"));
        QCOMPARE(errorOf([&] { page(2)->next(missing); }),
                 QStringLiteral("The document dose not include this story"));
        QCOMPARE(errorOf([&] { page(2)->getBreak(nullptr); }),
                 QStringLiteral("The document dose not include this story"));
        const QString other =
            Fixtures::build(m_dir.path(), QStringLiteral("other.db"), Fixtures::pagesBook());
        // The second book has the same content, so its main story has the same type and name but
        // belongs to another document. That gives no break and does not throw.
        auto otherDoc = ODB::DocumentFactory::instance()->createDocument(other, DocumentFormat::Mbk);
        QVERIFY(!page(2)->getBreak(otherDoc->getMainStory()));
        otherDoc->close();
    }

    void stepping()
    {
        // Without a story the step goes to the neighbouring page, whether it has breaks or not.
        // Both ends of the book give null.
        QCOMPARE(idOf(page(1)->next()), 2);
        QVERIFY(!page(8)->next());
        QVERIFY(!page(1)->previous());
        QCOMPARE(idOf(page(4)->next(m_main)), 6); // page 5 has no main text
        QCOMPARE(idOf(page(6)->previous(m_main)), 4);
        // With a story, pages that do not break in it are passed over: from page 2 the next
        // footnotes are on page 6.
        QCOMPARE(idOf(page(2)->next(m_notes)), 6);
        // Page 8 does follow, but it has no main text, so there is no next page in that story.
        QVERIFY(!page(7)->next(m_main));
        QVERIFY(!page(1)->previous(m_main));
        // Boundaries inside a page's text.
        const RangeBoundary b = page(2)->getRangeBoundary(2, RangeUnit::Countable, true);
        // The main text of page 2 starts at 2:4, so two units further is offset 6 in the same
        // item. findRangeBoundary goes the other way and gives 2 again.
        QCOMPARE(b.getItem()->getSerialNo(), 2);
        QCOMPARE(b.getOffset(), 6);
        QCOMPARE(page(2)->findRangeBoundary(b, RangeUnit::Countable), 2);
        // With a default boundary as the other end, the range is a point at b.
        QCOMPARE(placeOf(b.toRange(RangeBoundary())), QStringLiteral("2:6-2:6"));
    }

    void pagesByNumber()
    {
        // The first argument is the title of a top-level section, the second the printed page
        // number.
        QCOMPARE(idOf(m_doc->getPageByNo(QStringLiteral("بخش"), QStringLiteral("1"))), 1);
        // Page 4 begins in a chapter of the part: it is found under the part,
        // not under the chapter's own title.
        QCOMPARE(idOf(m_doc->getPageByNo(QStringLiteral("بخش"), QStringLiteral("4"))), 4);
        QVERIFY(!m_doc->getPageByNo(QStringLiteral("فصل"), QStringLiteral("4")));
        // A null title matches untitled top-level sections and pages without breaks.
        QCOMPARE(idOf(m_doc->getPageByNo(QString(), QStringLiteral("7"))), 7);
        // Page numbers are compared as text, so a page numbered "x" can be found. It has no break
        // and therefore no section, which is what the null title matches.
        QCOMPARE(idOf(m_doc->getPageByNo(QString(), QStringLiteral("x"))), 8);
        QVERIFY(!m_doc->getPageByNo(QString(QLatin1String("")), QStringLiteral("7")));
        QVERIFY(!m_doc->getPageByNo(QStringLiteral("بخش"), QStringLiteral("99")));
        // Quotes and SQL words in a title are compared as plain text and find no page.
        QVERIFY(!m_doc->getPageByNo(QStringLiteral("' OR 1=1 --"), QStringLiteral("1")));
    }

    // Volume, chapter and sub-chapter, with page numbers that start again in
    // each volume: the page box names the volume and the printed number.
    void pagesByNumberInNestedSections()
    {
        const QString path = Fixtures::build(m_dir.path(), QStringLiteral("volumes.db"),
                                             QStringLiteral("info id=00003_001 series=00003 : جلدها\n"
                                                            "story 1 MainText\n"
                                                            "section 1 Volume 1 : جلد یکم\n"
                                                            "section 2 Chapter 2 parent=1 : فصل یکم\n"
                                                            "section 3 SubChapter 3 parent=2 : زیر فصل\n"
                                                            "section 4 Volume 4 : جلد دوم\n"
                                                            "section 5 Chapter 5 parent=4 : فصل دوم\n"
                                                            "item 1 story=1 section=1 : آغاز\n"
                                                            "item 2 story=1 section=3 : ژرف\n"
                                                            "item 3 story=1 section=5 : دوم\n"
                                                            "page 1 number=1\n"
                                                            "page 2 number=2\n"
                                                            "page 3 number=1\n"
                                                            "break page=1 item=1 offset=0\n"
                                                            "break page=2 item=2 offset=0\n"
                                                            "break page=3 item=3 offset=0\n"));
        // Page 2 begins in item 2, whose section 3 has parent 2, which has parent 1: only the
        // title of the first volume finds it. Page 3 carries the number 1 again, but its item lies
        // in chapter 5 under volume 4.
        auto doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        // A page of 0 means that nothing may be found, as idOf gives 0 for null.
        const struct
        {
            QString section, number;
            int page;
        } cases[] = {
            {QStringLiteral("جلد یکم"), QStringLiteral("1"), 1}, // a break in the volume itself
            {QStringLiteral("جلد یکم"), QStringLiteral("2"), 2}, // three levels down
            {QStringLiteral("جلد دوم"), QStringLiteral("1"), 3}, // the same number in another volume
            {QStringLiteral("جلد دوم"), QStringLiteral("2"), 0},
            {QStringLiteral("فصل یکم"), QStringLiteral("2"), 0}, // a chapter is no top-level section
            {QStringLiteral("زیر فصل"), QStringLiteral("2"), 0},
            {QString(), QStringLiteral("2"), 0},
        };
        // The message names the section and number of the failing case, which the comparison alone
        // would not show.
        for (const auto& c : cases)
            QVERIFY2(idOf(doc->getPageByNo(c.section, c.number)) == c.page,
                     qPrintable(c.section + QLatin1Char(' ') + c.number));
        doc->close();
    }

    void rangeQueries()
    {
        auto r = range(2, 2, 4, 3);
        QCOMPARE(r->getItems().size(), 2); // the range's own story: footnote 3 is not in it
        // Indexes count the items within the range, not serial numbers: 0 is item 2 and 1 is item
        // 4, and an index past the last gives null.
        QCOMPARE(r->getItem(0)->getSerialNo(), 2);
        QCOMPARE(r->getItem(1)->getSerialNo(), 4);
        QVERIFY(!r->getItem(2));
        QCOMPARE(range(2, 1, 2, 3)->getItems().size(), 1);
        QCOMPARE(idOf(r->getStartPage()), 1); // text lies between the start and the break
        QCOMPARE(idOf(r->getEndPage()), 3);
        // The range runs from 2:2 to 4:3. Page 2 begins at 2:4 and page 3 at 4:0, so it touches
        // pages 1, 2 and 3.
        QCOMPARE(r->getPages().size(), 3);
        QCOMPARE(idOf(range(2, 4, 2, 6)->getStartPage()), 2); // starts at the break
        // The end of a range is exclusive: with the end at 4:6, no text of page 4 is in it.
        QCOMPARE(idOf(range(4, 0, 4, 6)->getEndPage()), 3);   // ends where page 4 begins
        // No break lies before an end at 1:0, and the answer is then the last page of the book,
        // not null.
        QCOMPARE(idOf(range(1, 0, 1, 0)->getEndPage()), 8);   // before the first break
        QCOMPARE(r->getStartSection()->getTitle(), QStringLiteral("بخش"));

        // The contents entry under which a range starts.
        const QModelIndex entry = range(4, 5, 4, 7)->getStartToc(nullptr);
        // The contents entry found here refers to 4:4-4:8, and the range starts at 4:5. The nested
        // entry is given, not the chapter above it, which is reached as its parent.
        QVERIFY(entry.isValid());
        QCOMPARE(entry.data(IdRole), QVariant());
        QCOMPARE(entry.data(Qt::DisplayRole).toString(), QStringLiteral("زیر"));
        QCOMPARE(range(4, 5, 4, 7)->getTocTitle(nullptr), QStringLiteral("زیر"));
        QCOMPARE(entry.parent().data().toString(), QString::fromUtf8("فصل ۲"));
        // A footnote sits under the entry current at the end of its page's main text.
        QCOMPARE(range(6, 0, 6, 3)->getTocTitle(nullptr), QStringLiteral("پایان"));
        // A range without items has no place in the contents and gives an invalid index.
        QVERIFY(!ODB::Range().getStartToc(nullptr).isValid());
    }

    void rangeRules()
    {
        // The two ends must lie in one story.
        QCOMPARE(errorOf([&] {
                     // The constructor throws when its ends lie in different stories. setRange
                     // meets the same mismatch further down and only returns false.
                     ODB::Range(std::dynamic_pointer_cast<const ODB::DocItem>(item(2)), 0,
                                std::dynamic_pointer_cast<const ODB::DocItem>(item(3)), 0);
                 }),
                 QStringLiteral("startItem and lastItems should be in the same Story"));
        // With a start but no end the range has no story, and the start cannot be moved. Supplying
        // the end is allowed and completes the range.
        ODB::Range open(std::dynamic_pointer_cast<const ODB::DocItem>(item(2)), 0, nullptr, 0);
        QVERIFY(!open.getStory());
        QVERIFY(!open.setStartItem(item(2), 1)); // no end to compare with
        QVERIFY(open.setEndItem(item(4), 1));
        // A range without either end accepts neither one alone. Only setRange, which brings both
        // at once, can fill it, as the last lines of this test do.
        ODB::Range empty;
        QVERIFY(!empty.setStartItem(item(2), 0)); // nothing to compare with
        QVERIFY(!empty.setEndItem(item(2), 0));
        QVERIFY(!empty.isInSameStory(*range(2, 0, 2, 1)));

        // A range of zero length is empty and still valid, unlike one without items.
        auto r = range(2, 5, 2, 5);
        QVERIFY(r && r->isEmpty() && r->isValid());
        QVERIFY(!r->setRange(item(2), 5, item(2), 4)); // end before start
        QVERIFY(!r->setRange(item(4), 0, item(2), 0));
        QVERIFY(!r->setRange(item(2), 0, item(3), 0)); // another story
        QVERIFY(!r->setStartItem(item(4), 0));         // after the end
        // The four refused changes above must have left both ends as they were.
        QCOMPARE(placeOf(r), QStringLiteral("2:5-2:5"));
        QVERIFY(r->setEndItem(item(4), 2));
        QVERIFY(empty.setRange(item(2), 0, item(2), 1));
        QCOMPARE(empty.getStory()->getType(), StoryType::MainText);
    }

    void genericRangeOperations()
    {
        auto r = range(2, 2, 4, 3);
        // The footnote whose id lies between is not part of the main text.
        QCOMPARE(r->getPlainText(), QStringLiteral("دو سه چهار پنج شش\nهفت"));
        // Countable units leave out the spaces. Item 2 has 15 of them, 13 of which follow offset
        // 2, and item 4 adds the first 3; the line break between the items counts for nothing.
        QCOMPARE(r->getLength(RangeUnit::Countable), 13 + 3);
        // Countable offset 2 lies after the first word, which has two letters. Plain text also
        // counts the space behind it, which gives 3.
        QCOMPARE(r->getStartOffset(RangeUnit::PlainText), 3);
        // The cut keeps the element that surrounds the text, so the result is complete markup and
        // not bare characters.
        QCOMPARE(range(4, 6, 4, 8)->getXml().getStructuredContent(), QStringLiteral("<b>نه</b>"));
        // The argument is the inner range: the question is whether it lies in the range the method
        // is called on, not the reverse.
        QVERIFY(range(2, 0, 2, 15)->isInRange(*range(2, 3, 2, 4)));
        QVERIFY(range(2, 0, 2, 5)->hasOverlap(*range(2, 4, 4, 1)));
        // Ranges that only touch at 2:5 do not overlap, since the end is exclusive. The same
        // contact is what makes one follow the other just below.
        QVERIFY(!range(2, 0, 2, 5)->hasOverlap(*range(2, 5, 4, 1)));
        QVERIFY(range(2, 5, 2, 9)->isFollowing(*range(2, 0, 2, 5)));
        QVERIFY(range(4, 0, 4, 1)->isFollowing(*range(2, 0, 2, 15)));  // item 3 is a footnote
        QVERIFY(!range(5, 0, 5, 1)->isFollowing(*range(2, 0, 2, 15))); // item 4 lies between
        QCOMPARE(placeOf(range(2, 0, 2, 6)->getIntersectionRange(*range(2, 4, 4, 1))),
                 QStringLiteral("2:4-2:6"));
        // Ranges with no common text give null, not an empty range.
        QVERIFY(!range(2, 0, 2, 2)->getIntersectionRange(*range(2, 4, 2, 6)));
        // The result is counted from the start of the range at 2:2, so offset 4 is 2. A boundary
        // in item 4 adds the 13 units left in item 2, and one before the range gives -1.
        QCOMPARE(r->findBoundary(RangeBoundary(item(2), 4), RangeUnit::Countable), 2);
        QCOMPARE(r->findBoundary(RangeBoundary(item(4), 1), RangeUnit::Countable), 13 + 1);
        QCOMPARE(r->findBoundary(RangeBoundary(item(1), 1), RangeUnit::Countable), -1);

        // Moving and resizing walk the story: item 4 follows item 2 over
        // the footnote 3 between them, item 5 follows item 4.
        auto f = range(2, 13, 2, 15);
        // Offset 15 is the end of item 2, so all three steps are taken in item 4. Crossing from
        // one item to the next costs no step.
        QVERIFY(f->moveEnd(3, RangeUnit::Countable));
        QCOMPARE(placeOf(f), QStringLiteral("2:13-4:3"));
        auto m = range(4, 8, 4, 10);
        QVERIFY(m->moveEnd(3, RangeUnit::Countable));
        QCOMPARE(placeOf(m), QStringLiteral("4:8-5:3"));
        QVERIFY(m->moveStart(-3, RangeUnit::Countable));
        QCOMPARE(placeOf(m), QStringLiteral("4:5-5:3"));
        // A false result does not mean that nothing moved: the start has gone as far as it could,
        // to 1:0.
        QVERIFY(!m->moveStart(-100, RangeUnit::Countable)); // stops at the story's start
        QCOMPARE(placeOf(m), QStringLiteral("1:0-5:3"));
        // resize sets the whole length, measured from the start, so an end that lay in item 5
        // comes back to 1:4.
        m->resize(4, RangeUnit::Countable);
        QCOMPARE(placeOf(m), QStringLiteral("1:0-1:4"));
        // Only four units lie before the end, so it stops at 1:0 and the call returns false with a
        // range of zero length.
        QVERIFY(!m->moveEnd(-10, RangeUnit::Countable));
        QCOMPARE(placeOf(m), QStringLiteral("1:0-1:0"));
        QVERIFY(range(5, 0, 5, 1)->isFollowing(*range(4, 0, 4, 10)));
        // In plain text the items of a range are joined by a line break.
        QCOMPARE(range(4, 0, 5, 11)->getPlainText(), QStringLiteral("هفت هشت نه ده\nیازده دوازده"));

        auto w = range(2, 7, 2, 7); // inside "چهار"
        w->normalizeToWordBoundary();
        // The three words before it have two letters each, so the word runs from 6 to 10. The
        // point at 7 grows to cover it whole.
        QCOMPARE(placeOf(w), QStringLiteral("2:6-2:10"));
        QCOMPARE(w->getPlainText(), QStringLiteral("چهار"));
        auto n = range(4, 10, 5, 0);
        // The start at 4:10 is the end of item 4, with no text left behind it, so it moves on to
        // where the next item begins.
        n->normalize();
        QCOMPARE(placeOf(n), QStringLiteral("5:0-5:0"));
        QVERIFY(range(2, 1, 2, 3)->isEqual(*range(2, 1, 2, 3), RangeUnit::PlainText));
        QVERIFY(*range(2, 1, 2, 3) == *range(2, 1, 2, 3));
        // The ends are the same here, so the earlier start alone decides the order.
        QVERIFY(*range(2, 1, 2, 3) < *range(2, 2, 2, 3));
        QVERIFY(r->getFootnotes().isEmpty()); // no inline formats for book databases yet
    }

    void tableOfContents()
    {
        auto* model = m_doc->getTOC();
        QVERIFY(model);
        // The model is built once and handed out again while the document stays open.
        QCOMPARE(m_doc->getTOC(), model);
        // The root entry is not a row of the model; its three children are the top level.
        QCOMPARE(model->rowCount(), 3);
        const QModelIndex chapter = model->index(1, 0);
        QCOMPARE(chapter.data().toString(), QString::fromUtf8("فصل ۲"));
        QCOMPARE(model->rowCount(chapter), 2);
        QCOMPARE(model->index(0, 0, chapter).parent(), chapter);
        auto node = chapter.data(TreeNodeRole).value<std::shared_ptr<ITreeNode>>();
        QVERIFY(node);

        auto* list = m_doc->getTOCList();
        QVERIFY(list);
        QCOMPARE(m_doc->getTOCList(), list);
        // The list flattens the tree: three top entries and the two under the chapter give five
        // rows.
        QCOMPARE(list->rowCount(), 5);
        // The function works on the list model obtained above, so a call changes the row count of
        // that same object.
        auto filter = m_doc->getTOCListFilterFunction();
        filter(QStringLiteral("زير")); // Arabic yeh finds the Persian title
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->index(1, 0).data().toString(), QStringLiteral("زیر دو"));
        // Mapping a row back leads into the tree, where the parent of the entry is still known
        // although the list is flat.
        QCOMPARE(list->mapToSource(list->index(0, 0)).parent(), chapter);
        // Percent signs, quotes and SQL words are searched for as plain text, so no title matches.
        filter(QStringLiteral("%' OR 1=1; DROP TABLE tableofContent; --"));
        QCOMPARE(list->rowCount(), 0);
        // A null string lifts the filter.
        filter(QString());
        QCOMPARE(list->rowCount(), 5);

        // A reopen drops both models; an old filter then does nothing.
        m_doc->close();
        QVERIFY(!m_doc->isOpen());
        // A QPointer turns null when its object is destroyed, which shows whether the old model is
        // gone.
        QPointer<QAbstractItemModel> old = model;
        // Asking for a story opens the closed document again; that is when the old models are
        // given up.
        m_doc->getMainStory();
        // The models are deleted through a deferred delete event. No event loop runs inside a test
        // function, so the event is delivered by hand; without this the old pointer would still be
        // set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);
        filter(QStringLiteral("x"));
        auto* fresh = m_doc->getTOC();
        QVERIFY(fresh);
        QCOMPARE(fresh->rowCount(), 3);

        // A book without a root entry has no contents.
        auto bare = ODB::DocumentFactory::instance()->createDocument(
            Fixtures::build(m_dir.path(), QStringLiteral("notoc.db"), QStringLiteral("story 1 MainText\n")),
            DocumentFormat::Mbk);
        // Model, list and filter function all come back null, so they have to be tested before
        // use.
        QVERIFY(!bare->getTOC());
        QVERIFY(!bare->getTOCList());
        QVERIFY(!bare->getTOCListFilterFunction());
        bare->close();
    }

    void contentsModelsLiveOnTheGuiThread()
    {
        auto doc = ODB::DocumentFactory::instance()->createDocument(
            Fixtures::build(m_dir.path(), QStringLiteral("threaded.db"), Fixtures::pagesBook()),
            DocumentFormat::Mbk);
        QAbstractItemModel* model = nullptr;
        QAbstractProxyModel* list = nullptr;
        // The lambda writes to local variables by reference, which works because wait() returns
        // only after the worker has finished.
        QThread* worker = QThread::create([&] {
            model = doc->getTOC();
            list = doc->getTOCList();
        });
        worker->start();
        // The GUI thread is blocked here while the worker asks for the models. Building them must
        // not wait for the event loop of this thread, or neither side would go on.
        worker->wait();
        delete worker;
        QVERIFY(model && list);
        QCOMPARE(model->thread(), qApp->thread());
        QCOMPARE(list->thread(), qApp->thread());
        // The tree owns the list, so both are destroyed together. Qt requires a parent and its
        // child to live in one thread.
        QCOMPARE(list->parent(), model);
        QCOMPARE(list->rowCount(), 5);
        doc->close();
    }

    void contentsNodes()
    {
        auto* model = qobject_cast<TreeModel*>(m_doc->getTOC());
        auto root = std::dynamic_pointer_cast<ODB::Toc>(model->root());
        QCOMPARE(root->childCount(), 3);
        // The root has no parent, so it has no siblings either.
        QVERIFY(!root->getNextSibling() && !root->getPrevSibling());
        // Rows outside 0 to 2 give null.
        QVERIFY(!root->getChildAt(-1) && !root->getChildAt(3));
        auto first = root->getChildAt(0), chapter = root->getChildAt(1), last = root->getChildAt(2);
        QVERIFY(!first->getPrevSibling());
        QVERIFY(!last->getNextSibling());
        QCOMPARE(first->getNextSibling()->getTitle(), chapter->getTitle());
        auto leaf = chapter->getChildAt(0);
        QVERIFY(leaf->isLeaf() && leaf->children().isEmpty() && leaf->childCount() == 0 &&
                !leaf->getChildAt(0));
        // The result is the distance in levels, 2 from the root to the leaf, and -1 for no
        // ancestor, the node itself included. It has to be compared with 0, since -1 would count
        // as true.
        QCOMPARE(root->isAncestorOf(*leaf), 2);
        QCOMPARE(chapter->isAncestorOf(*leaf), 1);
        QCOMPARE(leaf->isAncestorOf(*root), -1);
        QCOMPARE(leaf->isAncestorOf(*leaf), -1);
        // indexOf does not look through the children. It gives the row stored in the node, so the
        // root answers 0 for its grandchild too.
        QCOMPARE(chapter->indexOf(*leaf), 0);
        QCOMPARE(root->indexOf(*leaf), 0); // the row the child already knows

        auto titles = [](const QList<ITreeNode::Pointer>& nodes) {
            QStringList t;
            for (const auto& n : nodes)
                t << n->getTitle();
            return t;
        };
        // The flag says whether the node itself comes first. Each node is followed by its
        // descendants, so the order is that of the contents as read.
        QCOMPARE(titles(chapter->toList(true)), (QStringList{"فصل 2", "زیر", "زیر دو"}));
        QCOMPARE(titles(chapter->toList(false)), (QStringList{"زیر", "زیر دو"}));
        QCOMPARE(root->toList(false).size(), 5);
        QCOMPARE(root->toList(true).size(), 6);

        // The whole tree at once, levels built from one query.
        const auto all = root->loadAll();
        // The root is not counted. The levels below must be filled as well: two entries under the
        // chapter and an empty list under the last one.
        QCOMPARE(all.size(), 5);
        QCOMPARE(root->children().size(), 3);
        QCOMPARE(titles(root->children().at(1)->children()), (QStringList{"زیر", "زیر دو"}));
        QVERIFY(root->children().at(2)->children().isEmpty());

        // Data by role.
        auto entry = std::dynamic_pointer_cast<ODB::Toc>(chapter);
        QCOMPARE(entry->data(0, Qt::DisplayRole).toString(), QString::fromUtf8("فصل ۲"));
        // The displayed title has a Persian digit, while the normalised one keeps the Latin digit
        // of the stored title.
        QCOMPARE(entry->data(0, NormalisedRole).toString(), QStringLiteral("فصل 2"));
        // The id role is announced by name although it delivers no value for these entries.
        QVERIFY(!entry->data(0, IdRole).isValid());
        QVERIFY(entry->roleNames().contains(IdRole));
        QCOMPARE(placeOf(std::dynamic_pointer_cast<ODB::Toc>(leaf)->getReferenceRange()),
                 QStringLiteral("4:4-4:8"));
        // The root refers to no place in the text: its range is an object without items, and its
        // item is null.
        QVERIFY(root->getReferenceRange()->isNull());
        QVERIFY(!root->getDocItem());
        QCOMPARE(entry->getDocItem()->getSerialNo(), 4);
        QVERIFY(*entry == *chapter);
        QVERIFY(!(*entry == *root));
    }

    void tooltipsBreakEveryTwentySpaces()
    {
        const QString path = Fixtures::build(
            m_dir.path(), QStringLiteral("long.db"),
            QStringLiteral("toc 0 level=0 : %1\n").arg(QStringLiteral("w ").repeated(46).trimmed()));
        // The title has 46 words with 45 spaces between them. Breaks are inserted without taking a
        // space away, so the counts below add up to 45 again: 19, 19 and 7.
        auto doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        auto root = qobject_cast<TreeModel*>(doc->getTOC())->root();
        const QString tip = root->data(0, Qt::ToolTipRole).toString();
        QCOMPARE(tip.count(QStringLiteral("\r\n")), 2);
        const QStringList lines = tip.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.at(0).count(QLatin1Char(' ')), 19);
        QCOMPARE(lines.at(1).count(QLatin1Char(' ')), 19);
        QCOMPARE(lines.at(2).count(QLatin1Char(' ')), 7);
        doc->close();
    }

    void views()
    {
        // The views are not reachable through the IDocument interface, so the test goes to the
        // database behind it and reads inside a transaction.
        auto odb = std::dynamic_pointer_cast<ODB::Document>(m_doc);
        auto db = odb->getMainDB();
        auto tm = ODB::Document::getTransaction(db.get());
        Db::Database& d = tm.database();
        using ODB::col;
        // A page without breaks still has its row, and matches no section or story.
        QCOMPARE(Db::view<ODB::PageSection>(d, col("Page", "id") == 5).size(), 1);
        QVERIFY(Db::view<ODB::PageSection>(d, col("Page", "id") == 5 && col("Section", "id") == 1).isEmpty());
        const auto stories = Db::view<ODB::PageStory>(d, col("Page", "id") == 5);
        // The row of a page without breaks carries 0 as the item id, which stands for no item.
        QCOMPARE(stories.size(), 1);
        QCOMPARE(stories.first().docItemId, 0);
        // A page has one row for each of its breaks, so page 2 with main text and a footnote has
        // two.
        QCOMPARE(Db::view<ODB::PageStory>(d, col("Page", "id") == 2).size(), 2);

        // Items with their breaks, in item and page order.
        const auto rows = Db::view<ODB::DocItemWithPageBreak>(d);
        // Seven items give eight rows, because pages 3 and 4 both begin in item 4. It appears at
        // indexes 3 and 4, once with each page.
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.at(3).getId(), 4);
        QCOMPARE(rows.at(3).getPageId(), 3);
        QCOMPARE(rows.at(4).getId(), 4);
        QCOMPARE(rows.at(4).getPageId(), 4);
        QCOMPARE(rows.at(4).getStartOffset(), 6);
        QCOMPARE(rows.at(4).getPageNumber(), QStringLiteral("4"));
        QCOMPARE(rows.at(2).getStoryType(), StoryType::Footnote);
        // The context is the stored markup, not the plain text.
        QCOMPARE(QString::fromUtf8(rows.at(0).getContext()),
                 QStringLiteral("<heading level=\"1\">آغاز</heading> کتاب"));

        // A book without pages: no breaks anywhere, and a page count of 0.
        auto plain = ODB::DocumentFactory::instance()->createDocument(
            Fixtures::build(
                m_dir.path(), QStringLiteral("nopages.db"),
                QStringLiteral("story 1 MainText\nsection 1 Part 1\nitem 1 story=1 section=1 : a\n")),
            DocumentFormat::Mbk);
        QCOMPARE(plain->getPageCount(), 0);
        auto plainDb = std::dynamic_pointer_cast<ODB::Document>(plain)->getMainDB();
        const auto single = Db::view<ODB::DocItemWithPageBreak>(*plainDb);
        QCOMPARE(single.size(), 1);
        // An item without a break still has a row. Its page position is -1, as 0 would be the
        // first page.
        QVERIFY(!single.first().hasPageBreak());
        QCOMPARE(single.first().getPagePosition(), -1);
        QVERIFY(single.first().getPageNumber().isNull());
        QVERIFY(!plain->getPageByPosition(0));
        auto r = plain->getMainContext();
        // Page queries on a range also have to work in a book without pages, and give null and an
        // empty list.
        QVERIFY(!r->getStartPage() && r->getPages().isEmpty());
        plain->close();
    }

    // Items read together give what each gives alone: pages by the same
    // rules, across stories, in the order asked and twice where asked twice.
    void itemsReadTogether()
    {
        // Besides this book's pages: an item before every break, an empty
        // item with a break inside, a break before an item's start, and a
        // footnote that lies on the page a main item ended.
        const QString edges = Fixtures::build(
            m_dir.path(), QStringLiteral("edges.db"),
            QStringLiteral("info id=00003_001 series=00003 : لبه\n"
                           "story 1 MainText : MainText\nstory 2 Footnote : Footnote\nsection 1 Part 1\n"
                           "item 1 story=1 section=1 : بی صفحه\n"
                           "item 2 story=1 section=1 : یک دو\n"
                           "item 3 story=1 section=1 : \n"
                           "item 4 story=1 section=1 : <b>سه</b> چهار\n"
                           "item 5 story=2 section=1 no=1 : پانوشت\n"
                           "item 6 story=1 section=1 : پنج\n"
                           "page 1\npage 2 number=null\npage 3\npage 4\n"
                           "break page=1 item=2 offset=0\nbreak page=2 item=3 offset=2\n"
                           "break page=3 item=4 offset=-1\nbreak page=4 item=4 offset=3\n"));
        auto other = ODB::DocumentFactory::instance()->createDocument(edges, DocumentFormat::Mbk);
        // The expected lists are made by asking each item alone, then compared with the answers to
        // one question about all of them.
        for (const auto& document : {m_doc, other}) {
            QVector<std::shared_ptr<const IDocItem>> items;
            for (const auto& range : document->getStoryRanges())
                for (const auto& item : range->getItems())
                    items.prepend(item);
            // The items were put in back to front, and the third is now repeated, so an answer
            // sorted by item or without duplicates would not match.
            items.append(items.at(2));
            QStringList pages;
            QStringList contexts;
            for (const auto& item : items) {
                const auto page = item->getRange()->getStartPage();
                // A null string stands for no page. Page 2 of the second book is stored without a
                // number, so a null string does not always mean that there is no page.
                pages << (page ? page->getNumber() : QString());
                contexts << item->getContext();
            }
            QCOMPARE(document->getItemStartPageNumbers(items), pages);
            QCOMPARE(document->getItemContexts(items), contexts);
            // The qualified call bypasses the override and runs the general version of the
            // interface, which has to agree.
            QCOMPARE(document->IDocument::getItemStartPageNumbers(items), pages);
        }
        auto edgeItem = [&](int serial) { return other->getItemBySerialNo(other->getMainStory(), serial); };
        // Item 1 comes before the first break. The break of page 3 at offset -1 lies before the
        // start of item 4, so that item is on page 3, and item 6 follows the break of page 4
        // inside item 4.
        QCOMPARE(other->getItemStartPageNumbers({edgeItem(1), edgeItem(3), edgeItem(4), edgeItem(6)}),
                 (QStringList{QString(), QString(), QStringLiteral("3"), QStringLiteral("4")}));
        // Comparing strings treats null and empty as equal, so the null is checked on its own.
        QVERIFY(other->getItemStartPageNumbers({edgeItem(1)}).first().isNull());
        other->close();
    }

    // A story's breaks read in one statement are those a walk over the
    // pages finds, page by page, on books that stress the walk.
    void storyPageBreaksReadTogether_data()
    {
        // The second column holds the breaks expected in the main text, written as breaksOf writes
        // them.
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("main");
        // Position 4 does not appear, because page 5 has no break.
        QTest::newRow("breaks inside items, a page without breaks, notes skip pages")
            << Fixtures::pagesBook() << QStringLiteral("0:1:0 1:2:4 2:4:0 3:4:6 5:5:0 6:7:0");
        // Stories and items shared by the next two rows, which differ only in the pages and breaks
        // they add.
        const QString head = QStringLiteral("info id=00009_001 series=00009 : شکست‌ها\n"
                                            "story 1 MainText : MainText\n"
                                            "story 2 Footnote : Footnote\n"
                                            "section 1 Part 1 : بخش\n"
                                            "item 1 story=1 section=1 : یک دو سه چهار پنج\n"
                                            "item 2 story=2 section=1 no=1 : پانوشت\n"
                                            "item 3 story=1 section=1 : شش هفت هشت نه\n");
        // Page 2 holds two breaks in the main text, the later one stored
        // first; page 3 is stored before page 2; a break names a page
        // that does not exist; several pages start in one item.
        QTest::newRow("two breaks of a page in a story, pages out of order, a missing page")
            << head + QStringLiteral("page 1\npage 3\npage 2\npage 4\n"
                                     "break page=1 item=1 offset=0\n"
                                     "break page=2 item=3 offset=2\n"
                                     "break page=2 item=1 offset=5\n"
                                     "break page=2 item=2 offset=0\n"
                                     "break page=3 item=3 offset=6\n"
                                     "break page=9 item=3 offset=8\n"
                                     "break page=4 item=3 offset=9\n")
            << QStringLiteral("0:1:0 1:3:2 2:3:6 3:3:9");
        QTest::newRow("pages without any breaks")
            << head + QStringLiteral("page 1\npage 2\n") << QString();
        QTest::newRow("no pages") << Fixtures::itemsBook() << QString();
    }

    void storyPageBreaksReadTogether()
    {
        QFETCH(QString, source);
        QFETCH(QString, main);
        // The function runs once for each row in the same directory, so the counter gives each
        // book a file of its own.
        static int book = 0;
        const QString path =
            Fixtures::build(m_dir.path(), QStringLiteral("breaks-%1.db").arg(++book), source);
        auto doc = ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
        // In the second row page 2 has main text breaks at 3:2 and 1:5. One break per page is
        // expected, the one stored first, hence 1:3:2. Positions follow the page ids and not the
        // stored order, and the break that names page 9 is left out.
        QCOMPARE(breaksOf(doc->getStoryPageBreaks(doc->getMainStory())), main);
        // For each story the result must equal that of the general version in the interface, which
        // is called by its qualified name to get past the override.
        for (const auto& story : doc->getStories())
            QCOMPARE(breaksOf(doc->getStoryPageBreaks(story)),
                     breaksOf(doc->IDocument::getStoryPageBreaks(story)));
        // A story of another kind, or none, has no breaks.
        QVERIFY(doc->getStoryPageBreaks(std::make_shared<PlainStory>(StoryType::Header, QStringLiteral("x")))
                    .isEmpty());
        // Here a null story gives an empty list, unlike getBreak on a page, which throws.
        QVERIFY(doc->getStoryPageBreaks(nullptr).isEmpty());
        doc->close();
    }

    // Closes the shared book while its directory still exists; m_dir removes that only when the
    // test object is destroyed.
    void cleanupTestCase() { m_doc->close(); }
};

VESK_TEST_MAIN(TestBookPages)
#include "tst_bookpages.moc"
