#include "core/library/BookTocNode.h"

#include "core/models/Roles.h"

#include <QAbstractItemModel>

namespace Vesk::Library {

BookTocNode::BookTocNode(const QVector<QAbstractItemModel*>& tocs)
{
    for (QAbstractItemModel* toc : tocs) {
        if (!toc)
            continue;
        const int rows = toc->rowCount();
        for (int row = 0; row < rows; ++row) {
            const auto node = toc->index(row, 0).data(TreeNodeRole).value<Pointer>();
            if (node)
                m_children << node;
        }
    }
}

QVariant BookTocNode::data(int column, int role) const
{
    if (column != 0)
        return QVariant();
    if (role == TreeNodeRole)
        return QVariant::fromValue(std::const_pointer_cast<ITreeNode>(shared_from_this()));
    return QVariant();
}

QList<ITreeNode::Pointer> BookTocNode::loadAll()
{
    return m_children;
}

int BookTocNode::childCount() const
{
    return m_children.size();
}

QList<ITreeNode::Pointer> BookTocNode::children() const
{
    return m_children;
}

ITreeNode::Pointer BookTocNode::getChildAt(int row) const
{
    return m_children.value(row);
}

ITreeNode::Pointer BookTocNode::getParent() const
{
    return nullptr;
}

QString BookTocNode::getTitle() const
{
    return QString();
}

int BookTocNode::indexOf(const ITreeNode& child) const
{
    for (int i = 0; i < m_children.size(); ++i)
        if (*m_children.at(i) == child)
            return i;
    return -1;
}

int BookTocNode::isAncestorOf(const ITreeNode& node) const
{
    // The entries' own parents are their volumes' roots: the distance is
    // found through the child that holds the node.
    for (const Pointer& child : m_children) {
        if (*child == node)
            return 1;
        const int distance = child->isAncestorOf(node);
        if (distance > 0)
            return distance + 1;
    }
    return -1;
}

bool BookTocNode::isLeaf() const
{
    return m_children.isEmpty();
}

int BookTocNode::getLevelNo() const
{
    return 0;
}

ITreeNode::Pointer BookTocNode::getNextSibling() const
{
    return nullptr;
}

ITreeNode::Pointer BookTocNode::getPrevSibling() const
{
    return nullptr;
}

QList<ITreeNode::Pointer> BookTocNode::toList(bool includeSelf) const
{
    QList<Pointer> result;
    if (includeSelf)
        result << std::const_pointer_cast<ITreeNode>(shared_from_this());
    for (const Pointer& child : m_children)
        result << child->toList(true);
    return result;
}

bool BookTocNode::operator==(const ITreeNode& other) const
{
    const auto* node = dynamic_cast<const BookTocNode*>(&other);
    if (!node || node->m_children.size() != m_children.size())
        return false;
    for (int i = 0; i < m_children.size(); ++i)
        if (*node->m_children.at(i) != *m_children.at(i))
            return false;
    return true;
}

} // namespace Vesk::Library
