/*
 * Limits a flat source to its first m_shown rows. Proxy row n is source row n, so mapping needs
 * only bounds checks, and m_shown is the one piece of state that decides what views see.
 * fetchMore() raises it by a batch as a row insertion, while signals from the source recompute it
 * inside a reset.
 */
#include "core/models/LazyProxyModel.h"

#include <algorithm>

namespace Vesk {

// A batch of at least 1 guarantees that fetchMore() makes progress and announces a range that is
// not empty.
LazyProxyModel::LazyProxyModel(QObject* parent, int batchSize)
    : QAbstractProxyModel(parent), m_batchSize(std::max(batchSize, 1))
{}

LazyProxyModel::~LazyProxyModel() = default;

void LazyProxyModel::setSourceModel(QAbstractItemModel* source)
{
    beginResetModel();
    // Without this the former source would go on triggering resets here after being replaced.
    for (const auto& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(source);
    m_shown = source ? std::min(source->rowCount(), m_batchSize) : 0;
    if (source) {
        // The source's two reset signals bracket this model's reset: the first opens it, and
        // onSourceReset() closes it.
        m_connections << connect(source, &QAbstractItemModel::modelAboutToBeReset, this,
                                 &LazyProxyModel::beginResetModel)
                      << connect(source, &QAbstractItemModel::modelReset, this,
                                 &LazyProxyModel::onSourceReset);
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
                            &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved}) {
            m_connections << connect(source, signal, this, &LazyProxyModel::onSourceRowsChanged);
        }
        m_connections
            << connect(source, &QAbstractItemModel::rowsMoved, this, &LazyProxyModel::onSourceRowsChanged)
            << connect(source, &QAbstractItemModel::layoutChanged, this, &LazyProxyModel::onSourceRowsChanged)
            << connect(source, &QAbstractItemModel::dataChanged, this, &LazyProxyModel::onSourceDataChanged)
            << connect(source, &QAbstractItemModel::headerDataChanged, this,
                       &LazyProxyModel::headerDataChanged);
    }
    endResetModel();
}

void LazyProxyModel::onSourceReset()
{
    // Goes back to the first batch, however far views had fetched. No begin call here, as
    // modelAboutToBeReset has already made it.
    m_shown = std::min(sourceModel()->rowCount(), m_batchSize);
    endResetModel();
}

void LazyProxyModel::onSourceRowsChanged()
{
    beginResetModel();
    const int rows = sourceModel()->rowCount();
    // Keeps what was fetched, within the source's size. With batches of 20: 60 shown and 45 rows
    // left gives 45; 5 shown and a source grown to 30 gives 20.
    m_shown = std::min(rows, std::max(m_shown, m_batchSize));
    endResetModel();
}

void LazyProxyModel::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                         const QVector<int>& roles)
{
    if (!topLeft.isValid() || !bottomRight.isValid() || topLeft.row() >= m_shown)
        return;
    // Cut to the shown rows: with 20 shown, a change of rows 10 to 50 is passed on as 10 to 19.
    // One that starts at row 20 or later was dropped above.
    const int last = std::min(bottomRight.row(), m_shown - 1);
    emit dataChanged(index(topLeft.row(), topLeft.column()), index(last, bottomRight.column()), roles);
}

QModelIndex LazyProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= m_shown || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex LazyProxyModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int LazyProxyModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_shown;
}

int LazyProxyModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QModelIndex LazyProxyModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel() || proxyIndex.model() != this)
        return QModelIndex();
    return sourceModel()->index(proxyIndex.row(), proxyIndex.column());
}

QModelIndex LazyProxyModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    // Source rows not fetched yet have no proxy index, so callers must expect an invalid one even
    // for a valid source row.
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel() || sourceIndex.parent().isValid() ||
        sourceIndex.row() >= m_shown)
        return QModelIndex();
    return index(sourceIndex.row(), sourceIndex.column());
}

bool LazyProxyModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && sourceModel() && m_shown < sourceModel()->rowCount();
}

void LazyProxyModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    // The last batch may be short: with 45 rows and batches of 20, `last` is 39 when 20 are shown,
    // then 44 when 40 are.
    const int last = std::min(sourceModel()->rowCount(), m_shown + m_batchSize) - 1;
    beginInsertRows(QModelIndex(), m_shown, last);
    // Raised between the begin and end calls because rowCount() answers from it, and views expect
    // the new count once the insertion ends.
    m_shown = last + 1;
    endInsertRows();
}

} // namespace Vesk
