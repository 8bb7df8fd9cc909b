/*
 * Builds the range operations on a few primitives: the start and end items with their offsets,
 * getItems, clone and setRange. Places are compared as pairs of serial number and counted offset.
 * Plain-text positions are a second scale, and itemMarkup converts between the two inside one
 * item. Methods that move or widen a range work out new ends on local copies and then hand them to
 * setRange. Marks are found through the format factory of the start item's document.
 */
#include "core/document/IRange.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/ISound.h"
#include "core/document/IStory.h"
#include "core/document/ItemMarkup.h"

#include <QAbstractItemModel>
#include <QDebug>

#include <algorithm>
#include <exception>
#include <utility>

namespace Vesk::Document {

namespace {

using Item = IRange::Item;
using Position = std::pair<int, int>; // serial number, counted offset

// Needs a start item; callers check isValid first. Pairs compare by serial number and then by
// offset, so (5, 90) lies before (6, 0).
Position startOf(const IRange& r)
{
    return {r.getStartItem()->getSerialNo(), r.getStartOffset()};
}

Position endOf(const IRange& r)
{
    return {r.getEndItem()->getSerialNo(), r.getEndOffset()};
}

// Units other than PlainText share the counted scale, here and in the two conversions below.
int unitLength(const IDocItem& item, RangeUnit unit)
{
    if (unit == RangeUnit::PlainText)
        return itemMarkup(item)->plainText().size();
    return item.getLength();
}

// Counted offset <-> offset in `unit`; a start and an end of a range map to
// different plain-text positions when white space lies between letters.
int toUnit(const IDocItem& item, int offset, RangeUnit unit, bool asStart)
{
    if (unit != RangeUnit::PlainText)
        return offset;
    auto markup = itemMarkup(item);
    return asStart ? markup->startIndex(offset) : markup->endIndex(offset);
}

int fromUnit(const IDocItem& item, int value, RangeUnit unit)
{
    if (unit != RangeUnit::PlainText)
        return value;
    return itemMarkup(item)->offsetAt(value);
}

// Moves a place by `count` units through the items of its story; stops at
// the story's ends (false when it had to).
bool advance(Item& item, int& offset, int count, RangeUnit unit, bool asStart)
{
    // With items of length 10, 4 and 20, a move by 9 from offset 8 of the first gives 17, then 7
    // in the second and 3 in the third, where it stops. Crossing from one item to the next costs
    // nothing.
    int p = toUnit(*item, offset, unit, asStart) + count;
    bool complete = true;
    for (;;) {
        const int length = unitLength(*item, unit);
        // A place exactly at an item's length stays at that item's end and does not become the
        // start of the next.
        if (p > length) {
            auto next = item->next();
            if (!next) {
                p = length;
                complete = false;
                break;
            }
            p -= length;
            item = next;
        } else if (p < 0) {
            auto previous = item->previous();
            if (!previous) {
                p = 0;
                complete = false;
                break;
            }
            item = previous;
            // The length of the item just entered is added: -3 before an item becomes 7 in a
            // previous item of length 10.
            p += unitLength(*item, unit);
        } else {
            break;
        }
    }
    offset = fromUnit(*item, p, unit);
    return complete;
}

bool isWordChar(uint c)
{
    // Marks count as word characters, so a combining sign does not split the word it stands in.
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == 0x200C || c == 0x0640;
}

// The UTF-16 units of the word character that ends at (begins at) position
// i of a text; 0 when none does. A character beyond the BMP is one, of two.
int wordCharBefore(const QString& text, int i)
{
    if (i <= 0)
        return 0;
    // Pairs are tested before single units. A lone surrogate falls through to the test below, is
    // no letter there and gives 0, which ends the loops in normalizeToWordBoundary.
    if (i >= 2 && text.at(i - 1).isLowSurrogate() && text.at(i - 2).isHighSurrogate())
        return isWordChar(QChar::surrogateToUcs4(text.at(i - 2), text.at(i - 1))) ? 2 : 0;
    return isWordChar(text.at(i - 1).unicode()) ? 1 : 0;
}

int wordCharAt(const QString& text, int i)
{
    if (i >= text.size())
        return 0;
    if (i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate())
        return isWordChar(QChar::surrogateToUcs4(text.at(i), text.at(i + 1))) ? 2 : 0;
    return isWordChar(text.at(i).unicode()) ? 1 : 0;
}

} // namespace

IRange::~IRange() = default;

// Cuts the range down to one item. For a range from item 3, offset 5, to item 6, offset 2, item 3
// gives 5 to its length, item 4 the whole item and item 6 gives 0 to 2. An item outside these
// serial numbers gives null.
std::shared_ptr<IRange> IRange::getItemRange(const Item& item) const
{
    if (!item || !isValid())
        return nullptr;
    const int serial = item->getSerialNo();
    const int first = getStartItem()->getSerialNo();
    const int last = getEndItem()->getSerialNo();
    if (serial < first || serial > last)
        return nullptr;
    const int start = serial == first ? getStartOffset() : 0;
    const int end = serial == last ? getEndOffset() : item->getLength();
    auto range = item->getRange();
    if (!range || !range->setRange(item, start, item, end))
        return nullptr;
    return range;
}

QVector<std::shared_ptr<IRange>> IRange::getItemRanges() const
{
    QVector<std::shared_ptr<IRange>> ranges;
    for (const Item& item : getItems())
        if (auto r = getItemRange(item))
            ranges << r;
    return ranges;
}

int IRange::getStartOffset(RangeUnit unit) const
{
    auto item = getStartItem();
    // A start maps with asStart set and an end without it, so the white space at either edge can
    // fall outside the plain text.
    return item ? toUnit(*item, getStartOffset(), unit, true) : getStartOffset();
}

int IRange::getEndOffset(RangeUnit unit) const
{
    auto item = getEndItem();
    return item ? toUnit(*item, getEndOffset(), unit, false) : getEndOffset();
}

bool IRange::isValid() const
{
    // The items must be checked before startOf and endOf read their serial numbers. Equal ends
    // pass the test below: an empty range is valid.
    if (!getStartItem() || !getEndItem() || getStartOffset() < 0 || getEndOffset() < 0)
        return false;
    return startOf(*this) <= endOf(*this);
}

bool IRange::isNull() const
{
    // A range with just one of its two items is neither null nor valid.
    return !getStartItem() && !getEndItem();
}

bool IRange::isEmpty() const
{
    // An invalid range counts as empty, so a caller that returns on isEmpty needs no further
    // isValid.
    return !isValid() || startOf(*this) == endOf(*this);
}

bool IRange::isInRange(const IRange& other) const
{
    if (!isValid() || !other.isValid() || !isInSameStory(other))
        return false;
    // Shared ends are allowed, so a valid range lies in itself.
    return startOf(other) >= startOf(*this) && endOf(other) <= endOf(*this);
}

bool IRange::hasOverlap(const IRange& other) const
{
    if (!isValid() || !other.isValid() || !isInSameStory(other))
        return false;
    // An empty range overlaps whatever it touches: 5 to 5 overlaps 5 to 9. Two ranges with content
    // must share some of it, so 0 to 5 and 5 to 9 do not overlap.
    if (isEmpty() || other.isEmpty())
        return startOf(other) <= endOf(*this) && startOf(*this) <= endOf(other);
    return startOf(other) < endOf(*this) && startOf(*this) < endOf(other);
}

bool IRange::isFollowing(const IRange& other) const
{
    if (!isValid() || !other.isValid() || !isInSameStory(other))
        return false;
    if (startOf(*this) == endOf(other))
        return true;
    // The end of one item and the start of the next of its story are the same place.
    if (getStartOffset() != 0 || other.getEndOffset() < other.getEndItem()->getLength())
        return false;
    const Item after = other.getEndItem()->next();
    return after && after->getSerialNo() == getStartItem()->getSerialNo();
}

bool IRange::isEqual(const IRange& other, RangeUnit unit) const
{
    // Two null ranges are equal. A range that lacks one item equals nothing, as the next test
    // shows.
    if (isNull() || other.isNull())
        return isNull() && other.isNull();
    if (!getStartItem() || !getEndItem() || !other.getStartItem() || !other.getEndItem())
        return false;
    return getStartItem()->getSerialNo() == other.getStartItem()->getSerialNo() &&
           getEndItem()->getSerialNo() == other.getEndItem()->getSerialNo() &&
           getStartOffset(unit) == other.getStartOffset(unit) &&
           getEndOffset(unit) == other.getEndOffset(unit);
}

QVector<std::shared_ptr<IEndnote>> IRange::getEndnotes() const
{
    QVector<std::shared_ptr<IEndnote>> notes;
    // A limit of 0 means no limit.
    for (const auto& f : getFormats({FormatType::Endnote}, 0))
        if (auto n = std::dynamic_pointer_cast<IEndnote>(f))
            notes << n;
    return notes;
}

QVector<std::shared_ptr<IFootnote>> IRange::getFootnotes() const
{
    QVector<std::shared_ptr<IFootnote>> notes;
    for (const auto& f : getFormats({FormatType::Footnote}, 0))
        if (auto n = std::dynamic_pointer_cast<IFootnote>(f))
            notes << n;
    return notes;
}

namespace {

// The formats that elements matching `filters` make inside `range`.
QVector<std::shared_ptr<IFormat>> formatsOf(const IRange& range, const IFormatFactory& factory,
                                            const QVector<Xml::XmlElementFilter>& filters, int limit)
{
    QVector<std::shared_ptr<IFormat>> formats;
    for (const Item& item : range.getItems()) {
        const int first = range.getStartItem()->getSerialNo();
        const int last = range.getEndItem()->getSerialNo();
        const int serial = item->getSerialNo();
        // The middle items of a range count whole; the range's own offsets apply to its first and
        // last item.
        const int from = serial == first ? range.getStartOffset() : 0;
        const int to = serial == last ? range.getEndOffset() : item->getLength();
        auto markup = itemMarkup(*item);
        for (const Xml::XmlElement& element : markup->elements()) {
            bool matches = false;
            // One matching filter is enough, and an empty list of filters matches nothing.
            for (const auto& filter : filters)
                matches = matches || filter.matches(element);
            if (!matches)
                continue;
            const int start = markup->offsetAt(element.plainStart);
            // An item whose stored length is shorter than its markup: marks
            // past its end are left out, as its text is.
            const int end = std::min(markup->offsetAt(element.plainEnd), item->getLength());
            // With an item length of 30, a mark from 20 to 40 is cut to 20 to 30, while one that
            // starts at 35 has its end cut to 30 and is skipped here.
            if (start > end) {
                qWarning("A mark lies past the end of item %d; it is ignored.", serial);
                continue;
            }
            bool touches;
            // A mark without length counts at both edges of the range, and an empty range, such as
            // a cursor, finds marks that begin or end at it. Otherwise real overlap is needed: a
            // mark from 5 to 9 is not in a range from 9 to 12.
            if (start == end)
                touches = from <= start && start <= to;
            else if (from == to)
                touches = start <= from && from <= end;
            else
                touches = start < to && end > from;
            if (!touches)
                continue;
            auto elementRange = item->getRange();
            if (!elementRange || !elementRange->setRange(item, start, item, end))
                continue;
            // One mark that the factory cannot read must not cost the caller all the others.
            try {
                if (auto format = factory.createFormat(element, elementRange))
                    formats << format;
            } catch (const std::exception& e) {
                qWarning("A mark of item %d is ignored: %s", serial, e.what());
                continue;
            }
            // Tested after each mark, so the search stops inside an item and reads no further
            // ones.
            if (limit > 0 && formats.size() >= limit)
                return formats;
        }
    }
    return formats;
}

} // namespace

std::shared_ptr<IDestinationLink> IRange::getDestinationLink(const QString& id) const
{
    auto document = getDocument();
    IFormatFactory* factory = document ? document->getFormatFactory() : nullptr;
    if (!factory || !isValid())
        return nullptr;
    // The limit of 1 ends the search at the first format made. A format of another class gives
    // null through the cast.
    const auto found = formatsOf(*this, *factory,
                                 {factory->createXmlElementFilterWithId(FormatType::DestinationLink, id)}, 1);
    return found.isEmpty() ? nullptr : std::dynamic_pointer_cast<IDestinationLink>(found.first());
}

QVector<std::shared_ptr<IFormat>> IRange::getFormats(const QVector<FormatType>& types, int limit) const
{
    auto document = getDocument();
    IFormatFactory* factory = document ? document->getFormatFactory() : nullptr;
    // A document kind without inline formats has no factory and so gives an empty list.
    if (!factory || !isValid())
        return {};
    QVector<Xml::XmlElementFilter> filters;
    for (FormatType type : types)
        filters << factory->createXmlElementFilter(type);
    return formatsOf(*this, *factory, filters, limit);
}

QModelIndex IRange::getStartToc(QAbstractItemModel*) const
{
    return QModelIndex();
}

QString IRange::getTocTitle(QAbstractItemModel* model) const
{
    const QModelIndex index = getStartToc(model);
    // An invalid index stands for no contents entry and gives a null string.
    return index.isValid() ? index.data(Qt::DisplayRole).toString() : QString();
}

QString IRange::getPlainText() const
{
    if (isEmpty())
        return QString();
    QStringList parts;
    const int first = getStartItem()->getSerialNo();
    const int last = getEndItem()->getSerialNo();
    for (const Item& item : getItems()) {
        auto markup = itemMarkup(*item);
        const int serial = item->getSerialNo();
        const int from = markup->startIndex(serial == first ? getStartOffset() : 0);
        const int to = markup->endIndex(serial == last ? getEndOffset() : item->getLength());
        // An item without letters in the range still adds an empty part, so the text keeps one
        // line for each item.
        parts << (to > from ? markup->plainText().mid(from, to - from) : QString());
    }
    return parts.join(QLatin1Char('\n'));
}

Xml::SubXml IRange::getXml() const
{
    if (!isValid())
        return Xml::SubXml();
    const int first = getStartItem()->getSerialNo();
    const int last = getEndItem()->getSerialNo();
    // An empty range is valid and still gives a SubXml of length zero at its place, cut from its
    // start item alone.
    const QVector<Item> items = isEmpty() ? QVector<Item>{getStartItem()} : getItems();
    if (items.size() == 1) {
        auto markup = itemMarkup(*items.first());
        const int from = markup->sourceStart(markup->startIndex(getStartOffset()));
        const int to = markup->sourceEnd(markup->endIndex(getEndOffset()));
        // The start and the end map to text differently, so `to` may fall before `from`; the
        // length is then 0.
        return Xml::SubXml(markup->source(), from, std::max(0, to - from));
    }
    QString structured;
    // Source positions hold only within their own item's markup, so several items cannot be one
    // cut. Each is cut alone and the structured pieces are joined.
    for (const Item& item : items) {
        auto markup = itemMarkup(*item);
        const int serial = item->getSerialNo();
        const int from = markup->sourceStart(markup->startIndex(serial == first ? getStartOffset() : 0));
        const int to =
            markup->sourceEnd(markup->endIndex(serial == last ? getEndOffset() : item->getLength()));
        structured += Xml::SubXml(markup->source(), from, std::max(0, to - from)).getStructuredContent();
    }
    return Xml::SubXml::fromStructured(structured);
}

bool IRange::moveStart(int count, RangeUnit unit)
{
    if (!isValid())
        return false;
    Item item = getStartItem();
    int offset = getStartOffset();
    const bool complete = advance(item, offset, count, unit, true);
    Item endItem = getEndItem();
    int endOffset = getEndOffset();
    // A start moved past the end takes the end along: 3 to 5 moved by 4 becomes 7 to 7, not a
    // reversed range.
    if (std::make_pair(item->getSerialNo(), offset) > endOf(*this)) {
        endItem = item;
        endOffset = offset;
    }
    // setRange comes first, so the range moves as far as the story allows even when the result is
    // false because the count was not used up.
    return setRange(item, offset, endItem, endOffset) && complete;
}

bool IRange::moveEnd(int count, RangeUnit unit)
{
    if (!isValid())
        return false;
    Item item = getEndItem();
    int offset = getEndOffset();
    const bool complete = advance(item, offset, count, unit, false);
    Item startItem = getStartItem();
    int startOffset = getStartOffset();
    // The mirror of moveStart: an end moved before the start takes the start along, so 3 to 5
    // moved by -4 becomes 1 to 1.
    if (std::make_pair(item->getSerialNo(), offset) < startOf(*this)) {
        startItem = item;
        startOffset = offset;
    }
    return setRange(startItem, startOffset, item, offset) && complete;
}

bool IRange::setStartItem(const Item& item, int offset, RangeUnit unit)
{
    // The null test has to come first, as the conversion reads the item's markup.
    return item && setStartItem(item, fromUnit(*item, offset, unit));
}

bool IRange::setEndItem(const Item& item, int offset, RangeUnit unit)
{
    return item && setEndItem(item, fromUnit(*item, offset, unit));
}

QVector<std::shared_ptr<IResearch>> IRange::getResearches(IResearch::Types) const
{
    return {};
}

std::shared_ptr<IResearch> IRange::getNextResearch(IResearch::Types) const
{
    return nullptr;
}

std::shared_ptr<IResearch> IRange::getPreviousResearch(IResearch::Types) const
{
    return nullptr;
}

std::shared_ptr<IResearch> IRange::createResearch(IResearch::Type, const QString&)
{
    return nullptr;
}

QVector<std::shared_ptr<ISound>> IRange::getSounds() const
{
    auto document = getDocument();
    return document ? document->getSounds(this) : QVector<std::shared_ptr<ISound>>();
}

int IRange::getLength(RangeUnit unit) const
{
    if (isEmpty())
        return 0;
    // Counts the line breaks that getPlainText puts between items: texts of 3 and 4 letters give
    // 8. The counted sum below adds nothing between items, and neither do advance and
    // findBoundary.
    if (unit == RangeUnit::PlainText)
        return getPlainText().size();
    if (getStartItem()->getSerialNo() == getEndItem()->getSerialNo())
        return getEndOffset() - getStartOffset();
    int length = 0;
    const int first = getStartItem()->getSerialNo();
    const int last = getEndItem()->getSerialNo();
    for (const Item& item : getItems()) {
        const int serial = item->getSerialNo();
        const int from = serial == first ? getStartOffset() : 0;
        const int to = serial == last ? getEndOffset() : item->getLength();
        length += std::max(0, to - from);
    }
    return length;
}

std::shared_ptr<IRange> IRange::getIntersectionRange(const IRange& other) const
{
    if (!hasOverlap(other))
        return nullptr;
    // Takes the later start and the earlier end: 2 to 8 and 5 to 12 give 5 to 8. The work is done
    // on a clone, so neither range changes.
    const bool otherStartsLater = startOf(other) > startOf(*this);
    const bool otherEndsEarlier = endOf(other) < endOf(*this);
    auto result = clone();
    const Item startItem = otherStartsLater ? other.getStartItem() : getStartItem();
    const int startOffset = otherStartsLater ? other.getStartOffset() : getStartOffset();
    const Item endItem = otherEndsEarlier ? other.getEndItem() : getEndItem();
    const int endOffset = otherEndsEarlier ? other.getEndOffset() : getEndOffset();
    if (!result->setRange(startItem, startOffset, endItem, endOffset))
        return nullptr;
    return result;
}

int IRange::findBoundary(const RangeBoundary& boundary, RangeUnit unit) const
{
    if (boundary.isNull() || !isValid())
        return -1;
    const Position place{boundary.getItem()->getSerialNo(), boundary.getOffset()};
    // Both ends belong to the range here, so a place at the very end gives a distance and not -1.
    if (place < startOf(*this) || place > endOf(*this))
        return -1;
    const int first = getStartItem()->getSerialNo();
    if (place.first == first)
        return toUnit(*boundary.getItem(), boundary.getOffset(), unit, false) - getStartOffset(unit);
    int distance = 0;
    // Adds up the items before the place. From offset 4 in an item of length 10 to offset 3 in the
    // next is 6 + 3 = 9.
    for (const Item& item : getItems()) {
        const int serial = item->getSerialNo();
        if (serial == place.first) {
            distance += toUnit(*item, boundary.getOffset(), unit, false);
            break;
        }
        const int from = serial == first ? getStartOffset(unit) : 0;
        distance += unitLength(*item, unit) - from;
    }
    return distance;
}

void IRange::resize(int length, RangeUnit unit)
{
    if (!isValid())
        return;
    Item item = getStartItem();
    int offset = getStartOffset();
    // A negative length counts as 0 and makes the range empty at its start. A length past the
    // story's end stops there, and the result that would tell so is not used.
    advance(item, offset, std::max(0, length), unit, true);
    setRange(getStartItem(), getStartOffset(), item, offset);
}

// Drops empty edges of a range over several items. From the end of item 5 to offset 0 of item 7
// becomes the whole of item 6. The place in the text stays the same, but getItems no longer has to
// include items that give nothing.
void IRange::normalize()
{
    if (!isValid() || getStartItem()->getSerialNo() == getEndItem()->getSerialNo())
        return;
    Item startItem = getStartItem();
    int startOffset = getStartOffset();
    Item endItem = getEndItem();
    int endOffset = getEndOffset();
    if (startOffset >= startItem->getLength()) {
        if (auto next = startItem->next()) {
            startItem = next;
            startOffset = 0;
        }
    }
    // Compares with the start as already moved. From the end of item 5 to offset 0 of item 6, the
    // start is now 6:0; moving the end back to item 5 would reverse the range, so it stays empty
    // at 6:0.
    if (endOffset == 0 && endItem->getSerialNo() > startItem->getSerialNo()) {
        if (auto previous = endItem->previous()) {
            endItem = previous;
            endOffset = previous->getLength();
        }
    }
    setRange(startItem, startOffset, endItem, endOffset);
}

// Widens both ends to whole words, each within its own item. Where offsets equal text positions,
// an empty range at 5 in "one two" becomes 4 to 7.
void IRange::normalizeToWordBoundary()
{
    if (!isValid())
        return;
    auto startMarkup = itemMarkup(*getStartItem());
    const QString& startText = startMarkup->plainText();
    int i = startMarkup->startIndex(getStartOffset());
    while (const int n = wordCharBefore(startText, i))
        i -= n;
    auto endMarkup = itemMarkup(*getEndItem());
    const QString& endText = endMarkup->plainText();
    int j = endMarkup->endIndex(getEndOffset());
    while (const int n = wordCharAt(endText, j))
        j += n;
    // Going through plain text and back may land inside the old range, as white space has no fixed
    // place there. The min and max make sure that the range does not shrink.
    const int startOffset = std::min(startMarkup->offsetAt(i), getStartOffset());
    const int endOffset = std::max(endMarkup->offsetAt(j), getEndOffset());
    setRange(getStartItem(), startOffset, getEndItem(), endOffset);
}

std::shared_ptr<const IDocument> IRange::getDocument() const
{
    // Taken from the start item, so a range without one has no document and hence no formats or
    // sounds.
    auto item = getStartItem();
    return item ? item->getDocument() : nullptr;
}

bool IRange::operator<(const IRange& other) const
{
    // Invalid ranges sort before valid ones and are equivalent to each other, which keeps the
    // order usable for sorting.
    if (!isValid() || !other.isValid())
        return isValid() < other.isValid();
    if (startOf(*this) != startOf(other))
        return startOf(*this) < startOf(other);
    return endOf(*this) < endOf(other);
}

bool IRange::operator==(const IRange& other) const
{
    if (!isEqual(other, RangeUnit::Stored))
        return false;
    // isEqual compares serial numbers and offsets, which may agree between two books, so the
    // documents must be the same object as well. Null ranges have none to compare.
    return isNull() || getDocument() == other.getDocument();
}

} // namespace Vesk::Document
