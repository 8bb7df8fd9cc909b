/*
 * Presents a tree of ITreeNode objects through Qt's item model interface, asking the nodes for
 * children, data, flags, edits and drops. An index carries a raw node pointer, and index() writes
 * down in m_places under which parent and row it found that node. parent() and the lookup by node
 * read this record, so they know a node only after index() has handed it out. Anything that
 * changes a child list must therefore keep the record in step: insertRows and removeRows shift or
 * erase entries, while setRoot and drops that change the child count clear it inside a model
 * reset.
 */
#include "core/models/TreeModel.h"

#include "core/models/Roles.h"

#include <QDataStream>
#include <QMimeData>
#include <QSet>

namespace Vesk {

TreeModel::TreeModel(std::shared_ptr<ITreeNode> root, QObject* parent, bool showRoot)
    : QAbstractItemModel(parent), m_root(std::move(root)), m_showRoot(showRoot)
{
    // The static initialiser runs once however many models are made. Registering the name lets the
    // pointer type be used in queued signal arguments.
    static const int type = qRegisterMetaType<std::shared_ptr<ITreeNode>>("std::shared_ptr<Vesk::ITreeNode>");
    Q_UNUSED(type);
}

TreeModel::~TreeModel() = default;

void TreeModel::setRoot(std::shared_ptr<ITreeNode> root)
{
    beginResetModel();
    // The keys are raw pointers into the old tree. They go before the old root is released, or a
    // new node at a reused address could inherit a wrong place.
    m_places.clear();
    m_root = std::move(root);
    endResetModel();
}

ITreeNode* TreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<ITreeNode*>(index.internalPointer()) : nullptr;
}

// Finds a node only if index(row, column, parent) has returned it before; any other node gives an
// invalid index. The result is in column 0.
QModelIndex TreeModel::index(const ITreeNode* node) const
{
    if (!node || !m_root)
        return QModelIndex();
    // A hidden root has no row of its own, so it is represented by the invalid index, as Qt
    // expects for the top level.
    if (node == m_root.get())
        return m_showRoot ? createIndex(0, 0, m_root.get()) : QModelIndex();
    auto it = m_places.constFind(node);
    if (it == m_places.constEnd())
        return QModelIndex();
    return createIndex(it->row, 0, const_cast<ITreeNode*>(node));
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_root || row < 0 || column < 0)
        return QModelIndex();
    if (!parent.isValid() && m_showRoot) {
        if (row != 0)
            return QModelIndex();
        m_places.insert(m_root.get(), {nullptr, 0});
        return createIndex(0, column, m_root.get());
    }
    ITreeNode* parentNode = parent.isValid() ? nodeOf(parent) : m_root.get();
    // The index made below keeps only the raw pointer, so the parent node has to go on owning the
    // child after this shared pointer is gone.
    auto child = parentNode->getChildAt(row);
    if (!child)
        return QModelIndex();
    // Asking again for the same child overwrites its entry, which also refreshes the row.
    m_places.insert(child.get(), {parentNode, row});
    return createIndex(row, column, child.get());
}

// Climbs by the record and not by the node's own parent pointer. For a child whose parent was
// found at row 1, the answer is row 1, column 0, with the parent's pointer.
QModelIndex TreeModel::parent(const QModelIndex& child) const
{
    ITreeNode* node = nodeOf(child);
    if (!node || node == m_root.get())
        return QModelIndex();
    auto it = m_places.constFind(node);
    if (it == m_places.constEnd() || !it->parent)
        return QModelIndex();
    ITreeNode* parentNode = it->parent;
    if (parentNode == m_root.get())
        return m_showRoot ? createIndex(0, 0, m_root.get()) : QModelIndex();
    auto up = m_places.constFind(parentNode);
    if (up == m_places.constEnd())
        return QModelIndex();
    return createIndex(up->row, 0, parentNode);
}

int TreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children. An invalid index has column -1 and so passes this test.
    if (!m_root || parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return m_showRoot ? 1 : m_root->childCount();
    return nodeOf(parent)->childCount();
}

int TreeModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return nodeOf(parent)->columnCount();
    return m_root ? m_root->columnCount() : 1;
}

bool TreeModel::hasChildren(const QModelIndex& parent) const
{
    // Looks at rows alone, where the base class would also want a column count above zero.
    return rowCount(parent) > 0;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    ITreeNode* node = nodeOf(index);
    if (!node)
        return QVariant();
    // Answered before the node is asked, so a node cannot give this role another meaning. The
    // caller receives a share in the node's ownership.
    if (role == TreeNodeRole)
        return QVariant::fromValue(node->shared_from_this());
    return node->data(index.column(), role);
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const
{
    ITreeNode* node = nodeOf(index);
    return node ? node->flags(index.column()) : Qt::NoItemFlags;
}

QHash<int, QByteArray> TreeModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    if (m_root) {
        const auto own = m_root->roleNames();
        // Where the root names a role that Qt names too, the root's name wins.
        for (auto it = own.constBegin(); it != own.constEnd(); ++it)
            names.insert(it.key(), it.value());
    }
    return names;
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    ITreeNode* node = nodeOf(index);
    if (!node || !node->setData(value, index.column(), role))
        return false;
    emit dataChanged(index, index);
    return true;
}

// Touches direct children only, since deeper entries name a parent that has not moved. With from 3
// and by 2, row 3 becomes 5. With from 3 and by -1, the entry at row 3 is erased and row 4 becomes
// 3.
void TreeModel::shiftPlaces(const ITreeNode* parent, int from, int by)
{
    for (auto it = m_places.begin(); it != m_places.end();) {
        if (it->parent != parent || it->row < from) {
            ++it;
        } else if (by < 0 && it->row < from - by) {
            it = m_places.erase(it);
        } else {
            it->row += by;
            ++it;
        }
    }
}

bool TreeModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to the child count appends. With a shown root the top level is refused, because
    // the root can have no sibling.
    ITreeNode* parentNode = parent.isValid() ? nodeOf(parent) : m_root.get();
    if (!parentNode || count <= 0 || row < 0 || row > parentNode->childCount() ||
        (!parent.isValid() && m_showRoot))
        return false;
    // The node makes the children first: a refusal leaves the views as they were.
    const int before = parentNode->childCount();
    for (int i = 0; i < count; ++i)
        if (!parentNode->insertChild(row + i, QString()))
            break;
    // Counts what the node really made. If three were asked for and the node stopped after two,
    // the views are told of two rows and the result is still false.
    const int made = parentNode->childCount() - before;
    if (made <= 0)
        return false;
    shiftPlaces(parentNode, row, made);
    beginInsertRows(parent, row, row + made - 1);
    endInsertRows();
    return made == count;
}

bool TreeModel::removeRows(int row, int count, const QModelIndex& parent)
{
    ITreeNode* parentNode = parent.isValid() ? nodeOf(parent) : m_root.get();
    if (!parentNode || count <= 0 || row < 0 || row + count > parentNode->childCount() ||
        (!parent.isValid() && m_showRoot))
        return false;
    // Each pass removes the same row number, because the following children move up: three
    // removals at row 2 take what were rows 2, 3 and 4.
    for (int i = 0; i < count; ++i) {
        // The child goes from the node inside the views' removal, so that
        // both see the same list throughout.
        const auto child = parentNode->getChildAt(row);
        beginRemoveRows(parent, row, row);
        // The node's word is checked against its list. Holding the child in a shared pointer keeps
        // its address from being reused during the comparison and the clean-up below.
        const bool removed = parentNode->removeChild(row) && parentNode->getChildAt(row) != child;
        if (removed) {
            shiftPlaces(parentNode, row, -1);
            // The places below the child are forgotten too: a later node may
            // take the address of a removed one.
            QSet<const ITreeNode*> gone{child.get()};
            // Hash order is arbitrary, so a grandchild may be met before its parent is in the set.
            // Passes repeat until one erases nothing; each level below the removed child may need
            // another pass.
            for (bool more = true; more;) {
                more = false;
                for (auto it = m_places.begin(); it != m_places.end();) {
                    if (gone.contains(it->parent)) {
                        gone.insert(it.key());
                        it = m_places.erase(it);
                        more = true;
                    } else {
                        ++it;
                    }
                }
            }
        }
        endRemoveRows();
        if (!removed) {
            // The views were told of a removal that did not happen.
            beginResetModel();
            m_places.clear();
            endResetModel();
            return false;
        }
    }
    return true;
}

QStringList TreeModel::mimeTypes() const
{
    return m_root ? m_root->mimeTypes() : QStringList();
}

QMimeData* TreeModel::mimeData(const QModelIndexList& indexes) const
{
    const QStringList types = mimeTypes();
    // Qt's views start no drag when they get a null pointer here.
    if (types.isEmpty() || indexes.isEmpty())
        return nullptr;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    QSet<const ITreeNode*> written;
    for (const QModelIndex& index : indexes) {
        const ITreeNode* node = nodeOf(index);
        // A row comes once for each of its columns.
        if (!node || written.contains(node))
            continue;
        written.insert(node);
        // The nodes write one after the other into a single stream, in the order of the indexes,
        // and the bytes are stored under the root's first type only.
        node->mimeData(stream, index.column());
    }
    auto* data = new QMimeData;
    data->setData(types.first(), bytes);
    return data;
}

ITreeNode* TreeModel::dropTarget(const QModelIndex& parent) const
{
    if (parent.isValid())
        return nodeOf(parent);
    // Above the shown root there is nothing to drop into.
    return m_showRoot ? nullptr : m_root.get();
}

bool TreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int column,
                                const QModelIndex& parent) const
{
    const ITreeNode* node = dropTarget(parent);
    return node && data && node->canDropMimeData(data, action, column);
}

bool TreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                             const QModelIndex& parent)
{
    ITreeNode* node = dropTarget(parent);
    // Asked again here, so a drop is tested even when the caller skipped canDropMimeData.
    if (!node || !data || !node->canDropMimeData(data, action, column))
        return false;
    // A node may only change its storage and leave its child list alone, as Tag::dropMimeData
    // does. The count then stays equal and no reset follows.
    const int before = node->childCount();
    if (!node->dropMimeData(data, action, row, column))
        return false;
    // A node that took the rows in itself has children the views do not know.
    if (node->childCount() != before) {
        beginResetModel();
        m_places.clear();
        endResetModel();
    }
    return true;
}

Qt::DropActions TreeModel::supportedDragActions() const
{
    return m_root ? m_root->supportedDragActions() : Qt::IgnoreAction;
}

Qt::DropActions TreeModel::supportedDropActions() const
{
    return m_root ? m_root->supportedDropActions() : Qt::IgnoreAction;
}

} // namespace Vesk
