/*
 * Serves a flat, one-column list of completion words to Qt views from a vector that is replaced
 * whole. Items have no children, so a valid parent yields no rows, columns or indexes.
 */
#include "Vesk/UI/Dictionary/Models/AutoCompleteModel.h"

#include <QColor>

namespace Vesk::UI::Dictionary {

AutoCompleteModel::AutoCompleteModel(QObject* parent) : QAbstractItemModel(parent) {}

void AutoCompleteModel::setItems(QVector<AutoCompleteItem> items)
{
    // The swap stands between the reset calls so that views drop their old indexes before rows
    // vanish.
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

QModelIndex AutoCompleteModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column != 0 || row >= m_items.size())
        return {};
    return createIndex(row, column);
}

QModelIndex AutoCompleteModel::parent(const QModelIndex&) const
{
    return {};
}

int AutoCompleteModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

int AutoCompleteModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant AutoCompleteModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const AutoCompleteItem& item = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.text;
    case Qt::ForegroundRole:
        // An invalid variant leaves the colour of other types to the view.
        return item.type == 1 ? QVariant(QColor(255, 0, 0, 255)) : QVariant();
    case TypeRole:
        return item.type;
    // Both roles give the same string.
    case ExtraRole:
    case SecondTextRole:
        return item.extra;
    default:
        return {};
    }
}

} // namespace Vesk::UI::Dictionary
