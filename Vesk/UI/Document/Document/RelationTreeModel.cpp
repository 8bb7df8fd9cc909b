/*
 * Keeps the related books as a tree of check boxes and answers Qt's item model calls from it. The
 * items are owned by their parents through unique pointers, and a model index carries the raw
 * pointer of its item, so indexes hold only until that item is removed or the tree is rebuilt. A
 * change of a check box enters through setData(), spreads down to the children and then up to the
 * ancestors, and is announced by one dataChanged signal. getCheckedRelationData() reads the result
 * back from the leaves.
 */
#include "Vesk/UI/Document/Document/RelationTreeModel.h"

#include "core/i18n/Translation.h"

namespace Vesk::UI::Document {

int RelationTreeModel::Item::row() const
{
    // The root has no parent and reports row 0. For other items the position is searched for, as
    // it shifts when rows are inserted or removed.
    if (!parent)
        return 0;
    for (std::size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return int(i);
    return 0;
}

RelationTreeModel::RelationTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

RelationTreeModel::~RelationTreeModel() = default;

void RelationTreeModel::setRelationData(RelationMap relations, QList<RelationData> checked,
                                        QMultiMap<QString, QString> typeNames)
{
    // Clearing the children destroys the items that existing indexes point to. The reset brackets
    // tell views to drop those indexes.
    beginResetModel();
    m_relations = std::move(relations);
    m_checked = std::move(checked);
    m_typeNames = std::move(typeNames);
    m_root.children.clear();
    m_root.state = Qt::Unchecked;
    for (const QString& type : m_relations.uniqueKeys()) {
        // A group row carries only a title and starts unchecked; its real state comes from the
        // books appended below it.
        Item* group = append(&m_root, RelationData{{}, {}, {}, vesk::tr(type.toUtf8().constData())}, true,
                             Qt::Unchecked);
        for (const RelationData& relation : m_relations.values(type))
            append(group, relation, false, m_checked.contains(relation) ? Qt::Checked : Qt::Unchecked);
    }
    endResetModel();
}

RelationTreeModel::Item* RelationTreeModel::append(Item* parent, const RelationData& data, bool group, int state)
{
    auto item = std::make_unique<Item>();
    item->data = data;
    item->group = group;
    item->state = state;
    item->parent = parent;
    Item* raw = item.get();
    parent->children.push_back(std::move(item));
    // Refreshes the ancestors on each insertion. With one checked book the group is checked;
    // adding an unchecked one makes it partially checked. The raw pointer stays valid when the
    // vector grows, since only the unique pointers move.
    updateUp(raw);
    return raw;
}

QList<RelationTreeModel::RelationData> RelationTreeModel::getCheckedRelationData()
{
    QList<RelationData> out;
    collect(&m_root, out);
    return out;
}

void RelationTreeModel::collect(const Item* item, QList<RelationData>& out)
{
    for (const auto& child : item->children) {
        if (child->children.empty()) {
            // An item without children counts as a book, whatever its group flag says. The series
            // id test keeps out a childless group or a blank row made by insertRows().
            if (child->state == Qt::Checked && !child->data.seriesId.isEmpty())
                out << child->data;
        } else {
            collect(child.get(), out);
        }
    }
}

void RelationTreeModel::setDown(Item* item, int state)
{
    // Changes everything below the item but not the item itself; setData() has already set that
    // one.
    for (const auto& child : item->children) {
        child->state = state;
        setDown(child.get(), state);
    }
}

void RelationTreeModel::updateUp(Item* item)
{
    // Works from the nearest parent to the root, because each level is computed from the states
    // just set below it. A partially checked child makes its parent partial as well: it is not
    // checked, but not unchecked either.
    for (Item* parent = item->parent; parent; parent = parent->parent) {
        bool all = true;
        bool any = false;
        for (const auto& child : parent->children) {
            all = all && child->state == Qt::Checked;
            any = any || child->state != Qt::Unchecked;
        }
        parent->state = all ? Qt::Checked : any ? Qt::PartiallyChecked : Qt::Unchecked;
    }
}

RelationTreeModel::Item* RelationTreeModel::itemOf(const QModelIndex& index) const
{
    // Qt names the top level by an invalid index, which maps to the hidden root here. The cast is
    // needed because the root is a member and this method is const.
    if (!index.isValid())
        return const_cast<Item*>(&m_root);
    return static_cast<Item*>(index.internalPointer());
}

QModelIndex RelationTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    // Only cells of column 0 have children, which is the usual rule for Qt tree models.
    if (parent.isValid() && parent.column() != 0)
        return {};
    const Item* item = itemOf(parent);
    if (row < 0 || column < 0 || column >= 1 || row >= int(item->children.size()))
        return {};
    return createIndex(row, column, item->children[std::size_t(row)].get());
}

QModelIndex RelationTreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    Item* parent = itemOf(index)->parent;
    // The root is never exposed as an index, so a group row reports an invalid parent.
    if (!parent || parent == &m_root)
        return {};
    return createIndex(parent->row(), 0, parent);
}

int RelationTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(itemOf(parent)->children.size());
}

int RelationTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant RelationTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Item* item = itemOf(index);
    if (role == Qt::DisplayRole)
        return item->data.title;
    if (role == Qt::CheckStateRole)
        return item->state;
    return {};
}

bool RelationTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole)
        return false;
    Item* item = itemOf(index);
    item->state = value.toInt();
    // A partial state says nothing about single books, so it is not passed down; only a full check
    // or uncheck is.
    if (item->state == Qt::Unchecked || item->state == Qt::Checked)
        setDown(item, item->state);
    // The ancestors come last, after the item and its children have their final states.
    updateUp(item);
    // Every row may have changed: the group above and the books below.
    emit dataChanged(QModelIndex(), QModelIndex(), {});
    return true;
}

QVariant RelationTreeModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

bool RelationTreeModel::setHeaderData(int, Qt::Orientation, const QVariant&, int)
{
    return false;
}

bool RelationTreeModel::insertRows(int row, int count, const QModelIndex& parent)
{
    Item* item = itemOf(parent);
    // A row equal to the number of children is allowed and appends. Qt expects the last row
    // inclusive below: row 1 with count 2 announces rows 1 to 2.
    if (row < 0 || row > int(item->children.size()) || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        auto child = std::make_unique<Item>();
        child->parent = item;
        // The iterator is taken anew in each pass, since an insertion can reallocate the vector
        // and invalidate the old one.
        item->children.insert(item->children.begin() + row + i, std::move(child));
    }
    endInsertRows();
    return true;
}

bool RelationTreeModel::removeRows(int row, int count, const QModelIndex& parent)
{
    Item* item = itemOf(parent);
    if (row < 0 || count < 1 || row + count > int(item->children.size()))
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    // Erasing the unique pointers also destroys everything below the removed rows.
    item->children.erase(item->children.begin() + row, item->children.begin() + row + count);
    endRemoveRows();
    return true;
}

Qt::ItemFlags RelationTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Adds the check box to the base flags; without it views would not let the reader toggle a
    // row.
    return QAbstractItemModel::flags(index) | Qt::ItemIsUserCheckable;
}

} // namespace Vesk::UI::Document
