/*
 * Gives a collection list model neutral defaults, so a subclass overrides just the hooks it
 * supports; rowCount and data stay pure virtual from QAbstractListModel and must come from the
 * subclass.
 */
#include "Vesk/UI/Library/AbstractCollectionListModel/AbstractCollectionListModel.h"

namespace Vesk::UI::Library {

AbstractCollectionListModel::AbstractCollectionListModel(QObject* parent) : QAbstractListModel(parent) {}

void AbstractCollectionListModel::addCollection(const QString&, const QList<int>*) {}
void AbstractCollectionListModel::setSelection(const QList<int>&) {}
void AbstractCollectionListModel::removeCollectionList(const QModelIndex&, const QList<int>&) {}
void AbstractCollectionListModel::removeCollectionList(const QList<int>&) {}
void AbstractCollectionListModel::removeCollection(const QModelIndex&) {}

int AbstractCollectionListModel::getCollectionIndex(const QString&)
{
    return -1;
}

int AbstractCollectionListModel::columnCount(const QModelIndex&) const
{
    return 1;
}

Qt::ItemFlags AbstractCollectionListModel::flags(const QModelIndex&) const
{
    // The index is not looked at, so even an invalid one reads as editable.
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

void AbstractCollectionListModel::iconChange(const QModelIndex& index)
{
    // The empty role list tells views that any role may have changed.
    emit dataChanged(index, index, {});
}

} // namespace Vesk::UI::Library
