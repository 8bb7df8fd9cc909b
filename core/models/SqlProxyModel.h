#pragma once

#include "platform/os/Export.h"

#include <QAbstractProxyModel>
#include <QPersistentModelIndex>
#include <QVector>

namespace Vesk {

// A flat list of every row of a tree model (depth first), narrowed by a
// filter text. The filter is matched in memory on the normalised text of
// each row; it never becomes part of any statement.
class VESK_EXPORT SqlProxyModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit SqlProxyModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    // Rows whose normalised display text contains the normalised filter;
    // an empty filter shows every row.
    void setFilter(const QString& filter);
    QString filter() const { return m_filter; }

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

private:
    void rebuild() const;
    QString m_filter;
    mutable bool m_built = false;
    mutable QVector<QPersistentModelIndex> m_rows;
};

// A list proxy over `source`, owned by `parent`.
VESK_EXPORT SqlProxyModel* sqlProxyModelHelper(QAbstractItemModel* source, QObject* parent);

} // namespace Vesk
