#pragma once

#include "platform/os/Export.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QPointer>
#include <QVector>

#include <functional>
#include <map>
#include <memory>

namespace Vesk {

class ITreeNode;

// One tree over several trees: the tables of contents of all volumes of a
// book shown as one. Each sub-tree's root is a top-level row of its own
// while the roots are visible; otherwise the sub-trees' top-level rows are
// the top-level rows, one sub-tree after the other. Items are the sub-trees'
// own: their data, flags and children are asked of the sub-tree. The flat
// lists that go with the sub-trees are joined as well (listModel). The
// sub-trees are not owned; one that is destroyed leaves the tree.
class VESK_EXPORT SuperTree : public QAbstractItemModel
{
    Q_OBJECT
public:
    // The data of the tree as a whole, asked with an invalid index.
    using RootDataFunction = std::function<QVariant(int role)>;

    explicit SuperTree(QObject* parent = nullptr);
    ~SuperTree() override;

    // The trees in order, each with its flat list (null when it has none).
    void setSubTrees(const QVector<QAbstractItemModel*>& trees, const QVector<QAbstractProxyModel*>& lists);
    QVector<QAbstractItemModel*> subTrees() const;
    void setSubTreeRootVisibility(bool visible);
    bool subTreeRootVisibility() const { return m_rootsVisible; }
    void setRootDataFunction(RootDataFunction function);
    const RootDataFunction& rootDataFunction() const { return m_rootData; }
    // The flat lists joined in the order of the trees; its source model is
    // this tree, so a row maps to the tree's item of the same entry.
    QAbstractProxyModel* listModel() const;

    // The index of a sub-tree's item in this tree, and back.
    QModelIndex mapFromSubTree(const QModelIndex& subIndex) const;
    QModelIndex mapToSubTree(const QModelIndex& index) const;
    // The index of a node of one of the sub-trees (found as the node finds
    // itself in its own tree); invalid when no sub-tree holds it.
    QModelIndex indexOfNode(const ITreeNode& node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node
    {
        Node* parent = nullptr;
        int row = 0;
        int tree = -1;        // -1: the tree as a whole
        bool subRoot = false; // a sub-tree's root row
        QPersistentModelIndex source;
        std::map<int, std::unique_ptr<Node>> children;
    };

    Node* nodeOf(const QModelIndex& index) const;
    Node* childOf(Node* parent, int row) const;
    QAbstractItemModel* treeOf(const Node* node) const;
    void connectTree(QAbstractItemModel* tree);
    void beginChange();
    void endChange();
    void forgetTree(QObject* tree);

    QVector<QPointer<QAbstractItemModel>> m_trees;
    bool m_rootsVisible = false;
    RootDataFunction m_rootData;
    mutable Node m_top;
    // Nested begin/end pairs of the sub-trees make one reset.
    int m_changing = 0;
    class JoinedList;
    JoinedList* m_list = nullptr;
};

// The rows of a tree, depth first, as one flat list; its source is the tree.
class VESK_EXPORT TreeToListProxyModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit TreeToListProxyModel(QAbstractItemModel* tree, QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* model) override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

private:
    void collect() const;
    void invalidate();

    mutable bool m_collected = false;
    int m_changing = 0;
    mutable QVector<QPersistentModelIndex> m_rows;
    mutable QHash<QPersistentModelIndex, int> m_rowOf;
    QVector<QMetaObject::Connection> m_connections;
};

} // namespace Vesk
