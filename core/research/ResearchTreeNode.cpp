/*
 * Gives the nodes of a stored tree their shared behaviour: navigation, renaming and removal. A
 * derived class supplies storeTitle and removeStored, and memory changes only after these succeed,
 * so a refused write leaves the tree as it was. Upward walks lock the weak parent link at each
 * step and end where no parent remains.
 */
#include "core/research/ResearchTreeNode.h"

#include "core/models/Roles.h"

#include <typeinfo>

namespace Vesk::Research::Model {

Qt::ItemFlags ResearchTreeNode::flags(int column) const
{
    Qt::ItemFlags result = ITreeNode::flags(column);
    if (editable && !isRoot())
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant ResearchTreeNode::data(int, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return title;
    case IdRole:
        return id;
    default:
        return QVariant();
    }
}

bool ResearchTreeNode::setData(const QVariant& value, int, int role)
{
    if (role != Qt::EditRole || isRoot())
        return false;
    const QString name = value.toString().trimmed();
    // The comparison follows trimming, so " Work " entered for "Work" succeeds without a write.
    if (name == title)
        return true;
    if (!storeTitle(name))
        return false;
    title = name;
    return true;
}

QHash<int, QByteArray> ResearchTreeNode::roleNames() const
{
    QHash<int, QByteArray> names = ITreeNode::roleNames();
    names.insert(IdRole, "id");
    return names;
}

int ResearchTreeNode::indexOf(const ITreeNode& child) const
{
    for (int i = 0; i < childNodes.size(); ++i)
        if (*childNodes.at(i) == child)
            return i;
    return -1;
}

int ResearchTreeNode::isAncestorOf(const ITreeNode& node) const
{
    // Counts the steps up from the node: 1 for its parent, 2 for its grandparent. A node is not
    // its own ancestor, so that gives 0.
    int level = 0;
    for (Pointer up = node.getParent(); up; up = up->getParent()) {
        ++level;
        if (*up == *this)
            return level;
    }
    return 0;
}

int ResearchTreeNode::getLevelNo() const
{
    int level = 0;
    for (Pointer up = getParent(); up; up = up->getParent())
        ++level;
    return level;
}

ITreeNode::Pointer ResearchTreeNode::getNextSibling() const
{
    const Pointer parent = getParent();
    if (!parent)
        return nullptr;
    const int row = parent->indexOf(*this);
    // After the last child, row + 1 is out of range and getChildAt returns null.
    return row < 0 ? nullptr : parent->getChildAt(row + 1);
}

ITreeNode::Pointer ResearchTreeNode::getPrevSibling() const
{
    const Pointer parent = getParent();
    if (!parent)
        return nullptr;
    const int row = parent->indexOf(*this);
    // Covers both a first child (0) and a node the parent does not find (-1).
    return row <= 0 ? nullptr : parent->getChildAt(row - 1);
}

QList<ITreeNode::Pointer> ResearchTreeNode::toList(bool includeSelf) const
{
    QList<Pointer> nodes;
    if (includeSelf)
        nodes << std::const_pointer_cast<ITreeNode>(shared_from_this());
    // Each child adds itself before its own children, so the list is in depth-first order with
    // parents ahead of descendants.
    for (const Pointer& child : childNodes)
        nodes << child->toList(true);
    return nodes;
}

bool ResearchTreeNode::removeChild(int row)
{
    if (row < 0 || row >= childNodes.size())
        return false;
    // The unchecked cast relies on attach, which puts only ResearchTreeNode objects into
    // childNodes.
    auto child = std::static_pointer_cast<ResearchTreeNode>(childNodes.at(row));
    if (!child->removeStored())
        return false;
    childNodes.removeAt(row);
    return true;
}

bool ResearchTreeNode::operator==(const ITreeNode& other) const
{
    // Ids are compared only within one class, and the type test must come first because it makes
    // the cast valid.
    return typeid(*this) == typeid(other) && static_cast<const ResearchTreeNode&>(other).id == id;
}

void ResearchTreeNode::attach(const std::shared_ptr<ResearchTreeNode>& parent, int row)
{
    parentNode = parent;
    // Needs a shared_ptr that already owns this node, so attach cannot be called from a
    // constructor.
    const auto self = shared_from_this();
    if (row < 0 || row > parent->childNodes.size())
        parent->childNodes.append(self);
    else
        parent->childNodes.insert(row, self);
}

} // namespace Vesk::Research::Model
