/*
 * Checks the store for format Mbk against small books built on the spot: how documents are made,
 * opened and closed, how items, sections, stories and ranges are walked, and which errors damaged
 * books give. A test takes a document from the factory, and its first query opens the file; from
 * there it moves through items to their sections and ranges, and a last close() releases the
 * database. The expected numbers come from the source text in BookFixtures.h, so a change to
 * itemsBook() changes them here too. One good book is built before the tests and shared by many of
 * them, while variants and broken books get files of their own.
 */
#include "BookFixtures.h"

#include "core/document/IDocumentFactory.h"
#include "core/document/IRange.h"
#include "core/settings/Settings.h"
#include "document/odb/DocItem.h"
#include "document/odb/Document.h"
#include "document/odb/DocumentFactory.h"
#include "document/odb/Section.h"
#include "document/odb/Story.h"
#include "platform/db/SchemaCatalog.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <QThread>

using namespace Vesk;
using namespace Vesk::Document;

namespace {

// Gives a new, still unopened document at each call, even for a path that already has one;
// twoDocumentsOfOneFile() depends on this. The shared factory is used, so map functions set on it
// would reach the tests that open books here.
std::shared_ptr<IDocument> openBook(const QString& path)
{
    return ODB::DocumentFactory::instance()->createDocument(path, DocumentFormat::Mbk);
}

// Runs `f` and returns the text of the exception it throws, or a null string when it throws
// nothing, so a comparison with an expected message also fails if no error came. Only
// std::exception and its subclasses are caught.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// A story that is not one of the store's.
struct PlainStory : IStory
{
    // In the initializers the outer name is the member and the inner one the parameter, so
    // std::move empties the argument and not the member.
    PlainStory(StoryType type, QString name) : type(type), name(std::move(name)) {}
    StoryType getType() const override { return type; }
    QString getName() const override { return name; }
    StoryType type;
    QString name;
};

// Finds an item by serial number alone. The document's own lookup wants the story as well and
// gives null when the item lies in another one, so the three kinds of story that have items in
// itemsBook() are tried in turn. A null name stands for no particular name: the commentary is
// found without giving its title. A number no item has, such as 4, gives null, which most callers
// here would dereference.
std::shared_ptr<IDocItem> item(const std::shared_ptr<IDocument>& doc, int serial)
{
    for (auto type : {StoryType::MainText, StoryType::Footnote, StoryType::Commentary})
        if (auto found = doc->getItemBySerialNo(doc->getStory(type, QString()), serial))
            return found;
    return nullptr;
}

} // namespace

// The slots share one temporary directory, so a book built in a test needs a file name no other
// test uses, and "missing.db" and "none.db" must stay unbuilt. m_book is read by many tests and
// must not be altered by any of them.
class TestBookDocument : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the shared book, not an open document; tests open and close their own documents on
    // it.
    QString m_book;

private slots:
    // Qt Test runs this slot before the others, so m_book is set when they start.
    void initTestCase()
    {
        m_book = Fixtures::build(m_dir.path(), QStringLiteral("items.db"), Fixtures::itemsBook());
    }

    void registeredWhenLoaded()
    {
        // Nothing in this test registers the factory, so finding it shows that it was registered
        // beforehand. The cast gives both sides one type, which QCOMPARE needs.
        QCOMPARE(IDocumentFactory::registeredFactory(DocumentFormat::Mbk),
                 std::static_pointer_cast<IDocumentFactory>(ODB::DocumentFactory::instance()));
        // The comparison covers the order too: capitals sort before small letters, which puts
        // tableofContent last.
        QCOMPARE(Db::SchemaCatalog::entries(QStringLiteral("document")),
                 (QStringList{"DocItem", "ExtraData", "Page", "PageBreak", "PageLayout", "Section", "Story",
                              "tableofContent"}));
        QCOMPARE(ODB::Document::EXTRA_INFO, QStringLiteral("info"));
        // The core's factory reaches the store for format 2 only.
        QCOMPARE(IDocumentFactory::getDocumentformat(m_book), DocumentFormat::Mbk);
        QVERIFY(IDocumentFactory::instance()->createDocument(m_book, DocumentFormat::Mbk));
        QVERIFY(!IDocumentFactory::instance()->createDocument(m_book, DocumentFormat::Pbk));
    }

    void factoryMakesUnopenedDocuments()
    {
        // A local factory takes the callbacks set below, rather than the shared instance that
        // openBook() uses.
        ODB::DocumentFactory factory;
        QVERIFY(!factory.createDocument(m_book, DocumentFormat::Pbk));
        auto doc =
            std::dynamic_pointer_cast<ODB::Document>(factory.createDocument(m_book, DocumentFormat::Mbk));
        // Making a document only records its path; the file is opened by open() or by the first
        // query.
        QVERIFY(doc && !doc->isOpen());
        QCOMPARE(doc->getPath(), m_book);
        // A path is no id of a research folder: research stays off.
        QVERIFY(!doc->hasResearchEnabled());
        QCOMPARE(factory.getAvailableFormats(m_book), QSet<DocumentFormat>{DocumentFormat::Mbk});
        QVERIFY(factory.getAvailableFormats(m_dir.filePath("none.db")).isEmpty());

        // The callbacks log their arguments, so the checks below can tell a function that was not
        // called from one called with an empty id.
        QStringList documentCalls, researchCalls;
        factory.setIdToDocumentMapFunc([&](const QString& id) {
            documentCalls << id;
            return m_book;
        });
        factory.setIdToResearchMapFunc([&](const QString& id) {
            researchCalls << id;
            return QStringLiteral("r-%1").arg(id);
        });
        factory.setIsPageMarkFunc([](const IPage*) { return true; });
        auto empty =
            std::dynamic_pointer_cast<ODB::Document>(factory.createDocument(QString(), DocumentFormat::Mbk));
        // An empty id is not looked up as a document and leaves the path empty, but the research
        // function is still asked, once, with that empty id.
        QVERIFY(documentCalls.isEmpty());
        QCOMPARE(researchCalls, QStringList{QString()});
        QCOMPARE(empty->getPath(), QString());
        auto mapped = std::dynamic_pointer_cast<ODB::Document>(
            factory.createDocument("00001_001", DocumentFormat::Mbk));
        // With a document function set, the argument is an id: "00001_001" becomes the path of
        // m_book, and the research function turns the same id into "r-00001_001".
        QCOMPARE(mapped->getPath(), m_book);
        QCOMPARE(mapped->getResearchPath(), QStringLiteral("r-00001_001"));
        // The callback ignores its argument, so a null page is enough to show that the factory's
        // mark function reaches the document.
        QVERIFY(mapped->isPageMarked(nullptr));
        QCOMPARE(ODB::DocumentFactory::instance(), ODB::DocumentFactory::instance());
    }

    void researchPathComesFromTheSettings()
    {
        const QString path = Settings::getResearchDocumentFilePath(QStringLiteral("00001_001"), 1);
        // The parts in braces are expected literally: they are still placeholders at this point,
        // although the folder that holds the file already exists.
        QVERIFY(path.endsWith(
            QLatin1String("research/00001_001/v{DocumentDataVersion}_{DocumentModifiedDate}.db")));
        QVERIFY(QFileInfo(path).dir().exists());
        // An id that would step out of the research folder gives an empty path.
        QVERIFY(Settings::getResearchDocumentFilePath(QStringLiteral("../x"), 1).isEmpty());
    }

    void opensLazilyAndClosesByOwners()
    {
        auto doc = std::dynamic_pointer_cast<ODB::Document>(openBook(m_book));
        QVERIFY(!doc->isOpen());
        QVERIFY(!doc->getMainDB());
        QVERIFY(doc->getMainStory()); // the first query opens it
        QVERIFY(doc->isOpen());
        // Keeping this pointer holds the old database object alive beyond close(). The raw pointer
        // used below therefore stays valid, and the later inequality cannot be upset by a new
        // object at the same address.
        auto db = doc->getMainDB();
        // Opening an open document succeeds and keeps the same database object.
        QVERIFY(doc->open());
        QCOMPARE(doc->getMainDB(), db);
        QCOMPARE(ODB::Document::getDocument(db.get()), std::static_pointer_cast<const ODB::Document>(doc));
        QCOMPARE(doc->getId(), QStringLiteral("00001_001"));
        QCOMPARE(doc->getFormat(), DocumentFormat::Mbk);

        {
            // Five owners: the registry, close's own copy and three here.
            auto a = doc, b = doc;
            doc->close();
            QVERIFY(doc->isOpen());
        }
        // With `a` and `b` gone three owners are left, namely the registry, close's own copy and
        // `doc`, and now the database does close. Code that keeps another copy of the document
        // keeps it open.
        doc->close();
        QVERIFY(!doc->isOpen());
        // The two messages differ: one is for a database whose document was closed, the other for
        // a pointer that has no document on record. The cast below gives the null its pointer
        // type.
        QCOMPARE(errorOf([&] { ODB::Document::getTransaction(db.get()); }),
                 QStringLiteral("related document is not!"));
        QCOMPARE(errorOf([&] { ODB::Document::getTransaction(static_cast<Db::Database*>(nullptr)); }),
                 QStringLiteral("Document not found in the map!"));

        // The next query opens it again, on a new database object.
        QVERIFY(doc->getMainStory());
        QVERIFY(doc->isOpen());
        QVERIFY(doc->getMainDB() != db);
        QCOMPARE(doc->getId(), QStringLiteral("00001_001"));
        doc->close();
    }

    // Two documents of one file, as when a volume is imported again while
    // the document of its former file is held: each opens on a database of
    // its own and reads through it, and closing one leaves the other open.
    void twoDocumentsOfOneFile()
    {
        // getContext() returns the markup as stored, with tags and entities; a range's
        // getPlainText() gives the same item as readable text.
        const QString second = QStringLiteral("متن <b>دوم</b> &amp; ادامه");
        auto a = std::dynamic_pointer_cast<ODB::Document>(openBook(m_book));
        auto b = std::dynamic_pointer_cast<ODB::Document>(openBook(m_book));
        QCOMPARE(item(a, 2)->getContext(), second);
        QVERIFY(!b->isOpen());
        // previous() needs a further query after the item was loaded, so this shows that `b` reads
        // through a database of its own and not just that a lookup worked.
        QCOMPARE(item(b, 3)->previous()->getContext(), second);
        QVERIFY(b->isOpen());
        QVERIFY(b->getMainDB() != a->getMainDB());
        QCOMPARE(ODB::Document::getDocument(a->getMainDB().get()),
                 std::static_pointer_cast<const ODB::Document>(a));
        QCOMPARE(ODB::Document::getDocument(b->getMainDB().get()),
                 std::static_pointer_cast<const ODB::Document>(b));

        // The item is taken while `b` is open and used after it is closed. `a` has to stay open
        // until that last read, which is why it is closed at the very end.
        const auto kept = item(b, 3);
        b->close();
        QVERIFY(!b->isOpen());
        QVERIFY(a->isOpen());
        QCOMPARE(item(a, 3)->previous()->getContext(), second);
        // An item of the closed one reads its file through the one still open.
        QCOMPARE(kept->previous()->getContext(), second);
        a->close();
        QVERIFY(!a->isOpen());
    }

    // The document is opened and read on the main thread first, then an item is walked on a second
    // one. The text is compared after wait(), when the worker no longer writes it; a failed check
    // inside the lambda would leave only the lambda, not the test.
    void threadsReadThroughTheirOwnTransactions()
    {
        auto doc = openBook(m_book);
        QCOMPARE(item(doc, 2)->getContext(), QStringLiteral("متن <b>دوم</b> &amp; ادامه"));
        QString fromThread;
        QThread* thread = QThread::create([&] { fromThread = item(doc, 3)->previous()->getContext(); });
        thread->start();
        thread->wait();
        // QThread::create() hands the thread to the caller, who must delete it, and only after it
        // has finished.
        delete thread;
        QCOMPARE(fromThread, QStringLiteral("متن <b>دوم</b> &amp; ادامه"));
        doc->close();
    }

    // Runs the walk on both table layouts. They differ in item 7, whose length is NULL in
    // "shipped" and 0 in "mapping"; getLength() has to give 0 for both.
    void walksItemsWithinTheirStory_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("shipped") << QStringLiteral("shipped");
        QTest::newRow("mapping") << QStringLiteral("mapping");
    }
    void walksItemsWithinTheirStory()
    {
        QFETCH(QString, layout);
        // The layout is part of the file name, so the second run does not build over the first
        // one's book.
        const QString path =
            Fixtures::build(m_dir.path(), layout + QStringLiteral(".db"), Fixtures::itemsBook(layout));
        auto doc = openBook(path);
        auto first = item(doc, 1);
        QVERIFY(!first->previous());
        QCOMPARE(first->next()->getSerialNo(), 2);
        QCOMPARE(first->next()->next()->getSerialNo(), 3);
        // The walk follows the story: over the missing id 4 and the footnotes 6 and 7.
        QCOMPARE(item(doc, 3)->next()->getSerialNo(), 5);
        QCOMPARE(item(doc, 5)->next()->getSerialNo(), 8);
        QCOMPARE(item(doc, 8)->previous()->getSerialNo(), 5);
        QCOMPARE(item(doc, 5)->previous()->getSerialNo(), 3);
        QVERIFY(!item(doc, 6)->previous()); // the first footnote
        QCOMPARE(item(doc, 6)->next()->getSerialNo(), 7);
        QVERIFY(!item(doc, 7)->next());  // the last footnote, though main text follows
        QVERIFY(!item(doc, 9)->next());  // the last main-text item
        QVERIFY(!item(doc, 10)->next()); // the highest id
        QVERIFY(!item(doc, 10)->previous());

        // A range over interleaved stories has only its own story's items.
        auto across = item(doc, 3)->getRange();
        // The range runs from item 3 to item 9 and spans the gap at 4 as well as footnotes 6 and
        // 7.
        QVERIFY(across->setEndItem(item(doc, 9), 0));
        QList<int> serials;
        for (const auto& each : across->getItems())
            serials << each->getSerialNo();
        QCOMPARE(serials, (QList<int>{3, 5, 8, 9}));
        // An index counts the story's own items and is not added to the first serial number:
        // getItem(2) is item 8, not 5. An index past the end or below zero gives null.
        for (int i = 0; i < serials.size(); ++i)
            QCOMPARE(across->getItem(i)->getSerialNo(), serials.at(i));
        QVERIFY(!across->getItem(serials.size()));
        QVERIFY(!across->getItem(-1));
        QVERIFY(!across->getPlainText().contains(QStringLiteral("پانوشت")));
        QVERIFY(across->getPlainText().contains(QStringLiteral("هشتم")));

        // Item 6 was built with no=f1 and is found by that; item 5 has none, and its number as
        // text serves as its id.
        QCOMPARE(doc->getItemById(QStringLiteral("f1"))->getSerialNo(), 6);
        QCOMPARE(doc->getItemById(QStringLiteral("5"))->getItemId(), QStringLiteral("5"));
        QCOMPARE(item(doc, 7)->getLength(), 0); // NULL length
        QCOMPARE(item(doc, 3)->getLength(), 3);
        QVERIFY(item(doc, 9)->getContext().isEmpty());
        // Item 5 exists but belongs to the main text, so asking for it among the footnotes gives
        // null, as does asking without a story.
        QVERIFY(!doc->getItemBySerialNo(doc->getStory(StoryType::Footnote, QString()), 5));
        QVERIFY(!doc->getItemBySerialNo(nullptr, 5));

        auto range = item(doc, 2)->getRange();
        QCOMPARE(range->getStartOffset(), 0);
        QCOMPARE(range->getEndOffset(), item(doc, 2)->getLength());
        QCOMPARE(range->getPlainText(), QStringLiteral("متن دوم & ادامه"));

        // A section comes with its parents; subsections are asked for.
        auto section = std::dynamic_pointer_cast<ODB::Section>(item(doc, 5)->getSection());
        QCOMPARE(section->getId(), 3);
        QCOMPARE(section->getParent()->getTitle(), QStringLiteral("فصل یکم"));
        QCOMPARE(section->getParent()->getParent()->getType(), SectionType::Part);
        auto top = std::dynamic_pointer_cast<const ODB::Section>(section->getTopmostParent());
        QCOMPARE(top->getId(), 1);
        // A section without a parent is its own topmost parent, so a caller gets a section rather
        // than null; its index in a parent is -1.
        QCOMPARE(std::dynamic_pointer_cast<const ODB::Section>(top->getTopmostParent()), top);
        // Only direct children count: section 1 holds chapter 2, and subchapter 3 below that is
        // not added, so the count is 1.
        QCOMPARE(top->subSectionCount(), 1);
        QVERIFY(!top->getSubSectionAt(1));
        QVERIFY(!top->getSubSectionAt(-1));
        QCOMPARE(section->subSectionCount(), 0);
        QCOMPARE(top->getIndexInParent(), -1);
        QVERIFY(section->getParent()->getIndexInParent() >= 0);
        QCOMPARE(top->getSubSectionByTitle(QStringLiteral("فصل یکم"))->getSectionNumber(), 2);
        QCOMPARE(top->getSubSectionByType(SectionType::Chapter)->getTitle(), QStringLiteral("فصل یکم"));
        QVERIFY(!top->getSubSectionByType(SectionType::Volume));

        // A section's range holds its own items only.
        auto mainStory = std::shared_ptr<const IStory>(doc->getMainStory());
        auto ownRange = top->getRange(mainStory);
        // Section 1 also holds footnotes 6 and 7, and its chapter holds items 2 and 3. Neither
        // belongs to this range, which takes the section's own items of the given story and so
        // starts and ends at item 1.
        QCOMPARE(ownRange->getStartItem()->getSerialNo(), 1);
        QCOMPARE(ownRange->getEndItem()->getSerialNo(), 1);
        auto chapter = top->getSubSectionAt(0)->getRange(mainStory);
        QCOMPARE(chapter->getStartItem()->getSerialNo(), 2);
        QCOMPARE(chapter->getEndItem()->getSerialNo(), 3);
        // The end offset is the length of the last item, three letters in item 3.
        QCOMPARE(chapter->getEndOffset(), 3);
        // A section without items gives a null pointer here, whereas getStoryRange() returns an
        // empty range object for a story it cannot find.
        QVERIFY(!doc->getSectionByNo(5)->getRange(mainStory));
        // A story from elsewhere is matched by type and name: Header "x" is not in the book and
        // throws, while MainText "MainText" is found.
        QCOMPARE(errorOf([&] { top->getRange(std::make_shared<PlainStory>(StoryType::Header, "x")); }),
                 QStringLiteral("The document does not include this story"));
        QVERIFY(top->getRange(std::make_shared<PlainStory>(StoryType::MainText, "MainText")));

        QCOMPARE(doc->getSections().size(), 5);
        QCOMPARE(doc->getSections(QString(QLatin1String("")), SectionType::Endnote).size(), 1);
        QCOMPARE(doc->getSectionByNo(4)->getTitle(), QString());
        // QCOMPARE takes a null and an empty QString as equal, so the missing title of section 4
        // needs this second check.
        QVERIFY(doc->getSectionByNo(4)->getTitle().isNull());
        doc->close();
    }

    void sectionsAndStoriesOfAnotherBookDiffer()
    {
        // This book is built from the same source as m_book, so ids, titles and names agree;
        // sections and stories can differ only by the document they come from.
        const QString other =
            Fixtures::build(m_dir.path(), QStringLiteral("other.db"), Fixtures::itemsBook());
        auto a = openBook(m_book);
        auto b = openBook(other);
        auto sa = a->getSectionByNo(1);
        auto sb = b->getSectionByNo(1);
        QVERIFY(!(*std::dynamic_pointer_cast<ODB::Section>(sa) == *sb));
        QCOMPARE(sa->indexOf(*sb->getSubSectionAt(0)), -1);
        QCOMPARE(sa->indexOf(*sa->getSubSectionAt(0)), 0);
        auto storyA = std::dynamic_pointer_cast<ODB::Story>(a->getMainStory());
        auto storyB = std::dynamic_pointer_cast<ODB::Story>(b->getMainStory());
        QVERIFY(*storyA != *storyB);
        QVERIFY(*storyA == *std::dynamic_pointer_cast<ODB::Story>(a->getMainStory()));
        // A story that is already the store's comes back as the same object without a database
        // lookup, which is why a null database will do. Only a foreign story needs a real one.
        QCOMPARE(ODB::Story::fromStory(storyA, nullptr), std::shared_ptr<const ODB::Story>(storyA));
        QVERIFY(!ODB::Story::fromStory(nullptr, nullptr));
        // A story of another kind is looked up by its type and name.
        auto foreign = std::make_shared<PlainStory>(StoryType::MainText, QStringLiteral("MainText"));
        auto mapped =
            ODB::Story::fromStory(foreign, std::dynamic_pointer_cast<ODB::Document>(b)->getMainDB().get());
        QCOMPARE(mapped->getId(), 1);
        a->close();
        b->close();
    }

    void equalStoriesJoinWalksAndGapsSkip()
    {
        // Two story rows of one type and name are one story for a walk.
        auto twin = openBook(Fixtures::build(m_dir.path(), QStringLiteral("twin.db"),
                                             QStringLiteral("story 1 MainText : M\nstory 3 MainText : M\n"
                                                            "section 1 Part 1\nitem 2 story=1 section=1 : a\n"
                                                            "item 3 story=3 section=1 : b\n")));
        QCOMPARE(twin->getItemById(QStringLiteral("2"))->next()->getSerialNo(), 3);
        twin->close();

        // A gap: the item after the missing id, while it lies in the range.
        auto doc = openBook(m_book);
        auto range = doc->getItemById(QStringLiteral("3"))->getRange();
        // The range ends inside item 5, so index 2 gives null although the story goes on with item
        // 8.
        QVERIFY(range->setEndItem(doc->getItemById(QStringLiteral("5")), 2));
        QCOMPARE(range->getItem(1)->getSerialNo(), 5);
        QVERIFY(!range->getItem(2));
        QCOMPARE(range->getItem(0)->getSerialNo(), 3);
        doc->close();
    }

    void storiesAndTheirRanges()
    {
        auto doc = openBook(m_book);
        const auto stories = doc->getStories();
        QCOMPARE(stories.size(), 3);
        QCOMPARE(stories.at(0)->getType(), StoryType::MainText);
        // Footnote has id 2 but comes last, so the list is not in id order.
        QCOMPARE(stories.at(2)->getType(), StoryType::Footnote);
        QCOMPARE(doc->getStories(StoryType::Footnote).size(), 1);
        QCOMPARE(doc->getStory(StoryType::Commentary, QStringLiteral("شرح"))->getName(),
                 QStringLiteral("شرح"));
        QVERIFY(!doc->getStory(StoryType::Commentary, QStringLiteral("دیگر")));

        // The count expected here is the distance between the last and the first serial number: 9
        // - 1 = 8 for the main text and 10 - 10 = 0 for the commentary with its single item.
        QCOMPARE(doc->getStoryItemsCount(doc->getMainStory()), 8);
        auto commentary = doc->getStory(StoryType::Commentary, QString());
        QCOMPARE(doc->getStoryItemsCount(commentary), 0);
        auto one = doc->getStoryRange(commentary);
        QCOMPARE(one->getStartItem()->getSerialNo(), 10);
        QCOMPARE(one->getEndItem()->getSerialNo(), 10);
        // Offsets leave out spaces: item 10 has words of 3 and 4 letters, which makes 7.
        QCOMPARE(one->getEndOffset(), 7);
        // No story still gives a range object, one that is null and empty, so callers can ask it
        // without checking the pointer first.
        auto none = doc->getStoryRange(nullptr);
        QVERIFY(none && none->isEmpty() && none->isNull());
        QCOMPARE(doc->getStoryItemsCount(nullptr), 0);
        QVERIFY(doc->getStoryRange(std::make_shared<PlainStory>(StoryType::Header, "x"))->isNull());
        const auto ranges = doc->getStoryRanges();
        QCOMPARE(ranges.size(), 3);
        QCOMPARE(doc->getMainContext()->getEndItem()->getSerialNo(), 9);
        doc->close();
    }

    void badBooksGiveClearErrors()
    {
        // A missing file: the first query fails, and nothing is registered.
        auto missing = openBook(m_dir.filePath("missing.db"));
        // A query reports the failure by throwing, with SQLite's own text, while open() reports it
        // by returning false. Neither may create the file, which the last check of this block
        // confirms.
        QVERIFY(errorOf([&] {
                    missing->getMainStory();
                }).startsWith(QLatin1String("unable to open database file")));
        QVERIFY(!missing->isOpen());
        QVERIFY(!missing->open());
        QVERIFY(!QFileInfo::exists(m_dir.filePath("missing.db")));

        // A file that is not a database.
        const QString text = m_dir.filePath("text.db");
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(4096, 'x'));
        // Closing writes out the buffered bytes before the document reads the file.
        f.close();
        auto notABook = openBook(text);
        QVERIFY(!notABook->open());
        QVERIFY(!notABook->isOpen());
        QVERIFY(errorOf([&] { notABook->getMainStory(); }).contains(QLatin1String("not a database")));
        notABook->close();
        // An empty file, which SQLite would take for an empty database.
        QFile(m_dir.filePath("empty.db")).open(QIODevice::WriteOnly);
        // open() has to refuse a file of zero length itself, since SQLite would accept it.
        auto emptyFile = openBook(m_dir.filePath("empty.db"));
        QVERIFY(!emptyFile->open());
        QVERIFY(!emptyFile->isOpen());

        // A database without the book's tables.
        Db::Database::open(m_dir.filePath("bare.db"), Db::Database::ReadWrite | Db::Database::Create)
            ->execute(QStringLiteral("CREATE TABLE Other (x)"));
        auto empty = openBook(m_dir.filePath("bare.db"));
        // The file is a real database, so the error comes from the query that looks for the
        // missing table.
        QVERIFY(errorOf([&] { empty->getSections(); }).contains(QLatin1String("no such table")));
        empty->close();

        // A type name the store does not know.
        auto odd =
            openBook(Fixtures::build(m_dir.path(), QStringLiteral("odd.db"),
                                     QStringLiteral("story 1 mainText\nstory 2 StoryType::MainText\n"
                                                    "section 1 Part 1\nitem 1 story=1 section=1 : a\n")));
        // Type names must match exactly: "mainText" differs in case and the other carries a
        // prefix. Item 1 refers to the first of them, so looking up the item fails with the same
        // message.
        QCOMPARE(errorOf([&] { odd->getStories(); }), QStringLiteral("the conversion failed"));
        QCOMPARE(errorOf([&] { odd->getItemById(QStringLiteral("1")); }),
                 QStringLiteral("the conversion failed"));
        odd->close();

        // An item whose story row is missing.
        auto dangling =
            openBook(Fixtures::build(m_dir.path(), QStringLiteral("dangling.db"),
                                     QStringLiteral("section 1 Part 1\nitem 1 story=7 section=1 : a\n")));
        // An item cannot be loaded without its story and the lookup throws. A missing section,
        // tested next, leaves the item usable and just gives null.
        QCOMPARE(errorOf([&] { dangling->getItemById(QStringLiteral("1")); }),
                 QStringLiteral("object not persistent"));
        dangling->close();

        // A section row that is missing: no section, asked again next time.
        auto lost =
            openBook(Fixtures::build(m_dir.path(), QStringLiteral("lost.db"),
                                     QStringLiteral("story 1 MainText\nitem 1 story=1 section=99 : a\n")));
        auto orphan = lost->getItemById(QStringLiteral("1"));
        QVERIFY(!orphan->getSection());
        QVERIFY(!orphan->getSection());
        lost->close();

        // Sections whose parents go round in a circle.
        auto circle = openBook(
            Fixtures::build(m_dir.path(), QStringLiteral("circle.db"),
                            QStringLiteral("section 1 Part 1 parent=2\nsection 2 Part 2 parent=1\n")));
        // The circle must end in an error rather than in an endless climb from parent to parent.
        QVERIFY(errorOf([&] { circle->getSections(); }).contains(QLatin1String("cycle")));
        circle->close();
    }

    void nothingIsWrittenToABook()
    {
        // Hash and time are taken before the document is made. The time would also show a rewrite
        // that left the same bytes.
        const QByteArray before = Fixtures::fileHash(m_book);
        const QDateTime modified = QFileInfo(m_book).lastModified();
        auto doc = openBook(m_book);
        // Walks the main story to its end and reads every item on the way; ranges and section
        // parents follow, so several kinds of query run before the file is compared.
        for (auto i = item(doc, 1); i; i = i->next())
            i->getContext();
        doc->getStoryRanges();
        doc->getSectionByNo(3)->getTopmostParent();
        doc->close();
        QCOMPARE(Fixtures::fileHash(m_book), before);
        QCOMPARE(QFileInfo(m_book).lastModified(), modified);
        // SQLite keeps its rollback journal beside the database under this suffix while it writes;
        // none may be left behind.
        QVERIFY(!QFileInfo::exists(m_book + QStringLiteral("-journal")));
    }
};

VESK_TEST_MAIN(TestBookDocument)
#include "tst_bookdocument.moc"
