/*
 * Holds a stretch of a document from an offset in one item to an offset in another, and reads the
 * items between them from the database. The setters keep both ends in one story and in order, and
 * leave the range as it was when they refuse. getItems and getItem share the condition built by
 * storyItems, so they agree on which items belong to the range.
 */
#include "document/odb/Range.h"

#include "document/odb/DocItem.h"
#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/Story.h"

#include <stdexcept>

namespace Vesk::Document::ODB {

namespace {

bool sameStory(const std::shared_ptr<const IStory>& a, const std::shared_ptr<const IStory>& b)
{
    // Two missing stories count as the same; a missing one never equals a present one.
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

// Two items of the store lie in one story when their stories are equal.
bool itemsInOneStory(const DocItem& a, const DocItem& b)
{
    if (!a.story() || !b.story())
        return !a.story() && !b.story();
    return *a.story() == *b.story();
}

// Offsets matter only within one item: from item 5 offset 20 to item 6 offset 3 is in order, while
// item 5 offset 20 to item 5 offset 3 is not. Equal positions are accepted.
bool endsInOrder(const DocItem& start, int startOffset, const DocItem& end, int endOffset)
{
    if (end.getSerialNo() != start.getSerialNo())
        return end.getSerialNo() > start.getSerialNo();
    return endOffset >= startOffset;
}

} // namespace

Range::Range(std::shared_ptr<const DocItem> startItem, int startOffset,
             std::shared_ptr<const DocItem> endItem, int endOffset)
{
    // With either item missing, the range is built without a check and takes no story. Unlike the
    // setters, the constructor does not test the order of the ends.
    if (startItem && endItem) {
        if (!itemsInOneStory(*startItem, *endItem))
            throw std::runtime_error("startItem and lastItems should be in the same Story");
        story = startItem->story();
    }
    // The parameters hide the members of the same name, hence `this->`. The moves come last
    // because the check above still needs the pointers.
    this->startItem = std::move(startItem);
    this->startOffset = startOffset;
    this->endItem = std::move(endItem);
    this->endOffset = endOffset;
}

std::shared_ptr<Range> Range::CreateEmptyRange()
{
    return std::make_shared<Range>();
}

std::shared_ptr<IRange> Range::clone() const
{
    // The copy has its own ends and offsets but shares the item objects.
    return std::make_shared<Range>(startItem, startOffset, endItem, endOffset);
}

bool Range::isInSameStory(const IRange& other) const
{
    return sameStory(story, other.getStory());
}

bool Range::setRange(const Item& start, int startOff, const Item& end, int endOff)
{
    // The cast gives null for a null item and for one that is not a DocItem; both are refused.
    auto s = std::dynamic_pointer_cast<const DocItem>(start);
    auto e = std::dynamic_pointer_cast<const DocItem>(end);
    if (!s || !e || !itemsInOneStory(*s, *e) || !endsInOrder(*s, startOff, *e, endOff))
        return false;
    startItem = s;
    startOffset = startOff;
    endItem = e;
    endOffset = endOff;
    // The story follows the items, so that a filled empty range has one.
    story = s->story();
    return true;
}

// Moves one end against the other, so it fails on a range without an end item; setRange is the way
// to fill an empty range. The story needs no update, as the new item must lie in the story of the
// end that stays.
bool Range::setStartItem(const Item& item, int offset)
{
    auto s = std::dynamic_pointer_cast<const DocItem>(item);
    if (!s || !endItem || !itemsInOneStory(*s, *endItem) || !endsInOrder(*s, offset, *endItem, endOffset))
        return false;
    startItem = s;
    startOffset = offset;
    return true;
}

bool Range::setEndItem(const Item& item, int offset)
{
    auto e = std::dynamic_pointer_cast<const DocItem>(item);
    if (!e || !startItem || !itemsInOneStory(*startItem, *e) ||
        !endsInOrder(*startItem, startOffset, *e, offset))
        return false;
    endItem = e;
    endOffset = offset;
    return true;
}

QVector<IRange::Item> Range::getItems() const
{
    if (isEmpty())
        return {};
    // A range within one item is answered without a query.
    if (*startItem == *endItem)
        return {startItem};
    auto tm = Document::getTransaction(startItem.get());
    const auto found = Db::query<DocItem>(tm.database(), storyItems() + "ORDER BY" + col("DocItem", "id"));
    QVector<Item> items;
    items.reserve(found.size());
    for (const auto& item : found)
        items << item;
    return items;
}

IRange::Item Range::getItem(int index) const
{
    if (!isValid())
        return nullptr;
    if (index == 0)
        return startItem;
    if (index < 0)
        return nullptr;
    // For example, if the range's story has items 10, 11 and 14 and another story owns 12 and 13,
    // index 2 gives item 14.
    auto tm = Document::getTransaction(startItem.get());
    // The index counts the range's own items: ids of other stories and gaps
    // between ids do not count.
    return Db::queryOne<DocItem>(tm.database(), storyItems() + "ORDER BY" + col("DocItem", "id") +
                                                    Db::Query(QStringLiteral("LIMIT 1 OFFSET ?"), {index}));
}

// Both end items must be set, as they are used unchecked here. The bounds are inclusive, and when
// the start item has no story they alone decide.
Db::Query Range::storyItems() const
{
    Db::Query condition =
        col("DocItem", "id") >= startItem->getSerialNo() && col("DocItem", "id") <= endItem->getSerialNo();
    if (startItem->story())
        condition = condition && startItem->story()->itemCondition();
    return condition;
}

std::shared_ptr<ISection> Range::getStartSection() const
{
    return startItem ? startItem->getSection() : nullptr;
}

} // namespace Vesk::Document::ODB
