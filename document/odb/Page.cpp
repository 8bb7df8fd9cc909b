/*
 * Answers what a page holds in each story of a book, and which pages come before and after it. A
 * page stores no text: its breaks say where it starts in a story, and getRange finds the end from
 * the next page that has a break in that story. The answers are read from the database at each
 * call rather than kept in the page. Stories passed in are first turned into the database's own by
 * resolve, which throws for a foreign one.
 */
#include "document/odb/Page.h"

#include "document/odb/DocItem.h"
#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/MappingPages.h"
#include "document/odb/Range.h"
#include "document/odb/Story.h"

#include <stdexcept>

namespace Vesk::Document::ODB {

namespace {
std::shared_ptr<const Story> resolve(const std::shared_ptr<const IStory>& story, Db::Database* db)
{
    // A story the book does not have is an error, whereas a story that merely has no break on the
    // page gives null in the callers.
    auto own = Story::fromStory(story, db);
    if (!own)
        throw std::runtime_error("The document dose not include this story");
    return own;
}
} // namespace

std::shared_ptr<IPage> PageBreak::getPage() const
{
    return page;
}

std::shared_ptr<IRange> PageBreak::getRange() const
{
    // A break is a point, so both ends are the same: offset 120 gives the empty range 120 to 120.
    return std::make_shared<Range>(item, startOffset, item, startOffset);
}

QVector<std::shared_ptr<PageBreak>> Page::breaks() const
{
    auto tm = Document::getTransaction(this);
    return Db::query<PageBreak>(tm.database(), col("PageBreak", "PageId") == id);
}

QVector<std::shared_ptr<IPageBreak>> Page::getBreaks() const
{
    QVector<std::shared_ptr<IPageBreak>> result;
    for (auto& b : breaks())
        result << b;
    return result;
}

std::shared_ptr<PageBreak> Page::breakIn(const std::shared_ptr<const IStory>& story) const
{
    auto own = resolve(story, getDB());
    for (auto& b : breaks()) {
        auto item = b->getItem();
        // Compared by value, as the item's story and the resolved one may be separate objects. The
        // first match is returned.
        if (item && item->story() && *item->story() == *own)
            return b;
    }
    return nullptr;
}

std::shared_ptr<IPageBreak> Page::getBreak(const std::shared_ptr<const IStory>& story) const
{
    return breakIn(story);
}

std::shared_ptr<const IDocItem> Page::getStartItem(const std::shared_ptr<const IStory>& story) const
{
    auto b = breakIn(story);
    return b ? b->getItem() : nullptr;
}

std::shared_ptr<const ISection> Page::getTopmostSection() const
{
    const auto all = breaks();
    if (all.isEmpty() || !all.first()->getItem())
        return nullptr;
    // The first break decides, whatever story it lies in.
    auto section = all.first()->getItem()->getSection();
    return section ? section->getTopmostParent() : nullptr;
}

std::shared_ptr<IRange> Page::getRange(const std::shared_ptr<const IStory>& story) const
{
    if (!story)
        return nullptr;
    auto own = resolve(story, getDB());
    auto b = breakIn(own);
    if (!b || !b->getItem())
        return nullptr;
    std::shared_ptr<const DocItem> startItem = b->getItem();
    const int startOffset = b->getStartOffset();
    std::shared_ptr<const DocItem> endItem = startItem;
    // The end of the start item serves as the end when nothing better is found below.
    int endOffset = startItem->getLength();
    // This steps over pages without a break in the story. If page 12 has a footnote break and the
    // next one is on page 15, the footnote range of page 12 runs up to the break on 15.
    auto following = std::dynamic_pointer_cast<Page>(next(own));
    if (following) {
        if (auto nb = following->breakIn(own); nb && nb->getItem()) {
            // The page stops where the next one starts: breaks at item 5, offset 120 and item 8,
            // offset 40 give the range from 5:120 to 8:40.
            endItem = nb->getItem();
            endOffset = nb->getStartOffset();
        }
    } else {
        auto tm = Document::getTransaction(this);
        // No later page has a break in this story, so the text runs to the end of its last item,
        // the one with the highest id.
        auto last = Db::queryOne<DocItem>(tm.database(), (col("DocItem", "StoryId") == own->getId()) +
                                                             "ORDER BY" + col("DocItem", "id") + "DESC");
        if (last) {
            endItem = last;
            endOffset = last->getLength();
        }
    }
    return std::make_shared<Range>(startItem, startOffset, endItem, endOffset);
}

QVector<std::shared_ptr<IRange>> Page::getRanges() const
{
    QVector<std::shared_ptr<IRange>> ranges;
    auto document = Document::getDocument(getDB());
    if (!document)
        return ranges;
    for (const auto& story : document->getStories())
        if (auto r = getRange(story))
            ranges << r;
    return ranges;
}

std::shared_ptr<IPage> Page::next() const
{
    auto tm = Document::getTransaction(this);
    // Neighbours are found by id: from page 7 this is page 8, or null when no page has that id.
    return Db::queryOne<Page>(tm.database(), col("Page", "id") == id + 1);
}

std::shared_ptr<IPage> Page::previous() const
{
    auto tm = Document::getTransaction(this);
    return Db::queryOne<Page>(tm.database(), col("Page", "id") == id - 1);
}

std::shared_ptr<IPage> Page::stepInStory(const std::shared_ptr<const IStory>& story, bool forward) const
{
    auto own = resolve(story, getDB());
    auto tm = Document::getTransaction(this);
    // Unlike the plain next and previous, this takes any higher or lower id, so pages without the
    // story are passed over.
    const Db::Query condition = (forward ? col("Page", "id") > id : col("Page", "id") < id) &&
                                col("DocItem", "StoryId") == own->getId();
    // The order puts the nearest page first and the limit of 1 keeps just that. From page 7, with
    // breaks on pages 3, 5 and 9, forward gives 9 and backward 5.
    const auto rows = Db::view<PageStory>(
        tm.database(), condition + "ORDER BY" + col("Page", "id") + (forward ? "ASC" : "DESC"), 1);
    if (rows.isEmpty())
        return nullptr;
    return Db::load<Page>(tm.database(), rows.first().pageId);
}

std::shared_ptr<IPage> Page::next(const std::shared_ptr<const IStory>& story) const
{
    return stepInStory(story, true);
}

std::shared_ptr<IPage> Page::previous(const std::shared_ptr<const IStory>& story) const
{
    return stepInStory(story, false);
}

bool Page::isMarked() const
{
    // A page that belongs to no database has no document to ask, so it counts as unmarked.
    if (!getDB())
        return false;
    auto document = Document::getDocument(getDB());
    return document && document->isPageMarked(this);
}

} // namespace Vesk::Document::ODB
