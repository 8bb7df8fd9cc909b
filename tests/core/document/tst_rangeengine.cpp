// The core's range operations over a small document kept in memory: they
// must work through a document kind's own operations alone.
#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IFormat.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/xml/MarkupText.h"
#include "tests/support/TestSupport.h"

using namespace Vesk::Document;

namespace {

class MemoryDocument;

struct MemoryStory : IStory
{
    StoryType getType() const override { return StoryType::MainText; }
    QString getName() const override { return QStringLiteral("main"); }
};

class MemoryItem : public IDocItem, public std::enable_shared_from_this<MemoryItem>
{
public:
    MemoryItem(std::weak_ptr<const MemoryDocument> doc, int serial, QString text)
        : m_doc(std::move(doc)), m_serial(serial), m_text(std::move(text))
    {}
    QString getItemId() const override { return QString::number(m_serial); }
    int getSerialNo() const override { return m_serial; }
    std::shared_ptr<IRange> getRange() const override;
    std::shared_ptr<IStory> getStory() const override;
    std::shared_ptr<ISection> getSection() const override { return nullptr; }
    std::shared_ptr<IDocItem> next() const override;
    std::shared_ptr<IDocItem> previous() const override;
    std::shared_ptr<const IDocument> getDocument() const override;
    QString getContext() const override { return m_text; }
    int getLength() const override;

private:
    std::weak_ptr<const MemoryDocument> m_doc;
    int m_serial;
    QString m_text;
};

class MemoryRange : public IRange
{
public:
    QVector<Item> getItems() const override;
    Item getStartItem() const override { return m_start; }
    Item getEndItem() const override { return m_end; }
    Item getItem(int index) const override { return getItems().value(index); }
    using IRange::getEndOffset;
    using IRange::getStartOffset;
    int getStartOffset() const override { return m_s; }
    int getEndOffset() const override { return m_e; }
    std::shared_ptr<const IStory> getStory() const override
    {
        return m_start ? m_start->getStory() : nullptr;
    }
    bool isInSameStory(const IRange&) const override { return true; }
    QVector<std::shared_ptr<IPage>> getPages() const override { return {}; }
    std::shared_ptr<ISection> getStartSection() const override { return nullptr; }
    std::shared_ptr<IPage> getStartPage() const override { return nullptr; }
    std::shared_ptr<IPage> getEndPage() const override { return nullptr; }
    bool setRange(const Item& a, int s, const Item& b, int e) override
    {
        if (!a || !b || std::make_pair(a->getSerialNo(), s) > std::make_pair(b->getSerialNo(), e))
            return false;
        m_start = a, m_s = s, m_end = b, m_e = e;
        return true;
    }
    using IRange::setEndItem;
    using IRange::setStartItem;
    bool setStartItem(const Item& item, int offset) override { return setRange(item, offset, m_end, m_e); }
    bool setEndItem(const Item& item, int offset) override { return setRange(m_start, m_s, item, offset); }
    std::shared_ptr<IRange> clone() const override { return std::make_shared<MemoryRange>(*this); }

private:
    Item m_start, m_end;
    int m_s = 0, m_e = 0;
};

// Recognises <note id="..."/> as footnotes.
class NoteFactory : public IFormatFactory
{
public:
    struct Note : IFootnote
    {
        std::shared_ptr<IRange> range;
        QString id;
        std::shared_ptr<IRange> getRange() const override { return range; }
        QString getRefId() const override { return id; }
        std::shared_ptr<IRange> getReferenceRange() const override { return nullptr; }
    };
    Vesk::Xml::XmlElementFilter createXmlElementFilter(FormatType type) const override
    {
        return {type == FormatType::Footnote ? QStringLiteral("note") : QStringLiteral("none"), {}};
    }
    Vesk::Xml::XmlElementFilter createXmlElementFilterWithId(FormatType, const QString& id) const override
    {
        return {QStringLiteral("note"), {{QStringLiteral("id"), id}}};
    }
    std::shared_ptr<IFormat> createFormat(const Vesk::Xml::XmlElement& e,
                                          const std::shared_ptr<IRange>& range) const override
    {
        auto n = std::make_shared<Note>();
        n->range = range;
        n->id = e.getAttribute(QStringLiteral("id"));
        return n;
    }
    FormatType getFormatType(const Vesk::Xml::XmlElement&) const override { return FormatType::Footnote; }
};

class MemoryDocument : public IDocument, public std::enable_shared_from_this<MemoryDocument>
{
public:
    void setTexts(const QStringList& texts)
    {
        for (int i = 0; i < texts.size(); ++i)
            items << std::make_shared<MemoryItem>(weak_from_this(), i + 1, texts.at(i));
    }
    QVector<std::shared_ptr<MemoryItem>> items;
    std::shared_ptr<MemoryStory> story = std::make_shared<MemoryStory>();
    NoteFactory factory;

    IFormatFactory* getFormatFactory() const override { return const_cast<NoteFactory*>(&factory); }
    QString getId() const override { return {}; }
    std::shared_ptr<Identifier> getIdentifier(const QString&) const override { return {}; }
    QVector<std::shared_ptr<Identifier>> getIdentifiers() const override { return {}; }
    QVector<std::shared_ptr<Metadata::LinkInfo>> getLinkInfos() const override { return {}; }
    QString getTitle(TitleType, QLocale::Language) const override { return {}; }
    QString getTitle(TitleType) const override { return {}; }
    std::shared_ptr<Metadata::ICreator> getMainCreator() const override { return {}; }
    QVector<std::shared_ptr<Metadata::ICreator>> getCreators(const QString&) const override { return {}; }
    std::shared_ptr<Metadata::ICreator> getPublisher() const override { return {}; }
    std::shared_ptr<Metadata::ICreator> getOwner() const override { return {}; }
    QLocale::Language getLanguage() const override { return QLocale::Persian; }
    QVector<QLocale::Language> getLanguages() const override { return {}; }
    QString getEdition() const override { return {}; }
    QString getDescription(QLocale::Language) const override { return {}; }
    QString getDescription() const override { return {}; }
    DocumentType getDocumentType() const override { return DocumentType::Book; }
    std::shared_ptr<Metadata::ISeriesInfo> getSeriesInfo() const override { return {}; }
    int getSerialNo() const override { return 0; }
    int getPageCount() const override { return 0; }
    QString getPublishDate() const override { return {}; }
    QString getPublishPlace() const override { return {}; }
    QDate getModifiedDate() const override { return {}; }
    DocumentFormat getFormat() const override { return DocumentFormat::None; }
    QString getSchemaVersion() const override { return {}; }
    int getDataVersion() const override { return 0; }
    int getMetadataVersion() const override { return 0; }
    std::vector<BookletInfo> getBooklets() const override { return {}; }
    bool open() override { return true; }
    bool isOpen() const override { return true; }
    void close() override {}
    std::shared_ptr<IDocItem> getItemById(const QString&) const override { return {}; }
    std::shared_ptr<IDocItem> getItemBySerialNo(const std::shared_ptr<const IStory>&, int n) const override
    {
        return items.value(n - 1);
    }
    QAbstractItemModel* getTOC() const override { return nullptr; }
    QVector<std::shared_ptr<IPageLayout>> getPageLayouts() const override { return {}; }
    QVector<std::shared_ptr<IPage>> getPages() const override { return {}; }
    std::shared_ptr<IPage> getPageByPosition(int) const override { return {}; }
    std::shared_ptr<IPage> getPageByNo(const QString&, const QString&) const override { return {}; }
    QVector<std::shared_ptr<IStory>> getStories(StoryType) const override { return {story}; }
    QVector<std::shared_ptr<IStory>> getStories() const override { return {story}; }
    std::shared_ptr<IStory> getStory(StoryType, const QString&) const override { return story; }
    std::shared_ptr<IStory> getMainStory() const override { return story; }
    QVector<std::shared_ptr<IRange>> getStoryRanges() const override { return {}; }
    std::shared_ptr<IRange> getStoryRange(const std::shared_ptr<const IStory>&) const override { return {}; }
    std::shared_ptr<IRange> getMainContext() const override { return {}; }
    bool isFullText() const override { return true; }
    QVector<std::shared_ptr<ISection>> getSections(const QString&, SectionType) const override { return {}; }
    QVector<std::shared_ptr<ISection>> getSections() const override { return {}; }
    std::shared_ptr<ISection> getSectionByNo(int) const override { return {}; }
    QByteArray getExtraData(const QString&) const override { return {}; }
    QUrl getImage(const QString&) const override { return {}; }
    QUrl getCoverImage() const override { return {}; }
    bool hasResearch(IResearch::Types) const override { return false; }
    std::shared_ptr<IResearch> getResearch(QString) const override { return {}; }
    std::shared_ptr<IResearch> getFirstResearch(IResearch::Types) const override { return {}; }
    std::shared_ptr<IResearch> getEndResearch(IResearch::Types) const override { return {}; }
    std::shared_ptr<SearchIndex::IItemReader> getSearchIndexItemReader(ItemUnit) const override { return {}; }
};

std::shared_ptr<IRange> MemoryItem::getRange() const
{
    auto r = std::make_shared<MemoryRange>();
    r->setRange(shared_from_this(), 0, shared_from_this(), getLength());
    return r;
}
std::shared_ptr<IStory> MemoryItem::getStory() const
{
    return m_doc.lock()->story;
}
std::shared_ptr<IDocItem> MemoryItem::next() const
{
    return m_doc.lock()->items.value(m_serial);
}
std::shared_ptr<IDocItem> MemoryItem::previous() const
{
    return m_doc.lock()->items.value(m_serial - 2);
}
std::shared_ptr<const IDocument> MemoryItem::getDocument() const
{
    return m_doc.lock();
}
int MemoryItem::getLength() const
{
    return Vesk::Xml::MarkupText(m_text).length();
}
QVector<IRange::Item> MemoryRange::getItems() const
{
    QVector<Item> items;
    auto doc = std::static_pointer_cast<const MemoryDocument>(m_start->getDocument());
    for (int i = m_start->getSerialNo(); i <= m_end->getSerialNo(); ++i)
        items << doc->items.at(i - 1);
    return items;
}

} // namespace

class TestRangeEngine : public QObject
{
    Q_OBJECT
    std::shared_ptr<MemoryDocument> m_doc = std::make_shared<MemoryDocument>();

    std::shared_ptr<IRange> range(int a, int s, int b, int e)
    {
        auto r = std::make_shared<MemoryRange>();
        return r->setRange(m_doc->items.at(a - 1), s, m_doc->items.at(b - 1), e) ? r : nullptr;
    }

private slots:
    void initTestCase()
    {
        m_doc->setTexts({QStringLiteral("one  two<note id=\"7\"/> three"),
                         QString::fromUtf8("کتابِ <b>خوب</b>"), QStringLiteral("a&amp;b c")});
    }

    void unitsConvertThroughThePlainText()
    {
        auto r = range(1, 3, 1, 6); // "two" after two spaces, counted 3..6
        QCOMPARE(r->getPlainText(), QStringLiteral("two"));
        QCOMPARE(r->getStartOffset(RangeUnit::PlainText), 5);
        QCOMPARE(r->getEndOffset(RangeUnit::PlainText), 8);
        QCOMPARE(r->getLength(RangeUnit::Countable), 3);
        QCOMPARE(r->getLength(RangeUnit::PlainText), 3);
        QVERIFY(r->setStartItem(m_doc->items.at(0), 0, RangeUnit::PlainText));
        QCOMPARE(r->getPlainText(), QStringLiteral("one  two"));
        // A kasra belongs to the letter before it.
        QCOMPARE(range(2, 0, 2, 4)->getPlainText(), QString::fromUtf8("کتابِ"));
        QCOMPARE(range(3, 0, 3, 3)->getPlainText(), QStringLiteral("a&b"));
        QCOMPARE(range(1, 0, 3, 1)->getPlainText(), QString::fromUtf8("one  two three\nکتابِ خوب\na"));
        QCOMPARE(range(1, 0, 3, 1)->getLength(RangeUnit::Countable), 11 + 7 + 1);
    }

    void formatsComeFromTheDocumentsFactory()
    {
        const auto notes = range(1, 0, 3, 1)->getFootnotes();
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes.first()->getRefId(), QStringLiteral("7"));
        QCOMPARE(notes.first()->getRange()->getStartOffset(), 6);
        QVERIFY(notes.first()->getRange()->isEmpty());
        QVERIFY(range(1, 0, 1, 3)->getFootnotes().isEmpty());
        QCOMPARE(range(1, 6, 1, 6)->getFootnotes().size(), 1); // an empty element at a caret
        QCOMPARE(range(1, 0, 2, 1)->getFormats({FormatType::Footnote}, 1).size(), 1);
    }

    void movingCrossesItems()
    {
        auto r = range(1, 9, 1, 11);
        QVERIFY(r->moveEnd(2, RangeUnit::Countable));
        QCOMPARE(r->getEndItem()->getSerialNo(), 2);
        QCOMPARE(r->getEndOffset(), 2);
        QVERIFY(r->moveStart(-1, RangeUnit::PlainText));
        QCOMPARE(r->getStartOffset(), 8);
        QVERIFY(!r->moveEnd(100, RangeUnit::Countable));
        QCOMPARE(r->getEndItem()->getSerialNo(), 3);
        QCOMPARE(r->getEndOffset(), 4);
        QCOMPARE(r->findBoundary(RangeBoundary(m_doc->items.at(1), 1), RangeUnit::Countable), 3 + 1);
    }

    // A character beyond the BMP counts once: a range holds it whole in
    // whichever unit it moves, and letters of it make one word.
    void charactersBeyondTheBmpCountOnce()
    {
        const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString a = QString::fromUtf8("\xF0\x9D\x94\xB8");
        const QString b = QString::fromUtf8("\xF0\x9D\x94\xB9");
        auto doc = std::make_shared<MemoryDocument>();
        doc->setTexts({QStringLiteral("x") + face + QStringLiteral("y ") + a + b});
        const auto item = doc->items.at(0);
        QCOMPARE(item->getLength(), 5);
        const QStringList letters{QStringLiteral("x"), face, QStringLiteral("y"), a, b};
        auto r = std::make_shared<MemoryRange>();
        for (int k = 0; k < 5; ++k) {
            QVERIFY(r->setRange(item, k, item, k + 1));
            QCOMPARE(r->getPlainText(), letters.at(k));
        }
        // One UTF-16 unit on from the face's start takes the whole face.
        QVERIFY(r->setRange(item, 1, item, 1));
        QVERIFY(r->moveEnd(1, RangeUnit::PlainText));
        QCOMPARE(r->getPlainText(), face);
        QVERIFY(r->setRange(item, 3, item, 4));
        r->normalizeToWordBoundary();
        QCOMPARE(r->getPlainText(), a + b);
    }

    void emptyAndInvalidRanges()
    {
        MemoryRange none;
        QVERIFY(none.isNull() && none.isEmpty() && !none.isValid());
        QVERIFY(none.getPlainText().isEmpty());
        QCOMPARE(none.getLength(RangeUnit::Countable), 0);
        QVERIFY(!none.moveStart(1, RangeUnit::Countable));
        QVERIFY(none.getFormats({FormatType::Footnote}, 0).isEmpty());
        QVERIFY(range(1, 4, 1, 4)->isEmpty());
        QVERIFY(!range(1, 4, 1, 3));
    }
};

VESK_TEST_APPLESS_MAIN(TestRangeEngine)
#include "tst_rangeengine.moc"
