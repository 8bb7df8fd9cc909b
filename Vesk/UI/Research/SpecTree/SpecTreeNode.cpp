/*
 * Holds the nodes of a tree whose choices narrow a note search. create() links a node only
 * upwards, through a weak pointer; the parent owns its children through shared pointers, so there
 * is no ownership cycle, and the caller has to append the node itself. Siblings are found by
 * asking the parent for the node's row, which compares by value.
 */
#include "Vesk/UI/Research/SpecTree/SpecTreeNode.h"

#include "core/models/Roles.h"

namespace Vesk::UI::Research {

std::shared_ptr<SpecTreeNode> SpecTreeNode::create(const QString& title, int type, const QString& id,
                                                   const std::shared_ptr<SpecTreeNode>& parent)
{
    // The constructor is private, out of make_shared()'s reach.
    std::shared_ptr<SpecTreeNode> node(new SpecTreeNode);
    node->title = title;
    node->type = type;
    node->id = id;
    node->parent = parent;
    return node;
}

SpecTreeNode::~SpecTreeNode() = default;

QVariant SpecTreeNode::data(int, int role) const
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::ToolTipRole:
        return title;
    case IdRole:
        return id;
    case TypeRole:
        return type;
    default:
        return QVariant();
    }
}

int SpecTreeNode::indexOf(const ITreeNode& child) const
{
    // Compares title, type and id, so the first of several equal children is returned.
    for (int i = 0; i < childList.size(); ++i)
        if (child == *childList.at(i))
            return i;
    return -1;
}

int SpecTreeNode::isAncestorOf(const ITreeNode& node) const
{
    // The result is 1 for a parent and 2 for a grandparent; a node is not its own ancestor and
    // gives 0.
    int level = 0;
    for (Pointer up = node.getParent(); up; up = up->getParent()) {
        ++level;
        if (up.get() == this)
            return level;
    }
    return 0;
}

int SpecTreeNode::getLevelNo() const
{
    int level = 0;
    for (Pointer up = getParent(); up; up = up->getParent())
        ++level;
    return level;
}

ITreeNode::Pointer SpecTreeNode::getNextSibling() const
{
    const Pointer up = getParent();
    const int row = up ? up->indexOf(*this) : -1;
    // Past the last row getChildAt() gives null.
    return row < 0 ? nullptr : up->getChildAt(row + 1);
}

ITreeNode::Pointer SpecTreeNode::getPrevSibling() const
{
    const Pointer up = getParent();
    const int row = up ? up->indexOf(*this) : -1;
    return row <= 0 ? nullptr : up->getChildAt(row - 1);
}

ITreeNode::Pointer SpecTreeNode::insertChild(int row, const QString& value)
{
    // A row equal to the child count appends.
    if (row < 0 || row > childList.size())
        return nullptr;
    auto node = create(value, Book, QString(), std::static_pointer_cast<SpecTreeNode>(shared_from_this()));
    childList.insert(row, node);
    return node;
}

bool SpecTreeNode::removeChild(int row)
{
    if (row >= 0 && row < childList.size())
        childList.removeAt(row);
    return true;
}

bool SpecTreeNode::operator==(const ITreeNode& other) const
{
    // A node of another class casts to null and so is unequal.
    const auto* node = dynamic_cast<const SpecTreeNode*>(&other);
    return node && node->title == title && node->type == type && node->id == id;
}

} // namespace Vesk::UI::Research
