// The in-memory document made from strings: its items and their ids, its
// story, page and ranges, its contents, plain text, and footnote links.
#include "core/document/ITocNode.h"
#include "core/document/Model.h"
#include "core/document/StringDocument.h"
#include "core/document/VBKParser.h"
#include "core/models/Roles.h"
#include "tests/support/TestSupport.h"

using namespace Vesk::Document;
using StringListDocument::StringDocument;

namespace {

// A contents entry that leads to the item of an id, as the about pages' do.
class Entry : public ITocNode
{
public:
    // The document is not passed here because it is built from the root entry and so comes later.
    // It must be assigned afterwards, or the entry leads nowhere.
    Entry(QString title, int itemId) : m_title(std::move(title)), m_itemId(itemId) {}
    // Weak, since the document holds its contents tree: a shared pointer back would form a cycle
    // that keeps both alive.
    std::weak_ptr<const IDocument> document;
    QList<Pointer> kids;

    std::shared_ptr<IDocItem> getDocItem() const override
    {
        // Once the document is gone, or before it is set, the lock fails and the entry has no
        // item; getReferenceRange passes that null on.
        const auto doc = document.lock();
        return doc ? doc->getItemById(QString::number(m_itemId)) : nullptr;
    }
    std::shared_ptr<IRange> getReferenceRange() const override
    {
        const auto item = getDocItem();
        return item ? item->getRange() : nullptr;
    }
    // Column and other roles are ignored: only the display role carries the title.
    QVariant data(int, int role) const override { return role == Qt::DisplayRole ? m_title : QVariant(); }
    QList<Pointer> loadAll() override { return kids; }
    int childCount() const override { return kids.size(); }
    QList<Pointer> children() const override { return kids; }
    // QList::value gives a null pointer for a row outside the list, where at() would assert.
    Pointer getChildAt(int row) const override { return kids.value(row); }
    Pointer getParent() const override { return nullptr; }
    QString getTitle() const override { return m_title; }
    int indexOf(const ITreeNode& child) const override
    {
        // Children are told apart by address, not by title, in line with operator== below. A node
        // that is not a direct child gives -1.
        for (int i = 0; i < kids.size(); ++i)
            if (kids.at(i).get() == &child)
                return i;
        return -1;
    }
    int isAncestorOf(const ITreeNode&) const override { return 0; }
    bool isLeaf() const override { return kids.isEmpty(); }
    int getLevelNo() const override { return 0; }
    Pointer getNextSibling() const override { return nullptr; }
    Pointer getPrevSibling() const override { return nullptr; }
    QList<Pointer> toList(bool) const override { return kids; }
    bool operator==(const ITreeNode& other) const override { return &other == this; }

private:
    QString m_title;
    int m_itemId;
};

const QString kFirst = QStringLiteral("Reading is a conversation.");
// Well-formed markup: the tags vanish from the plain text, but the link's own text, the 1, stays
// in it.
const QString kNoted = QStringLiteral("Libraries keep it.<lfootnote noteId=\"f1\">1</lfootnote> Always.");
// The bare < and & make this ill-formed as markup, so it is taken as literal text, line break
// included.
const QString kPlain = QStringLiteral("a < b & c\nnext line");

} // namespace

// Each test builds its own document, so page marks and contents set in one do not reach another.
class TestStringDocument : public QObject
{
    Q_OBJECT

private slots:
    void itemsCarryTheirIdsInOrder()
    {
        // The last argument is the id of the first string; the others follow it, so the three
        // items get the ids 7, 8 and 9.
        const auto doc = std::make_shared<StringDocument>(QStringList{kFirst, kNoted, kPlain}, nullptr,
                                                          QLocale(QLocale::English), 7);
        QCOMPARE(doc->itemCount(), 3);
        QCOMPARE(doc->getLanguage(), QLocale::English);
        const auto first = doc->getItemById(QStringLiteral("7"));
        QVERIFY(first);
        QCOMPARE(first->getSerialNo(), 1);
        QCOMPARE(first->getItemId(), QStringLiteral("7"));
        QCOMPARE(first->getDocument(), std::shared_ptr<const IDocument>(doc));
        QCOMPARE(first->next()->getItemId(), QStringLiteral("8"));
        QVERIFY(!first->previous());
        QVERIFY(!first->next()->next()->next());
        // Serial numbers count from 1 whatever the first id is, so serial 3 is the item with id 9.
        QCOMPARE(doc->getItemBySerialNo(doc->getMainStory(), 3)->getItemId(), QStringLiteral("9"));
        // Ids outside the list, or no number at all, find nothing.
        for (const QString& id : {QStringLiteral("6"), QStringLiteral("10"), QStringLiteral("x"), QString()})
            QVERIFY2(!doc->getItemById(id), qPrintable(id));
        // Serial 0 lies before the first item, and 4 after the last of three.
        QVERIFY(!doc->getItemBySerialNo(doc->getMainStory(), 0));
        QVERIFY(!doc->getItemBySerialNo(std::make_shared<StringListDocument::StringStory>(), 4));
        // Without a first id the items count from 0.
        const auto plain = std::make_shared<StringDocument>(QStringList{kFirst});
        // A null story is accepted here, and the item is found by its serial number alone.
        QCOMPARE(plain->getItemBySerialNo(nullptr, 1)->getItemId(), QStringLiteral("0"));
        // Without a root entry there is neither a contents tree nor a model over it.
        QVERIFY(!plain->getTocRoot());
        QVERIFY(!plain->getTOC());
    }

    void oneStoryOnOnePageHoldsTheWholeText()
    {
        const auto doc = std::make_shared<StringDocument>(QStringList{kFirst, kNoted, kPlain});
        QCOMPARE(doc->getStories().size(), 1);
        // A footnote link in a string does not create a footnote story: the only story is the main
        // text.
        QVERIFY(doc->getStories(StoryType::Footnote).isEmpty());
        QVERIFY(!doc->getStory(StoryType::Footnote, QString()));
        const auto range = doc->getStoryRange(doc->getMainStory());
        QVERIFY(range->isValid());
        QCOMPARE(range->getItems().size(), 3);
        // Items are joined by a line break, and the third string brings one of its own, which
        // makes four lines out of three items.
        QCOMPARE(
            range->getPlainText(),
            QStringLiteral("Reading is a conversation.\nLibraries keep it.1 Always.\na < b & c\nnext line"));
        QCOMPARE(doc->getPages().size(), 1);
        const auto page = doc->getPageByPosition(0);
        QVERIFY(page);
        QCOMPARE(page->getNumber(), QStringLiteral("1"));
        QCOMPARE(page->getRange(doc->getMainStory())->getPlainText(), range->getPlainText());
        // The shared pointers are compared, so both lookups must return the very same page object
        // and not an equal copy.
        QCOMPARE(range->getStartPage(), page);
        QCOMPARE(doc->getPageByNo(QString(), QStringLiteral("1")), page);
        QVERIFY(!doc->getPageByPosition(1));
        // A page mark stays with the document.
        QVERIFY(!doc->isPageMarked(page.get()));
        doc->setPageMark(page.get(), true);
        QVERIFY(doc->isPageMarked(page.get()));
        QCOMPARE(doc->getPageMarks(QString()).size(), 1);

        // A range inside the text, across items, by counted offsets (spaces
        // are not counted).
        auto part = doc->getItemById(QStringLiteral("0"))->getRange();
        // The first 10 counted characters are "Reading", "is" and "a" (7 + 2 + 1), so the range
        // starts at "conversation."; 9 more in the next item are "Libraries".
        QVERIFY(part->setRange(doc->getItemById(QStringLiteral("0")), 10,
                               doc->getItemById(QStringLiteral("1")), 9));
        QCOMPARE(part->getPlainText(), QStringLiteral("conversation.\nLibraries"));
        QVERIFY(range->isInRange(*part));
        // The end may not come before the start.
        QVERIFY(!part->setRange(doc->getItemById(QStringLiteral("1")), 0,
                                doc->getItemById(QStringLiteral("0")), 0));
        // A refused setRange leaves the range as it was, so the earlier text must still be there.
        QCOMPARE(part->getPlainText(), QStringLiteral("conversation.\nLibraries"));

        const auto empty = std::make_shared<StringDocument>(QStringList{});
        // With no items the story still yields a range object, but a null one with no ends. The
        // single page exists too and merely has no start item.
        QVERIFY(empty->getStoryRange(empty->getMainStory())->isNull());
        QVERIFY(!empty->getPageByPosition(0)->getStartItem(empty->getMainStory()));
    }

    // Well-formed markup stays markup; anything else is its own text.
    void stringsAreMarkupOrText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("plain");
        // Tags are dropped from the plain text whether they have a visible effect, as b has, or
        // none, as span has.
        QTest::newRow("markup") << QStringLiteral("<b>bold</b> and <span>plain</span>")
                                << QStringLiteral("bold and plain");
        QTest::newRow("text") << kPlain << QStringLiteral("a < b & c\nnext line");
        // An unclosed tag makes the whole string literal text, so the tag itself is shown and not
        // silently dropped.
        QTest::newRow("broken tag") << QStringLiteral("<b>open") << QStringLiteral("<b>open");
        // A br element counts as a line break in the plain text, so the words on its two sides do
        // not run together.
        QTest::newRow("line break") << QStringLiteral("one<br/>two") << QStringLiteral("one\ntwo");
    }
    void stringsAreMarkupOrText()
    {
        QFETCH(QString, text);
        QFETCH(QString, plain);
        const auto doc = std::make_shared<StringDocument>(QStringList{text});
        QCOMPARE(doc->getItemById(QStringLiteral("0"))->getRange()->getPlainText(), plain);
    }

    void aFootnoteLinkIsAFormatAndCanBeHidden()
    {
        const auto doc = std::make_shared<StringDocument>(QStringList{kFirst, kNoted});
        const auto range = doc->getStoryRange(doc->getMainStory());
        const auto notes = range->getFootnotes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first()->getRefId(), QStringLiteral("f1"));
        // The note's range covers the link's text. An empty link element would give an empty range
        // instead.
        QCOMPARE(notes.first()->getRange()->getPlainText(), QStringLiteral("1"));
        // There is no footnote story for the link to lead to, so it has no reference range.
        QVERIFY(!notes.first()->getReferenceRange());
        QVERIFY(doc->getItemById(QStringLiteral("0"))->getRange()->getFootnotes().isEmpty());

        // The book view's renderer shows the link, or not, as it is told.
        const RangeList items{doc->getItemById(QStringLiteral("1"))->getRange()};
        VBKParser shown;
        QVERIFY(shown.parseRanges(items, nullptr, {}).contains(QStringLiteral("vesk-lfootnote")));
        Vesk::ParserSettings settings = Vesk::ParserSettings::DEFAULT_SETTINGS;
        // The flag is added to a copy of the defaults, so the two parsers differ in nothing else
        // and the missing link can only come from it.
        settings.flags |= Vesk::ParserSettings::HideFootnoteLinks;
        VBKParser hidden(settings);
        const QString html = hidden.parseRanges(items, nullptr, {});
        QVERIFY(!html.contains(QStringLiteral("vesk-lfootnote")));
        // The text after the link must survive, which shows that only the link was left out and
        // not the rest of the item.
        QVERIFY(html.contains(QStringLiteral("Always.")));
    }

    // A short text shows no page line, though a book's first page does: the
    // about pages and Book Info would otherwise open under a lone "1".
    void theBookViewDrawsNoPageLine()
    {
        const auto doc = std::make_shared<StringDocument>(QStringList{kFirst, kNoted});
        VBKParser parser;
        const QString html =
            parser.parseRanges({doc->getItemById(QStringLiteral("0"))->getRange()}, nullptr, {});
        QVERIFY(html.contains(QStringLiteral("conversation")));
        QVERIFY2(!html.contains(QStringLiteral("vesk-page")), qPrintable(html));
        // The page still exists and has its number; it is only the rendering that leaves it out.
        QCOMPARE(doc->getPageByPosition(0)->getNumber(), QStringLiteral("1"));
    }

    void theContentsLeadToTheirItems()
    {
        auto root = std::make_shared<Entry>(QStringLiteral("About"), 5);
        auto child = std::make_shared<Entry>(QStringLiteral("Notes"), 6);
        root->kids << child;
        // The first id is 5, so the strings get the ids 5 and 6 that the two entries point at.
        const auto doc = std::make_shared<StringDocument>(QStringList{kFirst, kNoted}, root, QLocale(), 5);
        // The entries can find their items only from here on, since the document did not exist
        // when they were made.
        root->document = doc;
        child->document = doc;
        QCOMPARE(doc->getTocRoot(), std::shared_ptr<ITocNode>(root));
        QAbstractItemModel* toc = doc->getTOC();
        QVERIFY(toc);
        // The root itself is not a row: the model's top level shows its children, so one child
        // gives one row, titled "Notes".
        QCOMPARE(toc->rowCount(), 1);
        QCOMPARE(toc->index(0, 0).data().toString(), QStringLiteral("Notes"));
        // An entry's range is the whole item it leads to, with the footnote link's text in it.
        QCOMPARE(child->getReferenceRange()->getPlainText(), QStringLiteral("Libraries keep it.1 Always."));
        QCOMPARE(root->getDocItem()->getSerialNo(), 1);

        // The book view's item model has one row per string.
        Model model(std::const_pointer_cast<StringDocument>(doc));
        // With paragraphs of the main text as the unit, each string becomes a row that shows its
        // plain text.
        model.setItemUnit(ItemUnit::Parag, StoryType::MainText, QString());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Libraries keep it.1 Always."));
    }
};

VESK_TEST_MAIN(TestStringDocument)
#include "tst_stringdocument.moc"
