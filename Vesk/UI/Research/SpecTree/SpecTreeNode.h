#pragma once

#include "core/models/ITreeNode.h"
#include "Vesk/UI/Core/Global.h"

#include <QList>
#include <QString>

#include <memory>

namespace Vesk::UI::Research {

// A node of the tree that narrows notes by their book or their day. The
// program makes these nodes itself; each kind adds its own clause to the
// note query.
class VESK_EXPORT SpecTreeNode : public ITreeNode
{
public:
    enum Kind
    {
        Group = 0,     // the root, "Sources" and "Date": no clause
        Yesterday = 1, // made from yesterday on
        LastMonth = 2,
        LastYear = 3,
        Book = 4 // the notes of one book
    };

    // Nodes are always shared, so that the tree can hand itself out.
    static std::shared_ptr<SpecTreeNode> create(const QString& title, int type, const QString& id = QString(),
                                                const std::shared_ptr<SpecTreeNode>& parent = nullptr);
    ~SpecTreeNode() override;

    // Appends a node to the children.
    void appendChild(const std::shared_ptr<ITreeNode>& child) { childList.append(child); }
    int getType() const { return type; }
    const QString& getBookId() const { return id; }

    // Display, edit and tool tip: the title; IdRole: the book id; TypeRole:
    // the kind.
    QVariant data(int column, int role) const override;
    QList<Pointer> loadAll() override { return childList; }
    int childCount() const override { return childList.size(); }
    QList<Pointer> children() const override { return childList; }
    Pointer getChildAt(int row) const override { return childList.value(row); }
    Pointer getParent() const override { return parent.lock(); }
    QString getTitle() const override { return title; }
    int indexOf(const ITreeNode& child) const override;
    int isAncestorOf(const ITreeNode& node) const override;
    bool isLeaf() const override { return childList.isEmpty(); }
    int getLevelNo() const override;
    Pointer getNextSibling() const override;
    Pointer getPrevSibling() const override;
    QList<Pointer> toList(bool) const override { return {}; }
    // A new book node (without title and id) at the row.
    Pointer insertChild(int row, const QString& title) override;
    bool removeChild(int row) override;
    bool operator==(const ITreeNode& other) const override;

    void setTitle(const QString& value) { title = value; }
    void setBookId(const QString& value) { id = value; }

private:
    SpecTreeNode() = default;

    QList<Pointer> childList;
    std::weak_ptr<ITreeNode> parent;
    QString title;
    int type = Group;
    QString id;
};

} // namespace Vesk::UI::Research
