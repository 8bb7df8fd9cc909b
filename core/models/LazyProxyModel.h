#pragma once

#include "platform/os/Export.h"

#include <QAbstractProxyModel>
#include <QMetaObject>
#include <QVector>

namespace Vesk {

// Shows the rows of a flat model a batch at a time: a view sees the first
// batch, and asks for the next ones (fetchMore) as it scrolls, so a model of
// many expensive rows is read only as far as it is shown. Insertions, moves
// and removals in the source reach views as a reset.
class VESK_EXPORT LazyProxyModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit LazyProxyModel(QObject* parent = nullptr, int batchSize = 20);
    ~LazyProxyModel() override;

    int batchSize() const { return m_batchSize; }
    void setSourceModel(QAbstractItemModel* source) override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void onSourceReset();
    void onSourceRowsChanged();
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QVector<int>& roles);

    int m_batchSize;
    int m_shown = 0;
    QVector<QMetaObject::Connection> m_connections;
};

} // namespace Vesk
