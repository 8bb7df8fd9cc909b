/*
 * Presents a document to Qt views as a flat, one-column list whose rows are either the paragraphs
 * of one story or the book's pages. setItemUnit() chooses the story and unit and rebuilds the row
 * tables, on which all other methods rely. Rows are turned into text ranges on demand through a
 * small cache, and two conversions lead from an item and offset to a row and back. In page mode a
 * row can also carry the page's footnotes as a second range.
 */
#include "core/document/Model.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IStory.h"
#include "core/document/ItemMarkup.h"
#include "core/models/Roles.h"

#include <QDebug>

#include <algorithm>
#include <exception>

namespace Vesk::Document {

namespace {
// The number of rows whose ranges are kept.
constexpr int kCachedRows = 64;
} // namespace

Model::Model(std::shared_ptr<IDocument> document, QObject* parent)
    : QAbstractItemModel(parent), m_document(std::move(document))
{
    setItemUnit(ItemUnit::Parag, StoryType::MainText, QString());
}

Model::~Model() = default;

std::shared_ptr<IDocument> Model::getDocument() const
{
    return m_document;
}

void Model::setItemUnit(ItemUnit unit, StoryType type, const QString& name)
{
    // All row tables and the cache change between begin and end of the reset, so that views drop
    // their old indexes instead of using them on the new rows.
    beginResetModel();
    m_unit = unit;
    m_serials.clear();
    m_pages.clear();
    m_pageRows.clear();
    m_cache.clear();
    m_cacheOrder.clear();
    m_story = m_document ? m_document->getStory(type, name) : nullptr;
    m_footnoteStory = m_document ? m_document->getStory(StoryType::Footnote, QString()) : nullptr;
    // Without a story both tables stay empty and rowCount() is 0. The row checks elsewhere thus
    // also guarantee that m_document and m_story are set.
    if (m_story) {
        if (unit == ItemUnit::Parag) {
            if (auto range = m_document->getStoryRange(m_story)) {
                // A range's items may include other stories' items between
                // its ends.
                const auto items = range->getItems();
                m_serials.reserve(items.size());
                for (const auto& item : items)
                    if (auto story = item->getStory(); story && *story == *m_story)
                        m_serials << item->getSerialNo();
            }
        } else {
            m_pages = m_document->getPages();
            // Pages are found by their position, which need not equal the row, so the map gives
            // the row for each.
            for (int row = 0; row < m_pages.size(); ++row)
                m_pageRows.insert(m_pages.at(row)->getPosition(), row);
        }
    }
    endResetModel();
}

void Model::showFootnote(bool show)
{
    if (show == m_showFootnote)
        return;
    // The number of rows does not depend on this flag, only what a page row contains. Dropping the
    // cached ranges and reporting changed data is therefore enough, and views keep their place.
    m_showFootnote = show;
    m_cache.clear();
    m_cacheOrder.clear();
    if (m_unit == ItemUnit::Page && !m_pages.isEmpty())
        emit dataChanged(index(0, 0), index(m_pages.size() - 1, 0));
}

// In paragraph mode the row's item is looked up by its serial number; in page mode the result is
// the page's part of the chosen story. Null means a row out of bounds or nothing found.
std::shared_ptr<IRange> Model::getRowRange(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (m_unit == ItemUnit::Parag) {
        auto item = m_document->getItemBySerialNo(m_story, m_serials.at(row));
        return item ? item->getRange() : nullptr;
    }
    return m_pages.at(row)->getRange(m_story);
}

RangeList Model::rowRanges(int row) const
{
    auto cached = m_cache.constFind(row);
    if (cached != m_cache.constEnd())
        return *cached;
    // Footnotes are added only if the model is not itself showing the footnote story, which would
    // list the same notes twice.
    RangeList ranges;
    if (auto range = getRowRange(row))
        ranges << range;
    // A page's footnotes follow its text.
    if (m_unit == ItemUnit::Page && m_showFootnote && m_footnoteStory && !(*m_footnoteStory == *m_story))
        if (auto notes = m_pages.at(row)->getRange(m_footnoteStory))
            ranges << notes;
    // A row is added to the order only on a miss, so it stands there once. Eviction follows the
    // order of insertion, not of use: the 65th row drops the first one stored, even if that was
    // just read.
    m_cache.insert(row, ranges);
    m_cacheOrder.push_back(row);
    if (int(m_cacheOrder.size()) > kCachedRows) {
        m_cache.remove(m_cacheOrder.front());
        m_cacheOrder.pop_front();
    }
    return ranges;
}

int Model::pageRow(const std::shared_ptr<IPage>& page) const
{
    return page ? m_pageRows.value(page->getPosition(), -1) : -1;
}

QModelIndex Model::getDocItemIndex(const std::shared_ptr<const IDocItem>& item, int offset, int* rest) const
{
    if (rest)
        *rest = 0;
    if (!item || !m_story)
        return QModelIndex();
    if (m_unit == ItemUnit::Parag) {
        const int serial = item->getSerialNo();
        // The binary search needs m_serials in ascending order. With serials 3, 5 and 9, serial 5
        // gives row 1, while 6 lands on 9, differs from it and gives no index.
        const auto it = std::lower_bound(m_serials.cbegin(), m_serials.cend(), serial);
        if (it == m_serials.cend() || *it != serial)
            return QModelIndex();
        // The row begins where the item does, so the offset carries over unchanged.
        if (rest)
            *rest = offset;
        return index(int(it - m_serials.cbegin()), 0);
    }
    // The range is narrowed to the single point at the offset before its page is asked for. An
    // item running over a page break would otherwise always lead to the page it starts on.
    auto place = item->getRange();
    if (!place || !place->setRange(item, offset, item, offset))
        return QModelIndex();
    auto page = place->getStartPage();
    const int row = pageRow(page);
    if (row < 0)
        return QModelIndex();
    // In page mode the rest counts from the start of the page's text in the story, not from the
    // item. A negative answer from the search becomes 0.
    if (rest)
        if (auto text = page->getRange(m_story))
            *rest = std::max(0, text->findBoundary(RangeBoundary(item, offset), RangeUnit::Countable));
    return index(row, 0);
}

// The way back from a row and offset to a place in the text. A bad row or a missing item or range
// gives a default boundary.
RangeBoundary Model::getRangeBoundaryByIndex(int row, int offset, RangeUnit unit) const
{
    if (row < 0 || row >= rowCount())
        return RangeBoundary();
    if (m_unit == ItemUnit::Parag) {
        std::shared_ptr<const IDocItem> item = m_document->getItemBySerialNo(m_story, m_serials.at(row));
        if (!item)
            return RangeBoundary();
        // Only plain text offsets need the parsed markup to be mapped; others are used as given.
        // Either is then held within the item, so 40 in an item of length 25 becomes 25.
        const int counted = unit == RangeUnit::PlainText ? itemMarkup(*item)->offsetAt(offset) : offset;
        return RangeBoundary(item, std::clamp(counted, 0, item->getLength()));
    }
    auto text = m_pages.at(row)->getRange(m_story);
    if (!text)
        return RangeBoundary();
    // The start is moved on a clone, which leaves the page's own range as it was.
    auto place = text->clone();
    place->moveStart(std::max(offset, 0), unit);
    return place->getStartBoundary();
}

std::shared_ptr<const IDocItem> Model::getDocItemByIndex(int row, int offset) const
{
    return getRangeBoundaryByIndex(row, offset, RangeUnit::Countable).getItem();
}

std::shared_ptr<IPage> Model::getPage(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    if (m_unit == ItemUnit::Page)
        return m_pages.at(row);
    // A paragraph belongs to the page it starts on, even where it runs on to the next.
    auto range = getRowRange(row);
    return range ? range->getStartPage() : nullptr;
}

QModelIndex Model::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= rowCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex Model::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int Model::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_unit == ItemUnit::Parag ? m_serials.size() : m_pages.size();
}

int Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant Model::data(const QModelIndex& index, int role) const
{
    // An index of another model may carry a row that means something else here, so it is refused.
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return QVariant();
    // Views ask from paint and event code: a fault of the book shows as an
    // empty row, never as an exception through Qt.
    try {
        if (role == IRangeRole)
            return QVariant::fromValue(rowRanges(index.row()));
        if (role == Qt::DisplayRole) {
            QStringList texts;
            for (const auto& range : rowRanges(index.row()))
                texts << range->getPlainText();
            // Page text and footnotes come as separate ranges, so the notes start on a new line.
            return texts.join(QLatin1Char('\n'));
        }
    } catch (const std::exception& e) {
        qWarning() << "Document model: row" << index.row() << "cannot be read:" << e.what();
    }
    return QVariant();
}

QHash<int, QByteArray> Model::roleNames() const
{
    // The inherited names are kept, and the added one lets QML delegates reach the ranges by name.
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names.insert(IRangeRole, QByteArrayLiteral("IRangeRole"));
    return names;
}

} // namespace Vesk::Document
