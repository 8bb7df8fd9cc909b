/*
 * Two proxies over the library model: one drops the rows whose id is not listed, the other shows
 * chosen columns and keeps check marks. The second translates view columns to source columns
 * through getColumeIndex and leaves row numbers alone. Its check marks live in m_checked, which
 * changes either row by row through CheckStateRole or in bulk through FacetSelectedItemRole on the
 * invalid root index. Both ways end in selectedItemsChanged with the new count.
 */
#include "Vesk/UI/Library/DomainProxyModel/DomainProxyModel.h"

#include "Vesk/UI/Library/Pictures/Pictures.h"
#include "core/models/IAbstractItem.h"
#include "core/models/ITreeNode.h"
#include "core/models/Roles.h"

#include <QIcon>

namespace {
constexpr int idColumn = int(Vesk::Library::FieldName::AutomationNumber);
}

BooksFilterProxyModel::BooksFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

bool BooksFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    Q_UNUSED(sourceParent)
    if (m_ids.isEmpty())
        return true;
    // The ids are compared exactly, as the text the source shows in its id column. setIds only
    // stores the list, so a new list counts from the next filtering on.
    return m_ids.contains(sourceModel()->index(sourceRow, idColumn).data().toString(), Qt::CaseSensitive);
}

namespace Vesk::UI::Library {

DomainProxyModel::DomainProxyModel(const QList<Vesk::Library::FieldName>& columns, QObject* parent)
    : QIdentityProxyModel(parent), m_columnCount(columns.size())
{
    for (int i = 0; i < columns.size(); ++i)
        m_columns.insert(i, int(columns.at(i)));
    // Mapped to itself so that idOfRow can reach the id although it may not be a chosen column.
    // With two chosen columns the map holds the keys 0, 1 and idColumn, while columnCount stays 2.
    if (!m_columns.contains(idColumn))
        m_columns.insert(idColumn, idColumn);
}

int DomainProxyModel::getColumeIndex(int column) const
{
    if (m_columns.contains(column))
        return m_columns.value(column);
    // A column that is not in the map falls back to source column 0; a negative one gives -1,
    // which data and headerData answer with an empty value.
    return column < 0 ? -1 : 0;
}

int DomainProxyModel::columnCount(const QModelIndex&) const
{
    return m_columnCount;
}

QString DomainProxyModel::idOfRow(int row) const
{
    if (!sourceModel())
        return {};
    return sourceModel()->index(row, getColumeIndex(idColumn)).data().toString();
}

bool DomainProxyModel::isChecked(const QModelIndex& index) const
{
    // Marks are stored for column 0 only, so an index of another column is not found here.
    for (const QPersistentModelIndex& checked : m_checked)
        if (checked == index)
            return true;
    return false;
}

QVariant DomainProxyModel::data(const QModelIndex& index, int role) const
{
    // Comes before the column mapping: the root index has column -1 and would otherwise be
    // answered with nothing.
    if (!index.isValid() && role == Vesk::FacetSelectedItemRole)
        return selectedItems();
    const int column = getColumeIndex(index.column());
    if (column < 0 || !sourceModel())
        return {};
    const QModelIndex source = sourceModel()->index(index.row(), column);
    if (!source.isValid())
        return {};
    if (role == Qt::DecorationRole && index.column() == 0) {
        const auto item = source.data(Vesk::SeriesItemRole).value<std::shared_ptr<Vesk::IAbstractItem>>();
        const QStringList values =
            item ? item->getFieldValues(Vesk::Library::toString(Vesk::Library::FieldName::IsBooklet))
                 : QStringList();
        // A missing field gives an empty string, which QVariant reads as false, as it does "0" and
        // "false". A book that is no booklet falls through to the source's own decoration.
        if (QVariant(values.value(0)).toBool()) {
            static const QIcon icon(Pictures::booklet());
            return icon;
        }
    } else if (role == Qt::CheckStateRole && index.column() == 0) {
        return int(isChecked(index) ? Qt::Checked : Qt::Unchecked);
    }
    return source.data(role);
}

bool DomainProxyModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.isValid() && index.column() == 0 && role == Qt::CheckStateRole) {
        // The state may come as a Qt::CheckState or as a bool. The bool needs its own test, since
        // true converts to 1, which is Qt::PartiallyChecked and not Qt::Checked (2).
        const bool check = value.toInt() == Qt::Checked || (value.type() == QVariant::Bool && value.toBool());
        if (check && !isChecked(index))
            m_checked << QPersistentModelIndex(index);
        else if (!check)
            m_checked.removeAll(QPersistentModelIndex(index));
        emit dataChanged(index, index, {Qt::CheckStateRole});
        emit selectedItemsChanged(m_checked.size());
        return true;
    }
    if (!index.isValid() && role == Vesk::FacetSelectedItemRole) {
        if (value.userType() == QMetaType::QStringList || value.userType() == QMetaType::QString) {
            setSelectedItems(value.toStringList());
        } else if (value.canConvert<Vesk::CheckItemActions>()) {
            setItemsCheckState(value.value<Vesk::CheckItemActions>());
            // setItemsCheckState sends no dataChanged, so the whole of column 0 is reported here
            // in one range. An empty model has no such range.
            if (rowCount() > 0)
                emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, 0), {Qt::CheckStateRole});
            emit selectedItemsChanged(m_checked.size());
        }
    }
    return false;
}

QVariant DomainProxyModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const int column = getColumeIndex(section);
    if (column < 0 || !sourceModel())
        return {};
    return sourceModel()->headerData(column, orientation, role);
}

Qt::ItemFlags DomainProxyModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractProxyModel::flags(index);
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QHash<int, QByteArray> DomainProxyModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    names.insert(Vesk::roleNames({Vesk::FacetSelectedItemRole}));
    return names;
}

QStringList DomainProxyModel::selectedItems() const
{
    QStringList ids;
    // An index turns invalid when its row leaves the source; such a mark has no id to give.
    for (const QPersistentModelIndex& index : m_checked)
        if (index.isValid())
            ids << idOfRow(index.row());
    return ids;
}

QStringList DomainProxyModel::allItems() const
{
    QStringList ids;
    for (int row = 0; row < rowCount(); ++row)
        ids << idOfRow(row);
    return ids;
}

void DomainProxyModel::setSelectedItems(const QStringList& ids)
{
    // Cleared before the reset below, which invalidates persistent indexes.
    m_checked.clear();
    if (ids.isEmpty()) {
        beginResetModel();
        endResetModel();
        emit selectedItemsChanged(0);
        return;
    }
    // The marks are collected in row order, whatever the order of `ids`: with rows 3, 5, 7 and the
    // ids 7, 3 the result is 3, 7. Ids without a row are dropped.
    for (int row = 0; row < rowCount(); ++row) {
        const QModelIndex index = this->index(row, 0);
        if (ids.contains(idOfRow(row), Qt::CaseSensitive))
            m_checked << QPersistentModelIndex(index);
        emit dataChanged(index, index, {Qt::CheckStateRole});
    }
    emit selectedItemsChanged(m_checked.size());
}

void DomainProxyModel::setItemsCheckState(Vesk::CheckItemActions action)
{
    switch (action) {
    case Vesk::CheckAll:
        m_checked.clear();
        for (int row = 0; row < rowCount(); ++row)
            m_checked << QPersistentModelIndex(index(row, 0));
        break;
    case Vesk::UncheckAll:
        m_checked.clear();
        break;
    // Rows that become checked go to the end of the list. With row 1 of three checked, the result
    // is rows 0 and 2.
    case Vesk::InvertCheck:
        for (int row = 0; row < rowCount(); ++row) {
            const QPersistentModelIndex i(index(row, 0));
            if (m_checked.contains(i))
                m_checked.removeAll(i);
            else
                m_checked << i;
        }
        break;
    default:
        break;
    }
    emit selectedItemsChanged(m_checked.size());
}

} // namespace Vesk::UI::Library
