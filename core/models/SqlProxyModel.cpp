/*
 * Flattens a source model into one list of rows and keeps those whose text holds the filter. A new
 * source, a new filter or a structural signal from the source empties the cached rows inside a
 * model reset; the walk over the tree waits until a row count or a mapping is asked for. The cache
 * holds persistent indexes to column 0 of the source, and a proxy row is simply a position in that
 * cache.
 */
#include "core/models/SqlProxyModel.h"

#include "core/text/TextPreProcess.h"

#include <functional>

namespace Vesk {

SqlProxyModel::SqlProxyModel(QObject* parent) : QAbstractProxyModel(parent) {}

void SqlProxyModel::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    // Without this the former source would go on resetting the proxy after it has been replaced.
    if (sourceModel())
        disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        auto reset = [this] {
            beginResetModel();
            m_built = false;
            m_rows.clear();
            endResetModel();
        };
        connect(model, &QAbstractItemModel::modelReset, this, reset);
        connect(model, &QAbstractItemModel::layoutChanged, this, reset);
        connect(model, &QAbstractItemModel::rowsInserted, this, reset);
        connect(model, &QAbstractItemModel::rowsRemoved, this, reset);
    }
    m_built = false;
    m_rows.clear();
    endResetModel();
}

void SqlProxyModel::setFilter(const QString& filter)
{
    beginResetModel();
    m_filter = filter;
    m_built = false;
    m_rows.clear();
    endResetModel();
}

void SqlProxyModel::rebuild() const
{
    m_built = true;
    m_rows.clear();
    QAbstractItemModel* source = sourceModel();
    if (!source)
        return;
    const Utility::WordNormalizationSettings settings(0x0200);
    const QString wanted = Utility::TextPreProcess::normalizeWord(m_filter.trimmed(), settings);
    // A parent that fails the test does not hide its descendants, since the walk goes on below it
    // either way. Without a filter, A with children a1 and a2, followed by B, gives rows 0 to 3 in
    // the order A, a1, a2, B.
    std::function<void(const QModelIndex&)> visit = [&](const QModelIndex& parent) {
        const int rows = source->rowCount(parent);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = source->index(r, 0, parent);
            if (wanted.isEmpty() ||
                Utility::TextPreProcess::normalizeWord(index.data(Qt::DisplayRole).toString(), settings)
                    .contains(wanted))
                m_rows.push_back(index);
            visit(index);
        }
    };
    visit(QModelIndex());
}

QModelIndex SqlProxyModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid())
        return QModelIndex();
    if (!m_built)
        rebuild();
    // A row beyond the list gives an invalid index here instead of an out-of-range access.
    const QPersistentModelIndex& row = m_rows.value(proxyIndex.row());
    return row.isValid() ? sourceModel()->index(row.row(), proxyIndex.column(), row.parent()) : QModelIndex();
}

QModelIndex SqlProxyModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid())
        return QModelIndex();
    if (!m_built)
        rebuild();
    // The cache knows column 0 only, so other columns are compared through their sibling there. A
    // row that the filter left out ends as an invalid index.
    const QModelIndex first = sourceIndex.sibling(sourceIndex.row(), 0);
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i) == first)
            return createIndex(i, sourceIndex.column());
    return QModelIndex();
}

QModelIndex SqlProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex SqlProxyModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int SqlProxyModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (!m_built)
        rebuild();
    return m_rows.size();
}

int SqlProxyModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    return 1;
}

SqlProxyModel* sqlProxyModelHelper(QAbstractItemModel* source, QObject* parent)
{
    auto* proxy = new SqlProxyModel(parent);
    proxy->setSourceModel(source);
    return proxy;
}

} // namespace Vesk
