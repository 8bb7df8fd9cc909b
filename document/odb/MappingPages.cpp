/*
 * Reads pages, page breaks, page layouts and contents entries as objects, and several joins over
 * them as plain view rows. The Traits functions build objects, follow their references and call
 * init with PostLoad once the fields are set. The ViewTraits functions give flat rows without
 * loading objects, which suits walks over many pages. Columns are read by position throughout, so
 * a SELECT list and the fromRow that reads it must change together.
 */
#include "document/odb/MappingPages.h"

#include "document/odb/Enums.h"
#include "document/odb/Mapping.h"

namespace Vesk::Db {

using namespace Vesk::Document;
using namespace Vesk::Document::ODB;

namespace {
// Loads an object a row points to; NULL gives none, a missing row fails.
template <class T> std::shared_ptr<T> pointee(Database& db, const QVariant& id)
{
    return id.isValid() ? load<T>(db, id) : nullptr;
}
} // namespace

QString Traits<Page>::querySql()
{
    // The layout is joined for the sake of conditions and gives no columns. Being a left join, it
    // keeps pages whose PageLayoutId is NULL.
    return QStringLiteral(
        "SELECT \"Page\".\"id\", \"Page\".\"serialNo\", \"Page\".\"number\", "
        "\"Page\".\"PageLayoutId\" FROM \"Page\" LEFT JOIN \"PageLayout\" AS \"PageLayoutId\" ON "
        "\"PageLayoutId\".\"id\"=\"Page\".\"PageLayoutId\"");
}

QString Traits<Page>::findSql()
{
    return QStringLiteral("SELECT \"Page\".\"id\", \"Page\".\"serialNo\", \"Page\".\"number\", "
                          "\"Page\".\"PageLayoutId\" FROM \"Page\" WHERE \"Page\".\"id\"=?");
}

std::shared_ptr<Page> Traits<Page>::fromRow(Database& db, const Row& row)
{
    auto page = std::make_shared<Page>();
    page->id = row.value(0).toInt();
    page->serialNo = row.value(1).toInt();
    page->number = row.value(2).toString();
    // The layout is loaded along with the page, so a page that names a layout which does not exist
    // fails to load.
    page->layout = pointee<PageLayout>(db, row.value(3));
    page->init(CallbackEvent::PostLoad, db);
    return page;
}

QString Traits<PageBreak>::querySql()
{
    // No order is given here; a caller that depends on the order of breaks has to ask for one.
    return QStringLiteral("SELECT \"PageBreak\".\"PageId\", \"PageBreak\".\"DocItemId\", "
                          "\"PageBreak\".\"StartOffset\" FROM \"PageBreak\"");
}

std::shared_ptr<PageBreak> Traits<PageBreak>::fromRow(Database& db, const Row& row)
{
    auto pageBreak = std::make_shared<PageBreak>();
    // Page and item are both loaded at once, and either may be null afterwards. Where just the ids
    // are wanted, StoryPageBreakRow gives them without building these objects.
    pageBreak->page = pointee<Page>(db, row.value(0));
    pageBreak->item = pointee<DocItem>(db, row.value(1));
    pageBreak->startOffset = row.value(2).toInt();
    pageBreak->init(CallbackEvent::PostLoad, db);
    return pageBreak;
}

QString Traits<PageLayout>::querySql()
{
    return QStringLiteral(
        "SELECT \"PageLayout\".\"id\", \"PageLayout\".\"startPageNumber\" FROM \"PageLayout\"");
}

QString Traits<PageLayout>::findSql()
{
    return querySql() + QStringLiteral(" WHERE \"PageLayout\".\"id\"=?");
}

std::shared_ptr<PageLayout> Traits<PageLayout>::fromRow(Database& db, const Row& row)
{
    auto layout = std::make_shared<PageLayout>();
    layout->id = row.value(0).toInt();
    layout->startPageNumber = row.value(1).toInt();
    layout->init(CallbackEvent::PostLoad, db);
    return layout;
}

namespace {
// Shared by querySql and findSql, so both give fromRow the same positions. The text ends without a
// space, which is why whatever is added to it begins with one.
const char* const kTocColumns =
    "SELECT \"tableofContent\".\"title\", \"tableofContent\".\"id\", \"tableofContent\".\"levelNo\", "
    "\"tableofContent\".\"ParentId\", \"tableofContent\".\"DocItemId\", \"tableofContent\".\"startOffset\", "
    "\"tableofContent\".\"endOffset\" FROM \"tableofContent\"";
}

QString Traits<Toc>::querySql()
{
    // Both joins are left joins: top entries have no parent and an entry may have no item, yet
    // both have to stay in the result.
    return QString::fromLatin1(kTocColumns) +
           QStringLiteral(" LEFT JOIN \"tableofContent\" AS \"ParentId\" ON "
                          "\"ParentId\".\"id\"=\"tableofContent\".\"ParentId\" LEFT JOIN \"DocItem\" AS "
                          "\"DocItemId\" ON \"DocItemId\".\"id\"=\"tableofContent\".\"DocItemId\"");
}

QString Traits<Toc>::findSql()
{
    return QString::fromLatin1(kTocColumns) + QStringLiteral(" WHERE \"tableofContent\".\"id\"=?");
}

std::shared_ptr<Toc> Traits<Toc>::fromRow(Database& db, const Row& row)
{
    auto toc = std::make_shared<Toc>();
    // Here the title is column 0 and the id column 1, unlike the other tables, where the id comes
    // first.
    toc->title = row.value(0).toString();
    toc->id = row.value(1).toInt();
    toc->levelNo = row.value(2).toInt();
    if (row.value(3).isValid()) {
        // The parent comes with the entry, up to the top; a loop is damage.
        static thread_local int depth = 0;
        // This counter is separate from the one for sections. Depths 0 to 256 pass, so an entry
        // with 257 ancestors loads and one with 258 throws.
        if (depth > 256)
            throw Exception("the table of contents of the book database forms a cycle");
        ++depth;
        try {
            toc->parent = load<Toc>(db, row.value(3));
        } catch (...) {
            // Lowered on failure too, since the counter stays with the thread and would otherwise
            // make later, sound chains look too deep.
            --depth;
            throw;
        }
        --depth;
    }
    if (row.value(4).isValid())
        toc->item = LazyPtr<DocItem>(db, row.value(4));
    // A NULL offset reads as 0, the same as a real offset at the start of the item.
    toc->startOffset = row.value(5).toInt();
    toc->endOffset = row.value(6).toInt();
    toc->init(CallbackEvent::PostLoad, db);
    return toc;
}

QString ViewTraits<PageCount>::sql()
{
    // A count without grouping gives one row even for an empty table, with the value 0.
    return QStringLiteral("SELECT count(\"Page\".\"id\") FROM \"Page\"");
}

QString ViewTraits<PageSection>::sql()
{
    // The joins lead from page to break to item to section, so a condition can pick pages by
    // section. A page comes once for each of its breaks: with three breaks it gives three rows,
    // and with none it still gives one.
    return QStringLiteral("SELECT \"Page\".\"id\" FROM \"Page\""
                          " LEFT JOIN \"PageBreak\" ON \"PageBreak\".\"PageId\"=\"Page\".\"id\""
                          " LEFT JOIN \"DocItem\" ON \"PageBreak\".\"DocItemId\"=\"DocItem\".\"id\""
                          " LEFT JOIN \"Section\" ON \"DocItem\".\"SectionId\"=\"Section\".\"id\"");
}

QString ViewTraits<PageStory>::sql()
{
    // A page without a break has a NULL item, which fromRow turns into 0. A condition on the story
    // drops such rows. Page::stepInStory relies on that and takes just the first row, so repeated
    // pages do no harm there.
    return QStringLiteral("SELECT \"Page\".\"id\", \"DocItem\".\"id\" FROM \"Page\""
                          " LEFT JOIN \"PageBreak\" ON \"PageBreak\".\"PageId\"=\"Page\".\"id\""
                          " LEFT JOIN \"DocItem\" ON \"PageBreak\".\"DocItemId\"=\"DocItem\".\"id\""
                          " LEFT JOIN \"Story\" ON \"DocItem\".\"StoryId\"=\"Story\".\"id\"");
}

QString ViewTraits<StoryPageBreakRow>::sql()
{
    // A page walk never meets a break of a page that does not exist; a break
    // in an item that does not exist leads nowhere.
    return QStringLiteral("SELECT \"PageBreak\".\"PageId\", \"PageBreak\".\"DocItemId\", "
                          "\"PageBreak\".\"StartOffset\" FROM \"PageBreak\""
                          " JOIN \"Page\" ON \"PageBreak\".\"PageId\"=\"Page\".\"id\""
                          " JOIN \"DocItem\" ON \"PageBreak\".\"DocItemId\"=\"DocItem\".\"id\"");
}

QString ViewTraits<StoryPageBreakRow>::tail()
{
    // A page's breaks in stored order, as a page reads them.
    return QStringLiteral("ORDER BY \"PageBreak\".\"PageId\" ASC, \"PageBreak\".\"rowid\" ASC");
}

QString ViewTraits<DocItemWithPageBreak>::sql()
{
    // One row for each break in an item, with the item's content repeated: two breaks give two
    // rows with the same context. An item without breaks still gives one row.
    return QStringLiteral("SELECT \"DocItem\".\"id\", \"Story\".\"type\", \"Story\".\"name\", "
                          "\"DocItem\".\"context\", \"PageBreak\".\"PageId\", \"PageBreak\".\"StartOffset\", "
                          "\"Page\".\"number\" FROM \"DocItem\""
                          " LEFT JOIN \"Story\" ON \"DocItem\".\"StoryId\"=\"Story\".\"id\""
                          " LEFT JOIN \"PageBreak\" ON \"PageBreak\".\"DocItemId\"=\"DocItem\".\"id\""
                          " LEFT JOIN \"Page\" ON \"PageBreak\".\"PageId\"=\"Page\".\"id\"");
}

QString ViewTraits<DocItemWithPageBreak>::tail()
{
    // Keeps the rows of one item together, with its breaks in page order, so a reader can gather
    // an item by watching for a change of id.
    return QStringLiteral("ORDER BY \"DocItem\".\"id\" ASC, \"PageBreak\".\"PageId\" ASC");
}

DocItemWithPageBreak ViewTraits<DocItemWithPageBreak>::fromRow(Database&, const Row& row)
{
    DocItemWithPageBreak v;
    v.id = row.value(0).toInt();
    // A NULL type, as for an item without a story, leaves the type v was made with.
    if (row.value(1).isValid())
        v.storyType = storyTypeNames().value(row.value(1).toString());
    v.storyName = row.value(2).toString();
    v.context = row.value(3).toByteArray();
    // An item without a break gets pageId 0, startOffset 0 and an empty page number. The offset
    // alone can't tell this from a break at the start of the item.
    v.pageId = row.value(4).toInt();
    v.startOffset = row.value(5).toInt();
    v.pageNumber = row.value(6).toString();
    return v;
}

} // namespace Vesk::Db
