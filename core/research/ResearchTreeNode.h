#pragma once

#include "core/models/ITreeNode.h"
#include "platform/os/Export.h"

#include <QList>
#include <QString>

#include <memory>

namespace Vesk::Research::Model {

// A node of the notebook or tag tree. The trees are small, so a root reads
// the whole table at once; every node keeps its children, and its parent
// weakly. A node with id 0 is the root, which stands for no stored row.
class VESK_EXPORT ResearchTreeNode : public ITreeNode
{
public:
    int getId() const { return id; }
    bool isRoot() const { return id == 0; }
    // Lets the inline editor of a view rename the node.
    void enableEdit(bool enable) { editable = enable; }
    bool isEditEnabled() const { return editable; }

    Qt::ItemFlags flags(int column) const override;
    QVariant data(int column, int role) const override;
    // Renames a stored node (edit role); false for the root, and when the
    // store refuses the name.
    bool setData(const QVariant& value, int column, int role) override;
    QHash<int, QByteArray> roleNames() const override;
    QList<Pointer> loadAll() override { return childNodes; }
    int childCount() const override { return childNodes.size(); }
    QList<Pointer> children() const override { return childNodes; }
    Pointer getChildAt(int row) const override { return childNodes.value(row); }
    Pointer getParent() const override { return parentNode.lock(); }
    QString getTitle() const override { return title; }
    int indexOf(const ITreeNode& child) const override;
    int isAncestorOf(const ITreeNode& node) const override;
    bool isLeaf() const override { return childNodes.isEmpty(); }
    int getLevelNo() const override;
    Pointer getNextSibling() const override;
    Pointer getPrevSibling() const override;
    QList<Pointer> toList(bool includeSelf) const override;
    // Removes the child's stored row (and what hangs on it) and the child.
    bool removeChild(int row) override;
    // Same class and id.
    bool operator==(const ITreeNode& other) const override;

protected:
    // The node appends itself to the parent's children.
    void attach(const std::shared_ptr<ResearchTreeNode>& parent, int row = -1);
    // Writes a new title of a stored node; false when refused.
    virtual bool storeTitle(const QString& value) = 0;
    virtual bool removeStored() = 0;

    int id = 0;
    QString title;
    bool editable = false;
    std::weak_ptr<ITreeNode> parentNode;
    QList<Pointer> childNodes;
};

} // namespace Vesk::Research::Model
