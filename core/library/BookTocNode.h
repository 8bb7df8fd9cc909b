#pragma once

#include "core/models/ITreeNode.h"
#include "platform/os/Export.h"

#include <QVector>

class QAbstractItemModel;

namespace Vesk::Library {

// The root of a book's table of contents over all its volumes: its children
// are the top-level entries of every volume's table of contents, one volume
// after the other, as the tables give their nodes (role TreeNodeRole).
// Reading the entries reads the volumes' books, so making it can throw the
// data layer's exceptions.
class VESK_EXPORT BookTocNode : public ITreeNode
{
public:
    explicit BookTocNode(const QVector<QAbstractItemModel*>& tocs);

    QVariant data(int column, int role) const override;
    QList<Pointer> loadAll() override;
    int childCount() const override;
    QList<Pointer> children() const override;
    Pointer getChildAt(int row) const override;
    Pointer getParent() const override;
    QString getTitle() const override;
    int indexOf(const ITreeNode& child) const override;
    int isAncestorOf(const ITreeNode& node) const override;
    bool isLeaf() const override;
    int getLevelNo() const override;
    Pointer getNextSibling() const override;
    Pointer getPrevSibling() const override;
    QList<Pointer> toList(bool includeSelf) const override;
    bool operator==(const ITreeNode& other) const override;

private:
    QList<Pointer> m_children;
};

} // namespace Vesk::Library
