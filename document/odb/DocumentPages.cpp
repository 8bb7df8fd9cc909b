#include "core/models/SqlProxyModel.h"
#include "core/models/TreeModel.h"
#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/MappingPages.h"
#include "document/odb/Range.h"

#include <QCoreApplication>

#include <algorithm>
#include <optional>

namespace Vesk::Document::ODB {

namespace {
// Sections nest a few levels (volume, part, chapter, sub-chapter); the walk
// down from the top-level sections stops here whatever the file holds.
constexpr int maxSectionDepth = 256;

// Nothing but opening tags lies between a place in an item and a later page
// break in it: a range that starts at that place starts on the break's page.
bool onlyOpeningTagsBefore(const std::shared_ptr<const DocItem>& item, int from, int breakOffset)
{
    Range between(item, from, item, breakOffset);
    const QString raw = between.getXml().getRawContent();
    return between.getPlainText().isEmpty() && !raw.contains(QLatin1String("/>")) &&
           !raw.contains(QLatin1String("</"));
}
} // namespace

// --- table of contents ------------------------------------------------------

QAbstractItemModel* Document::getTOC() const
{
    if (!tocModel) {
        auto db = database();
        auto tm = getTransaction(db.get());
        auto root = Db::queryOne<Toc>(tm.database(), col("tableofContent", "ParentId").isNull());
        if (root) {
            tocModel = new TreeModel(root, nullptr, false);
            // Models live on the GUI thread, whichever thread asked first.
            if (QCoreApplication* app = QCoreApplication::instance())
                tocModel->moveToThread(app->thread());
        }
    }
    return tocModel;
}

QAbstractProxyModel* Document::getTOCList() const
{
    if (!tocList) {
        if (QAbstractItemModel* model = getTOC()) {
            // A child of the contents model, on the model's thread.
            SqlProxyModel* list = sqlProxyModelHelper(model, nullptr);
            list->moveToThread(model->thread());
            list->setParent(model);
            tocList = list;
        }
    }
    return tocList;
}

std::function<void(QString)> Document::getTOCListFilterFunction() const
{
    if (!tocList)
        return {};
    // Holds the document weakly: a filter kept past the document does nothing.
    std::weak_ptr<const Document> weak = shared_from_this();
    return [weak](QString filter) {
        auto document = weak.lock();
        if (!document || !document->tocList)
            return;
        if (auto* list = qobject_cast<SqlProxyModel*>(document->tocList.data()))
            list->setFilter(filter);
    };
}

// --- pages ------------------------------------------------------------------

QVector<std::shared_ptr<IPageLayout>> Document::getPageLayouts() const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    QVector<std::shared_ptr<IPageLayout>> layouts;
    for (auto& l : Db::query<PageLayout>(tm.database()))
        layouts << l;
    return layouts;
}

QVector<std::shared_ptr<IPage>> Document::getPages() const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    QVector<std::shared_ptr<IPage>> pages;
    for (auto& p : Db::query<Page>(tm.database()))
        pages << p;
    return pages;
}

QVector<StoryPageBreak> Document::getStoryPageBreaks(const std::shared_ptr<const IStory>& story) const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    QVector<StoryPageBreak> breaks;
    const auto own = Story::fromStory(story, &tm.database());
    if (!own)
        return breaks;
    // An item belongs to the story when its story row is equal to it, as a
    // page compares them; a damaged book may hold two such rows.
    QVariantList storyIds;
    for (const auto& s : Db::query<Story>(tm.database()))
        if (*s == *own)
            storyIds << s->getId();
    int lastPage = 0;
    for (const auto& row :
         Db::view<StoryPageBreakRow>(tm.database(), col("DocItem", "StoryId").in(storyIds))) {
        // A page begins where its first break in the story lies.
        if (row.pageId == lastPage)
            continue;
        lastPage = row.pageId;
        breaks.push_back({row.pageId - 1, row.docItemId, row.startOffset});
    }
    return breaks;
}

std::shared_ptr<IPage> Document::getPageByPosition(int position) const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    return Db::queryOne<Page>(tm.database(), col("Page", "id") == position + 1);
}

std::shared_ptr<IPage> Document::getPageByNo(const QString& sectionTitle, const QString& pageNumber) const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    const Db::Query title =
        sectionTitle.isNull() ? col("Section", "title").isNull() : col("Section", "title") == sectionTitle;
    const auto rows = Db::view<PageSection>(tm.database(), col("Page", "number") == pageNumber && title &&
                                                               col("Section", "ParentId").isNull());
    if (!rows.isEmpty())
        return Db::load<Page>(tm.database(), rows.first().pageId);

    // The page box names a page by its top-level section, while its breaks
    // may lie in sub-sections of it (volume, chapter, sub-chapter): such a
    // page is found under the top-level section its break's section lies in.
    // Flat books never get here with an answer the first query missed.
    const QString topTitle = sectionTitle.isNull() ? QStringLiteral("\"Top\".\"title\" IS NULL")
                                                   : QStringLiteral("\"Top\".\"title\" = ?");
    QVariantList values{pageNumber};
    if (!sectionTitle.isNull())
        values << sectionTitle;
    const auto nested = tm.database().select(
        QStringLiteral("WITH RECURSIVE \"Below\"(\"id\", \"topId\", \"depth\") AS ("
                       "SELECT \"id\", \"id\", 0 FROM \"Section\" WHERE \"ParentId\" IS NULL "
                       "UNION SELECT \"Section\".\"id\", \"Below\".\"topId\", \"Below\".\"depth\" + 1 "
                       "FROM \"Section\" JOIN \"Below\" ON \"Section\".\"ParentId\" = \"Below\".\"id\" "
                       "WHERE \"Below\".\"depth\" < %1) "
                       "SELECT \"Page\".\"id\" FROM \"Page\" "
                       "JOIN \"PageBreak\" ON \"PageBreak\".\"PageId\" = \"Page\".\"id\" "
                       "JOIN \"DocItem\" ON \"PageBreak\".\"DocItemId\" = \"DocItem\".\"id\" "
                       "JOIN \"Below\" ON \"Below\".\"id\" = \"DocItem\".\"SectionId\" "
                       "JOIN \"Section\" AS \"Top\" ON \"Top\".\"id\" = \"Below\".\"topId\" "
                       "WHERE \"Page\".\"number\" = ? AND %2 ORDER BY \"Page\".\"id\"")
            .arg(maxSectionDepth)
            .arg(topTitle),
        values, 1);
    if (nested.isEmpty())
        return nullptr;
    return Db::load<Page>(tm.database(), nested.first().value(0));
}

QStringList Document::getItemStartPageNumbers(const QVector<std::shared_ptr<const IDocItem>>& items) const
{
    auto db = database();
    QStringList numbers;
    numbers.reserve(items.size());
    // This book's items by serial number; any other as every document reads it.
    QVector<std::pair<int, int>> own;
    for (int i = 0; i < items.size(); ++i) {
        numbers << QString();
        const auto item = std::dynamic_pointer_cast<const DocItem>(items.at(i));
        if (item && item->getDB() == db.get() && item->story())
            own.append({item->getSerialNo(), i});
        else
            numbers[i] = IDocument::getItemStartPageNumbers({items.at(i)}).value(0);
    }
    if (own.isEmpty())
        return numbers;
    std::sort(own.begin(), own.end());

    // The breaks of the items and the last one before them, with their pages,
    // in one statement each: what getStartPage asks item by item.
    struct Break
    {
        int item = 0;
        int offset = 0;
        QString number;
        bool hasPage = false;
    };
    auto tm = getTransaction(db.get());
    const QString columns = QStringLiteral(
        "SELECT \"PageBreak\".\"DocItemId\", \"PageBreak\".\"StartOffset\", \"PageBreak\".\"PageId\", "
        "\"Page\".\"id\", \"Page\".\"number\" FROM \"PageBreak\" LEFT JOIN \"Page\" ON "
        "\"Page\".\"id\"=\"PageBreak\".\"PageId\" WHERE ");
    auto toBreak = [](const Db::Row& row) {
        // A break whose page is missing cannot be read, as when it is loaded.
        if (row.value(2).isValid() && !row.value(3).isValid())
            throw Db::ObjectNotPersistent();
        return Break{row.value(0).toInt(), row.value(1).toInt(), row.value(4).toString(),
                     row.value(3).isValid()};
    };
    const auto before = tm.database().select(
        columns + QStringLiteral("\"PageBreak\".\"DocItemId\"<? ORDER BY \"PageBreak\".\"DocItemId\" DESC, "
                                 "\"PageBreak\".\"StartOffset\" DESC"),
        {own.first().first}, 1);
    const auto rows = tm.database().select(
        columns + QStringLiteral("\"PageBreak\".\"DocItemId\" BETWEEN ? AND ? ORDER BY "
                                 "\"PageBreak\".\"DocItemId\", \"PageBreak\".\"StartOffset\""),
        {own.first().first, own.last().first});

    // Walking up the items: the last break before the item, and its own.
    std::optional<Break> last;
    if (!before.isEmpty())
        last = toBreak(before.first());
    int next = 0;
    for (int k = 0; k < own.size(); ++k) {
        const auto [serial, index] = own.at(k);
        // An item asked for twice.
        if (k > 0 && own.at(k - 1).first == serial) {
            numbers[index] = numbers.at(own.at(k - 1).second);
            continue;
        }
        while (next < rows.size() && rows.at(next).value(0).toInt() < serial)
            last = toBreak(rows.at(next++));
        QVector<Break> breaks;
        while (next < rows.size() && rows.at(next).value(0).toInt() == serial)
            breaks << toBreak(rows.at(next++));
        // As getStartPage decides for a range from the item's start.
        std::optional<Break> found;
        std::optional<Break> candidate;
        for (const Break& b : qAsConst(breaks)) {
            if (b.offset < 0) {
                candidate = b;
                continue;
            }
            if (b.offset == 0) {
                found = b;
                break;
            }
            // Text before the break: the item has countable characters,
            // which its stored length counts (as ranges take it).
            const auto item = std::static_pointer_cast<const DocItem>(items.at(index));
            if (item->getLength() <= 0 && onlyOpeningTagsBefore(item, 0, b.offset))
                candidate = b;
            break;
        }
        if (!found && candidate && candidate->hasPage)
            found = candidate;
        if (!found)
            found = last;
        if (found && found->hasPage)
            numbers[index] = found->number;
        if (!breaks.isEmpty())
            last = breaks.last();
    }
    return numbers;
}

// --- ranges -----------------------------------------------------------------

QVector<std::shared_ptr<IPage>> Range::getPages() const
{
    auto start = std::dynamic_pointer_cast<Page>(getStartPage());
    auto end = std::dynamic_pointer_cast<Page>(getEndPage());
    if (!start || !end)
        return {};
    auto tm = Document::getTransaction(startItem.get());
    QVector<std::shared_ptr<IPage>> pages;
    for (auto& p : Db::query<Page>(tm.database(),
                                   col("Page", "id") >= start->getId() && col("Page", "id") <= end->getId()))
        pages << p;
    return pages;
}

std::shared_ptr<IPage> Range::getStartPage() const
{
    if (!isValid())
        return nullptr;
    auto tm = Document::getTransaction(startItem.get());
    const int serial = startItem->getSerialNo();
    const auto breaks =
        Db::query<PageBreak>(tm.database(), (col("PageBreak", "DocItemId") == serial) + "ORDER BY" +
                                                col("PageBreak", "StartOffset") + "ASC");
    std::shared_ptr<IPage> candidate;
    for (const auto& b : breaks) {
        const int offset = b->getStartOffset();
        if (offset < startOffset) {
            candidate = b->getPage();
            continue;
        }
        if (offset == startOffset)
            return b->getPage();
        if (onlyOpeningTagsBefore(startItem, startOffset, offset))
            candidate = b->getPage();
        break;
    }
    if (candidate)
        return candidate;
    auto before = Db::queryOne<PageBreak>(
        tm.database(), (col("PageBreak", "DocItemId") < serial) + "ORDER BY" + col("PageBreak", "DocItemId") +
                           "DESC," + col("PageBreak", "StartOffset") + "DESC");
    return before ? before->getPage() : nullptr;
}

std::shared_ptr<IPage> Range::getEndPage() const
{
    if (!isValid())
        return nullptr;
    auto tm = Document::getTransaction(startItem.get());
    const int serial = endItem->getSerialNo();
    auto last = Db::queryOne<PageBreak>(
        tm.database(),
        ((col("PageBreak", "DocItemId") == serial && col("PageBreak", "StartOffset") < endOffset) ||
         col("PageBreak", "DocItemId") < serial) +
            "ORDER BY" + col("PageBreak", "DocItemId") + "DESC," + col("PageBreak", "StartOffset") + "DESC");
    if (last)
        return last->getPage();
    return Db::queryOne<Page>(tm.database(), Db::Query("ORDER BY") + col("Page", "id") + "DESC limit 1");
}

std::shared_ptr<IRange> Range::tocAnchor(bool* inMainText) const
{
    *inMainText = story && story->getType() == StoryType::MainText;
    if (*inMainText)
        return nullptr;
    // A note sits under the entry current at the end of the main text of
    // the page it starts on.
    auto document = startItem->getDocument();
    auto page = getStartPage();
    auto main = document ? document->getMainStory() : nullptr;
    auto pageRange = page && main ? page->getRange(main) : nullptr;
    if (!pageRange || !pageRange->getEndItem())
        return nullptr;
    return pageRange->getEndItem()->getRange();
}

std::shared_ptr<Toc> Range::startTocEntry() const
{
    auto tm = Document::getTransaction(startItem.get());
    const int serial = startItem->getSerialNo();
    return Db::queryOne<Toc>(tm.database(), (col("tableofContent", "DocItemId") < serial ||
                                             col("tableofContent", "DocItemId") == serial) +
                                                "ORDER BY" + col("tableofContent", "id") + "DESC");
}

QModelIndex Range::getStartToc(QAbstractItemModel* model) const
{
    if (!isValid())
        return QModelIndex();
    bool inMainText = false;
    if (const auto anchor = tocAnchor(&inMainText); !inMainText)
        return anchor ? anchor->getStartToc(model) : QModelIndex();
    auto entry = startTocEntry();
    if (!entry)
        return QModelIndex();
    if (!model) {
        auto document = startItem->getDocument();
        model = document ? document->getTOC() : nullptr;
    }
    return entry->index(model, nullptr);
}

QString Range::getTocTitle(QAbstractItemModel* model) const
{
    if (model || !isValid())
        return IRange::getTocTitle(model);
    bool inMainText = false;
    if (const auto anchor = tocAnchor(&inMainText); !inMainText)
        return anchor ? anchor->getTocTitle(nullptr) : QString();
    const auto entry = startTocEntry();
    return entry ? entry->data(0, Qt::DisplayRole).toString() : QString();
}

} // namespace Vesk::Document::ODB
