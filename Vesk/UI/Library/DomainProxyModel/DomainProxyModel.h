#pragma once

#include "core/library/FieldName.h"
#include "core/models/FacetModel.h"
#include "platform/os/Export.h"

#include <QIdentityProxyModel>
#include <QMap>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>
#include <QStringList>

// Keeps only the books whose id (column 14 of the library model) is listed;
// an empty list keeps them all.
class VESK_EXPORT BooksFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit BooksFilterProxyModel(QObject* parent = nullptr);
    void setIds(const QStringList& ids) { m_ids = ids; }
    QStringList ids() const { return m_ids; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QStringList m_ids;
};

namespace Vesk::UI::Library {

// The library's books with chosen columns and a check mark on every row, for
// a facet list: the checked ids come and go under FacetSelectedItemRole at
// the root, as a list of ids or a CheckItemActions.
class VESK_EXPORT DomainProxyModel : public QIdentityProxyModel
{
    Q_OBJECT
public:
    explicit DomainProxyModel(const QList<Vesk::Library::FieldName>& columns, QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The ids of the checked rows in the order they were checked.
    QStringList selectedItems() const;
    QStringList allItems() const;
    void setSelectedItems(const QStringList& ids);
    void setItemsCheckState(Vesk::CheckItemActions action);

signals:
    void selectedItemsChanged(int count);

private:
    int getColumeIndex(int column) const;
    QString idOfRow(int row) const;
    bool isChecked(const QModelIndex& index) const;

    // Persistent, so that a row checked stays the same book when the source
    // changes; a row is checked at most once.
    QList<QPersistentModelIndex> m_checked;
    QMap<int, int> m_columns;
    int m_columnCount;
};

} // namespace Vesk::UI::Library
