#pragma once

#include "platform/os/Export.h"

#include <QDataStream>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QMimeData>
#include <QModelIndex>
#include <QVariant>

#include <memory>

class QAbstractItemModel;

namespace Vesk {

// A node of a tree shown by TreeModel. The model asks the node for its
// children and data; the editing and drag-and-drop operations do nothing
// unless a kind of node gives them a meaning.
class VESK_EXPORT ITreeNode : public std::enable_shared_from_this<ITreeNode>
{
public:
    using Pointer = std::shared_ptr<ITreeNode>;

    virtual ~ITreeNode();
    virtual int columnCount() const;
    virtual Qt::ItemFlags flags(int column) const;
    virtual QVariant data(int column, int role) const = 0;
    virtual bool setData(const QVariant& value, int column, int role);
    virtual QVariant headerData(int section, Qt::Orientation orientation, int role) const;
    virtual void mimeData(QDataStream& stream, int column) const;
    virtual QStringList mimeTypes() const;
    virtual bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int column) const;
    virtual bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column);
    virtual Pointer fromMimeData(const QMimeData* data) const;
    virtual Qt::DropActions supportedDragActions() const;
    virtual Qt::DropActions supportedDropActions() const;
    virtual QHash<int, QByteArray> roleNames() const;
    virtual QList<Pointer> loadAll() = 0;
    virtual int childCount() const = 0;
    virtual QList<Pointer> children() const = 0;
    virtual Pointer getChildAt(int row) const = 0;
    virtual Pointer getParent() const = 0;
    virtual QString getTitle() const = 0;
    virtual int indexOf(const ITreeNode& child) const = 0;
    virtual int isAncestorOf(const ITreeNode& node) const = 0;
    virtual bool isLeaf() const = 0;
    virtual int getLevelNo() const = 0;
    virtual Pointer getNextSibling() const = 0;
    virtual Pointer getPrevSibling() const = 0;
    virtual QList<Pointer> toList(bool includeSelf) const = 0;
    virtual Pointer insertChild(int row, const QString& title);
    virtual bool setParent(const Pointer& parent, int row);
    virtual bool removeChild(int row);
    virtual bool operator==(const ITreeNode& other) const = 0;
    virtual void reload();

    bool operator!=(const ITreeNode& other) const { return !(*this == other); }

    // The index of this node in a TreeModel (or in a SuperTree over such
    // models, through the one that holds it): found by walking down from the
    // model's root along this node's parents, comparing nodes by ==. Invalid
    // when the node is not in the model; `ok` tells which.
    QModelIndex index(QAbstractItemModel* model, bool* ok = nullptr) const;
};

// Names of the shared roles in `roles`.
VESK_EXPORT QHash<int, QByteArray> roleNames(const QList<int>& roles);

} // namespace Vesk

Q_DECLARE_METATYPE(std::shared_ptr<Vesk::ITreeNode>)
