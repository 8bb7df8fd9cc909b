#pragma once

#include "core/models/ITreeNode.h"
#include "platform/os/Export.h"

#include <QMutex>

namespace Vesk::UI::Bibliography {

// The library's series under their authors: an authors root lists every
// author, an author the series it wrote. Children load on first demand.
class VESK_EXPORT BibliographyTreeNode : public ITreeNode
{
public:
    enum Kind
    {
        Author = 0,
        Series = 1,
        AuthorsRoot = 2
    };

    BibliographyTreeNode(const Pointer& parent, QString id, QString title, int kind);
    ~BibliographyTreeNode() override;

    QVariant data(int column, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    QList<Pointer> loadAll() override;
    int childCount() const override;
    QList<Pointer> children() const override;
    Pointer getChildAt(int row) const override;
    Pointer getParent() const override { return parent.lock(); }
    QString getTitle() const override { return title; }
    int indexOf(const ITreeNode& child) const override;
    int isAncestorOf(const ITreeNode& node) const override;
    bool isLeaf() const override { return kind == Series; }
    int getLevelNo() const override;
    Pointer getNextSibling() const override;
    Pointer getPrevSibling() const override;
    QList<Pointer> toList(bool includeSelf) const override;
    bool setParent(const Pointer& parent, int row) override;
    bool operator==(const ITreeNode& other) const override;

    QString getId() const { return id; }
    int getType() const { return kind; }
    void setTitle(const QString& text) { title = text; }
    void addChild(const Pointer& child) { childList.append(child); }

private:
    Pointer sibling(int step) const;

    int kind;
    QString id;
    mutable bool loaded = false;
    // Held weakly: a parent owns its children, so a tree is no cycle.
    std::weak_ptr<ITreeNode> parent;
    mutable QList<Pointer> childList;
    QString title;
    mutable QMutex lock;
};

} // namespace Vesk::UI::Bibliography
