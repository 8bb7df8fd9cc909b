#pragma once

#include "core/models/ITreeNode.h"
#include "platform/os/Export.h"

#include <QAbstractItemModel>
#include <QHash>

#include <memory>

namespace Vesk {

// Shows a tree of ITreeNode in item views; children load as the view asks.
// Role 1269 gives the node itself.
class VESK_EXPORT TreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // With `showRoot` the root is the one top-level row; otherwise its
    // children are the top-level rows.
    TreeModel(std::shared_ptr<ITreeNode> root, QObject* parent = nullptr, bool showRoot = false);
    ~TreeModel() override;

    const std::shared_ptr<ITreeNode>& root() const { return m_root; }
    void setRoot(std::shared_ptr<ITreeNode> root);
    bool showsRoot() const { return m_showRoot; }
    // The index of a node of this model's tree (the node object itself).
    QModelIndex index(const ITreeNode* node) const;
    ITreeNode* nodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;
    // Hands the value to the node; dataChanged when the node took it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // New children made by the parent node (ITreeNode::insertChild with an
    // empty title); refused (false) when the node makes none, before the
    // views hear of anything.
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Children removed by the parent node (ITreeNode::removeChild); false
    // when the node refused one, the rows before it being gone.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Dragging and dropping are the nodes' to decide: the root names the
    // types and actions, each dragged node writes itself into the data,
    // and the node dropped on (the root, for the top level when it is not
    // shown) takes it.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    ITreeNode* dropTarget(const QModelIndex& parent) const;
    // Moves the remembered rows of a parent's children after a change.
    void shiftPlaces(const ITreeNode* parent, int from, int by);

    struct Place
    {
        ITreeNode* parent;
        int row;
    };
    // The views' nodes are those of the parents' child lists; a node's own
    // parent pointer may be another object for the same row, so the model
    // remembers where it found each node.
    mutable QHash<const ITreeNode*, Place> m_places;
    std::shared_ptr<ITreeNode> m_root;
    bool m_showRoot;
};

} // namespace Vesk
