/*
 * Presents a list of strings as a document: each string is one item, and all items form one
 * main-text story on one page. Items and page refer back to the document weakly and are built
 * together on first need, so the document must be owned by a shared_ptr before anything asks for
 * them. Indices count from 0 and serial numbers from 1, and the code converts between them
 * wherever they meet. Requests for another story type give null, an empty list or an empty range.
 */
#include "core/document/StringDocument.h"

#include "core/document/ItemMarkup.h"
#include "core/document/ItemReader.h"
#include "core/document/ITocNode.h"
#include "core/models/TreeModel.h"
#include "core/xml/MarkupText.h"

namespace Vesk::Document::StringListDocument {

namespace {

// The same constants build the element filters and read the elements back, so both directions
// agree on the names.
const QString kFootnote = QStringLiteral("lfootnote");
const QString kEndnote = QStringLiteral("lendnote");
const QString kHeading = QStringLiteral("heading");
const QString kNoteId = QStringLiteral("noteId");

} // namespace

// --- items

StringItem::StringItem(std::weak_ptr<const StringDocument> document, int index, QString markup)
    : m_document(std::move(document)), m_index(index), m_markup(std::move(markup))
{}

QString StringItem::getItemId() const
{
    // Ids are the document's first id plus the index: with first id 100, the item at index 2 has
    // id "102". Once the document is gone the first id counts as 0, so the id changes.
    const auto document = m_document.lock();
    return QString::number((document ? document->firstId() : 0) + m_index);
}

std::shared_ptr<IRange> StringItem::getRange() const
{
    const auto self = shared_from_this();
    return std::make_shared<StringRange>(self, 0, self, getLength());
}

std::shared_ptr<IStory> StringItem::getStory() const
{
    const auto document = m_document.lock();
    return document ? document->story() : nullptr;
}

std::shared_ptr<IDocItem> StringItem::next() const
{
    const auto document = m_document.lock();
    // No upper check is needed, since itemAt gives null past the last item.
    return document ? document->itemAt(m_index + 1) : nullptr;
}

std::shared_ptr<IDocItem> StringItem::previous() const
{
    const auto document = m_document.lock();
    return document && m_index > 0 ? document->itemAt(m_index - 1) : nullptr;
}

std::shared_ptr<const IDocument> StringItem::getDocument() const
{
    return m_document.lock();
}

int StringItem::getLength() const
{
    // Measured from the markup once and then kept. A negative value means not measured yet, so an
    // empty item of length 0 is not measured again.
    if (m_length < 0)
        m_length = itemMarkup(*this)->length();
    return m_length;
}

// --- ranges

StringRange::StringRange(Item startItem, int startOffset, Item endItem, int endOffset)
{
    // The result is dropped on purpose of the signature: refused ends stay unset, and the range
    // then has no document, items or story.
    setRange(startItem, startOffset, endItem, endOffset);
}

std::shared_ptr<const StringDocument> StringRange::document() const
{
    return m_start ? std::dynamic_pointer_cast<const StringDocument>(m_start->getDocument()) : nullptr;
}

QVector<IRange::Item> StringRange::getItems() const
{
    QVector<Item> items;
    const auto doc = document();
    if (!doc || !m_end)
        return items;
    // Both end items are included, even when the end offset is 0. Serials 2 to 4 read indices 1 to
    // 3.
    for (int serial = m_start->getSerialNo(); serial <= m_end->getSerialNo(); ++serial)
        if (auto item = doc->itemAt(serial - 1))
            items << item;
    return items;
}

std::shared_ptr<const IStory> StringRange::getStory() const
{
    return m_start ? m_start->getStory() : nullptr;
}

bool StringRange::isInSameStory(const IRange& other) const
{
    const auto mine = document();
    const auto theirs = other.getDocument();
    // One document has one story, so sharing the document is enough. A range without a document
    // shares a story with nothing, itself included.
    return mine && theirs && mine == theirs;
}

QVector<std::shared_ptr<IPage>> StringRange::getPages() const
{
    // The offsets play no part, because the single page holds the whole text.
    const auto page = getStartPage();
    return page ? QVector<std::shared_ptr<IPage>>{page} : QVector<std::shared_ptr<IPage>>{};
}

std::shared_ptr<IPage> StringRange::getStartPage() const
{
    const auto doc = document();
    return doc ? doc->page() : nullptr;
}

// Both ends must be items of one string document, the end not before the start.
bool StringRange::setRange(const Item& startItem, int startOffset, const Item& endItem, int endOffset)
{
    if (!startItem || !endItem || startItem->getDocument() != endItem->getDocument() ||
        !std::dynamic_pointer_cast<const StringItem>(startItem) ||
        !std::dynamic_pointer_cast<const StringItem>(endItem))
        return false;
    // Pairs compare by serial number first and by offset only within the same item: (2, 5) to (3,
    // 0) is accepted, (2, 5) to (2, 4) is refused. Every check comes before the first assignment,
    // so a refusal leaves the old range intact. Offsets are not checked against the item's length.
    if (std::make_pair(startItem->getSerialNo(), startOffset) >
        std::make_pair(endItem->getSerialNo(), endOffset))
        return false;
    m_start = startItem;
    m_startOffset = startOffset;
    m_end = endItem;
    m_endOffset = endOffset;
    return true;
}

bool StringRange::setStartItem(const Item& item, int offset)
{
    // With no end yet, the range collapses to this place. Otherwise the end stays put, and a start
    // beyond it is refused; to move a range forward, set its end first.
    if (!m_end)
        return setRange(item, offset, item, offset);
    return setRange(item, offset, m_end, m_endOffset);
}

bool StringRange::setEndItem(const Item& item, int offset)
{
    // Mirrors setStartItem: an end before the current start is refused, so a range moving backward
    // needs its start set first.
    if (!m_start)
        return setRange(item, offset, item, offset);
    return setRange(m_start, m_startOffset, item, offset);
}

// --- the page

namespace {

class StringPageBreak : public IPageBreak
{
public:
    StringPageBreak(std::shared_ptr<IPage> page, std::shared_ptr<IRange> range)
        : m_page(std::move(page)), m_range(std::move(range))
    {}
    std::shared_ptr<IPage> getPage() const override { return m_page; }
    std::shared_ptr<IRange> getRange() const override { return m_range; }

private:
    std::shared_ptr<IPage> m_page;
    std::shared_ptr<IRange> m_range;
};

} // namespace

std::shared_ptr<IPageBreak> StringPage::getBreak(const std::shared_ptr<const IStory>& story) const
{
    const auto item = getStartItem(story);
    if (!item)
        return nullptr;
    // shared_from_this in a const method gives a pointer to const, while the break hands out a
    // mutable page, hence the cast. The break is a zero-length range at the start of the first
    // item, made anew on each call, so breaks can't be compared by pointer.
    return std::make_shared<StringPageBreak>(std::const_pointer_cast<StringPage>(shared_from_this()),
                                             std::make_shared<StringRange>(item, 0, item, 0));
}

QVector<std::shared_ptr<IPageBreak>> StringPage::getBreaks() const
{
    const auto document = m_document.lock();
    const auto pageBreak = document ? getBreak(document->story()) : nullptr;
    // A document without texts has no start item and therefore no break.
    return pageBreak ? QVector<std::shared_ptr<IPageBreak>>{pageBreak}
                     : QVector<std::shared_ptr<IPageBreak>>{};
}

std::shared_ptr<const IDocItem> StringPage::getStartItem(const std::shared_ptr<const IStory>& story) const
{
    const auto document = m_document.lock();
    // A null story stands for the main text.
    if (!document || (story && story->getType() != StoryType::MainText))
        return nullptr;
    return document->itemAt(0);
}

QVector<std::shared_ptr<IRange>> StringPage::getRanges() const
{
    const auto document = m_document.lock();
    const auto range = document ? getRange(document->story()) : nullptr;
    // Unlike getBreaks, this gives one entry even for a document without texts, because
    // getStoryRange then returns an empty range and not null.
    return range ? QVector<std::shared_ptr<IRange>>{range} : QVector<std::shared_ptr<IRange>>{};
}

std::shared_ptr<IRange> StringPage::getRange(const std::shared_ptr<const IStory>& story) const
{
    const auto document = m_document.lock();
    if (!document || (story && story->getType() != StoryType::MainText))
        return nullptr;
    return document->getStoryRange(document->story());
}

// --- formats

StringFormatFactory* StringFormatFactory::instance()
{
    static StringFormatFactory factory;
    return &factory;
}

Xml::XmlElementFilter StringFormatFactory::createXmlElementFilter(FormatType type) const
{
    switch (type) {
    case FormatType::Footnote:
        return {kFootnote, {}};
    case FormatType::Endnote:
        return {kEndnote, {}};
    case FormatType::Heading:
        return {kHeading, {}};
    default:
        // A name no element has: the document holds no such format.
        return {QStringLiteral(" "), {}};
    }
}

Xml::XmlElementFilter StringFormatFactory::createXmlElementFilterWithId(FormatType type,
                                                                        const QString& id) const
{
    Xml::XmlElementFilter filter = createXmlElementFilter(type);
    // Only notes carry an id; for other types the id is ignored and the filter matches by name
    // alone.
    if (type == FormatType::Footnote || type == FormatType::Endnote)
        filter.attributes.insert(kNoteId, id);
    return filter;
}

std::shared_ptr<IFormat> StringFormatFactory::createFormat(const Xml::XmlElement& element,
                                                           const std::shared_ptr<IRange>& range) const
{
    const FormatType type = getFormatType(element);
    if (type == FormatType::Footnote || type == FormatType::Endnote)
        return std::make_shared<StringNote>(range, element.getAttribute(kNoteId));
    return std::make_shared<SimpleFormat>(type, range);
}

FormatType StringFormatFactory::getFormatType(const Xml::XmlElement& element) const
{
    const QString name = element.getName();
    if (name == kFootnote)
        return FormatType::Footnote;
    if (name == kEndnote)
        return FormatType::Endnote;
    // Any other name counts as a heading, so the answer means something only for elements that one
    // of the filters has selected.
    return FormatType::Heading;
}

// --- the document

StringDocument::StringDocument(const QStringList& texts, const QLocale& locale)
    : StringDocument(texts, nullptr, locale, 0)
{}

StringDocument::StringDocument(const QStringList& texts, std::shared_ptr<ITocNode> toc, const QLocale& locale,
                               int firstId)
    : m_toc(std::move(toc)), m_locale(locale), m_firstId(firstId)
{
    // Only the markup is prepared here. Items can't be made in the constructor, because no
    // shared_ptr owns the document yet.
    m_texts.reserve(texts.size());
    for (const QString& text : texts)
        m_texts << toMarkup(text);
}

StringDocument::~StringDocument() = default;

QString StringDocument::toMarkup(const QString& text)
{
    // Text that already parses is kept unchanged, newlines included. Otherwise escaping must come
    // before the newline replacement, or the inserted break elements would be escaped too and show
    // as text.
    if (Xml::MarkupText(text).isWellFormed())
        return text;
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
}

void StringDocument::makeParts() const
{
    // The page doubles as the sign that the parts exist. It is made even when there are no texts,
    // so an empty document isn't built again on each call.
    if (m_page)
        return;
    // Empty if no shared_ptr owns the document. Items built then would never find their document,
    // and since the page is set they would not be rebuilt.
    const std::weak_ptr<const StringDocument> self = weak_from_this();
    m_items.reserve(m_texts.size());
    for (int i = 0; i < m_texts.size(); ++i)
        m_items << std::make_shared<StringItem>(self, i, m_texts.at(i));
    m_page = std::make_shared<StringPage>(self);
}

std::shared_ptr<StringItem> StringDocument::itemAt(int index) const
{
    makeParts();
    // value gives null for an index outside the list; callers such as next and getStartItem rely
    // on that.
    return m_items.value(index);
}

std::shared_ptr<StringPage> StringDocument::page() const
{
    makeParts();
    return m_page;
}

std::shared_ptr<IDocItem> StringDocument::getItemById(const QString& id) const
{
    // Reverses StringItem::getItemId: with first id 100, "102" gives index 2 and "99" gives null.
    bool ok = false;
    const int number = id.trimmed().toInt(&ok);
    if (!ok)
        return nullptr;
    // A first id near the top of int must not wrap the index.
    const qint64 index = qint64(number) - m_firstId;
    return index >= 0 && index < m_texts.size() ? itemAt(int(index)) : nullptr;
}

std::shared_ptr<IDocItem> StringDocument::getItemBySerialNo(const std::shared_ptr<const IStory>& story,
                                                            int serialNo) const
{
    if (story && story->getType() != StoryType::MainText)
        return nullptr;
    // Serial 1 is index 0; testing first also keeps the subtraction from overflowing at the lowest
    // int.
    return serialNo >= 1 ? itemAt(serialNo - 1) : nullptr;
}

QAbstractItemModel* StringDocument::getTOC() const
{
    if (!m_toc)
        return nullptr;
    // Built on the first request and owned by the document, so the returned pointer must not be
    // deleted or used after the document is gone.
    if (!m_tocModel)
        m_tocModel = std::make_unique<TreeModel>(m_toc, nullptr, false);
    return m_tocModel.get();
}

std::shared_ptr<IPage> StringDocument::getPageByPosition(int position) const
{
    return position == 0 ? page() : nullptr;
}

std::shared_ptr<IPage> StringDocument::getPageByNo(const QString&, const QString& pageNumber) const
{
    // The section title is ignored. The comparison is textual after trimming, so " 1 " matches and
    // "01" does not.
    return pageNumber.trimmed() == QLatin1String("1") ? page() : nullptr;
}

QVector<std::shared_ptr<IStory>> StringDocument::getStories(StoryType type) const
{
    return type == StoryType::MainText ? QVector<std::shared_ptr<IStory>>{m_story}
                                       : QVector<std::shared_ptr<IStory>>{};
}

std::shared_ptr<IStory> StringDocument::getStory(StoryType type, const QString&) const
{
    return type == StoryType::MainText ? m_story : nullptr;
}

QVector<std::shared_ptr<IRange>> StringDocument::getStoryRanges() const
{
    const auto range = getStoryRange(m_story);
    return range ? QVector<std::shared_ptr<IRange>>{range} : QVector<std::shared_ptr<IRange>>{};
}

std::shared_ptr<IRange> StringDocument::getStoryRange(const std::shared_ptr<const IStory>& story) const
{
    // Gives an empty range and never null, so callers need not test the pointer but may get a
    // range without items.
    if ((story && story->getType() != StoryType::MainText) || m_texts.isEmpty())
        return std::make_shared<StringRange>();
    // Only the last item has to be measured. Three texts give a range from index 0, offset 0, to
    // index 2 at its full length.
    const auto last = itemAt(m_texts.size() - 1);
    return std::make_shared<StringRange>(itemAt(0), 0, last, last->getLength());
}

bool StringDocument::isPageMarked(const IPage* page) const
{
    // Reads m_page directly, so asking doesn't build the parts; a page that was never made can't
    // be marked.
    return page && page == m_page.get() && m_page->isMarked();
}

void StringDocument::setPageMark(const IPage* page, bool marked)
{
    // The parameter hides the method of the same name, hence this->. Calling it also builds the
    // page, and a page of another document is ignored.
    if (page && page == this->page().get())
        m_page->setMark(marked);
}

QVector<std::shared_ptr<IPage>> StringDocument::getPageMarks(const QString&) const
{
    return m_page && m_page->isMarked() ? QVector<std::shared_ptr<IPage>>{m_page}
                                        : QVector<std::shared_ptr<IPage>>{};
}

std::shared_ptr<SearchIndex::IItemReader> StringDocument::getSearchIndexItemReader(ItemUnit unit) const
{
    // shared_from_this throws when no shared_ptr owns the document, so one built on the stack
    // can't be read this way.
    return std::make_shared<SearchIndex::SimpleItemReader>(shared_from_this(), unit);
}

} // namespace Vesk::Document::StringListDocument
