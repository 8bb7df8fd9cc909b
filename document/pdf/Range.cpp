/*
 * Implements spans between two page items and the notes made from them. A span is two items with
 * offsets; the document is reached through the start item whenever pages or the items in between
 * have to be made. The setters test the new ends first and leave the old ones untouched on
 * refusal, while the constructor throws on a story mismatch. A Research copies the positions out
 * of a span, so later changes to the span don't reach it.
 */
#include "document/pdf/Range.h"

#include "document/pdf/Document.h"
#include "document/pdf/Items.h"

#include <stdexcept>

namespace Vesk::Document::PDF {

namespace {

// Null for a null item and for an item of another class.
std::shared_ptr<const DocItem> asPdfItem(const IRange::Item& item)
{
    return std::dynamic_pointer_cast<const DocItem>(item);
}

// Both items must be non-null, so callers test them first. Two items without a story count as
// matching; if just one lacks a story, they don't.
bool sameStory(const IRange::Item& a, const IRange::Item& b)
{
    const auto storyA = a->getStory();
    const auto storyB = b->getStory();
    if (!storyA || !storyB)
        return storyA == storyB;
    return *storyA == *storyB;
}

} // namespace

Range::Range(std::shared_ptr<const DocItem> startItem, int startOffset,
             std::shared_ptr<const DocItem> endItem, int endOffset)
    : m_startItem(std::move(startItem)), m_startOffset(startOffset), m_endItem(std::move(endItem)),
      m_endOffset(endOffset)
{
    // The story is taken when both ends are given; with an end missing the range has none. The
    // order of the ends isn't checked here, unlike in setRange().
    if (m_startItem && m_endItem) {
        const auto start = std::dynamic_pointer_cast<const Story>(m_startItem->getStory());
        const auto end = std::dynamic_pointer_cast<const Story>(m_endItem->getStory());
        if (!start || !end || *start != *end)
            throw std::runtime_error("startItem and lastItems should be in the same Story");
        m_story = start;
    }
}

std::shared_ptr<Range> Range::CreateEmptyRange()
{
    return std::make_shared<Range>();
}

QVector<IRange::Item> Range::getItems() const
{
    QVector<Item> items;
    if (!isValid())
        return items;
    // Both ends count: items 4 to 6 give 2 here and the loop runs 3 times. Once the document is
    // gone, getItem() yields null for the items between, and they are left out.
    const int count = m_endItem->getSerialNo() - m_startItem->getSerialNo();
    for (int i = 0; i <= count; ++i)
        if (Item item = getItem(i))
            items.append(item);
    return items;
}

IRange::Item Range::getStartItem() const
{
    return m_startItem;
}

IRange::Item Range::getEndItem() const
{
    return m_endItem;
}

std::shared_ptr<const Document> Range::startDocument() const
{
    if (!m_startItem)
        return {};
    return std::dynamic_pointer_cast<const Document>(m_startItem->getDocument());
}

IRange::Item Range::getItem(int index) const
{
    if (!isValid())
        return {};
    if (index == 0)
        return m_startItem;
    const int s = m_startItem->getSerialNo();
    const int e = m_endItem->getSerialNo();
    // The stored ends are handed out as they are, and the items between are made anew. From 4 to
    // 6, index 1 builds item 5, index 2 gives the end item and index 3 nothing.
    if (s + index < e) {
        const auto document = startDocument();
        if (!document)
            return {};
        return std::shared_ptr<const DocItem>(new DocItem(document, s + index));
    }
    if (s + index == e)
        return m_endItem;
    return {};
}

bool Range::isInSameStory(const IRange& other) const
{
    const auto otherStory = other.getStory();
    if (!m_story || !otherStory)
        return false;
    return *m_story == *otherStory;
}

QVector<std::shared_ptr<IPage>> Range::getPages() const
{
    QVector<std::shared_ptr<IPage>> pages;
    const auto document = startDocument();
    if (isEmpty() || !document)
        return pages;
    for (int i = m_startItem->getSerialNo(); i <= m_endItem->getSerialNo(); ++i)
        pages.append(std::shared_ptr<IPage>(new Page(document, i)));
    return pages;
}

std::shared_ptr<IPage> Range::getStartPage() const
{
    const auto document = startDocument();
    if (!isValid() || !document)
        return {};
    return std::shared_ptr<IPage>(new Page(document, m_startItem->getSerialNo()));
}

std::shared_ptr<IPage> Range::getEndPage() const
{
    const auto document = startDocument();
    if (!isValid() || !document)
        return {};
    return std::shared_ptr<IPage>(new Page(document, m_endItem->getSerialNo()));
}

Xml::SubXml Range::getXml() const
{
    const QString open = QStringLiteral("<range>");
    const QString close = QStringLiteral("</range>");
    if (isEmpty())
        return Xml::SubXml(open + close, open.size(), 0);
    // One character for each page the range takes in.
    int count = qMax(m_endItem->getSerialNo() - m_startItem->getSerialNo() - 1, 0);
    // From index 2 to index 5 there are 2 pages between. A start at offset 0 adds the start page,
    // and an end offset above 0 adds the end page, so offsets 0 and 1 give 4 stars.
    if (m_startOffset == 0)
        ++count;
    if (m_endOffset > 0)
        ++count;
    return Xml::SubXml(open + QString(count, QLatin1Char('*')) + close, open.size(), count);
}

bool Range::setRange(const Item& startItem, int startOffset, const Item& endItem, int endOffset)
{
    if (!startItem || !endItem || !sameStory(startItem, endItem))
        return false;
    const int s = startItem->getSerialNo();
    const int e = endItem->getSerialNo();
    // The ends may meet but not cross: item 3 at offset 5 to item 4 at offset 0 passes, while item
    // 3 at offset 5 to item 3 at offset 2 is refused. The test comes before the first assignment,
    // so a refusal changes nothing.
    if (e < s || (e == s && endOffset < startOffset))
        return false;
    m_startItem = asPdfItem(startItem);
    m_startOffset = startOffset;
    m_endItem = asPdfItem(endItem);
    m_endOffset = endOffset;
    return true;
}

bool Range::setStartItem(const Item& item, int offset)
{
    if (!item || !m_endItem || !sameStory(item, m_endItem))
        return false;
    const int s = item->getSerialNo();
    const int e = m_endItem->getSerialNo();
    if (e < s || (e == s && m_endOffset < offset))
        return false;
    m_startItem = asPdfItem(item);
    m_startOffset = offset;
    return true;
}

bool Range::setEndItem(const Item& item, int offset)
{
    if (!item || !m_startItem || !sameStory(item, m_startItem))
        return false;
    const int s = m_startItem->getSerialNo();
    const int e = item->getSerialNo();
    // A new end before the kept start is refused; the two are not swapped.
    if (e < s || (e == s && offset < m_startOffset))
        return false;
    m_endItem = asPdfItem(item);
    m_endOffset = offset;
    return true;
}

std::shared_ptr<IRange> Range::clone() const
{
    // The copy shares the items, and the constructor works out the story again.
    return std::make_shared<Range>(m_startItem, m_startOffset, m_endItem, m_endOffset);
}

const int Research::SCHEMA_VERSION = 1;

Research::Research(Type type, const QString& data, const Range& range) : m_type(type), m_data(data)
{
    // A missing item leaves its serial at 0.
    if (const auto start = asPdfItem(range.getStartItem()))
        m_startSerial = start->getSerialNo();
    if (const auto end = asPdfItem(range.getEndItem()))
        m_endSerial = end->getSerialNo();
    m_startOffset = range.getStartOffset();
    m_endOffset = range.getEndOffset();
    const Address start(range.getStartBoundary());
    m_startSectionTitle = start.getSectionTitle();
    m_startPageNumber = start.getPageNumber();
    m_startAddressOffset = start.getOffset();
    const Address end(range.getEndBoundary());
    m_endSectionTitle = end.getSectionTitle();
    m_endPageNumber = end.getPageNumber();
    m_endAddressOffset = end.getOffset();
}

Address Research::getStartAddress() const
{
    const auto document = m_document.lock();
    // The id comes from the live document, so it is empty when none is set or it is gone; title,
    // page number and offset are the ones saved at construction.
    return Address(document ? document->getId() : QString(), m_startSectionTitle, m_startPageNumber,
                   m_startAddressOffset);
}

Address Research::getEndAddress() const
{
    const auto document = m_document.lock();
    return Address(document ? document->getId() : QString(), m_endSectionTitle, m_endPageNumber,
                   m_endAddressOffset);
}

std::shared_ptr<const IDocument> Research::getDocument() const
{
    return m_document.lock();
}

} // namespace Vesk::Document::PDF
