#include "core/models/TreeModel.h"

#include "core/models/Roles.h"

namespace Vesk {

TreeModel::TreeModel(std::shared_ptr<ITreeNode> root, QObject* parent, bool showRoot)
    : QAbstractItemModel(parent), m_root(std::move(root)), m_showRoot(showRoot)
{
    static const int type = qRegisterMetaType<std::shared_ptr<ITreeNode>>("std::shared_ptr<Vesk::ITreeNode>");
    Q_UNUSED(type);
}

TreeModel::~TreeModel() = default;

void TreeModel::setRoot(std::shared_ptr<ITreeNode> root)
{
    beginResetModel();
    m_places.clear();
    m_root = std::move(root);
    endResetModel();
}

ITreeNode* TreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<ITreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TreeModel::index(const ITreeNode* node) const
{
    if (!node || !m_root)
        return QModelIndex();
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
    auto child = parentNode->getChildAt(row);
    if (!child)
        return QModelIndex();
    m_places.insert(child.get(), {parentNode, row});
    return createIndex(row, column, child.get());
}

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
    return rowCount(parent) > 0;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const
{
    ITreeNode* node = nodeOf(index);
    if (!node)
        return QVariant();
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
        for (auto it = own.constBegin(); it != own.constEnd(); ++it)
            names.insert(it.key(), it.value());
    }
    return names;
}

} // namespace Vesk
