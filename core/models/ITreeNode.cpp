/*
 * Gives a tree node its defaults: one enabled, selectable column, and an empty, null or false
 * answer wherever a kind of node does not support editing, dragging or restructuring. The real
 * work is in index(), which climbs from the node to its top by getParent(), then descends through
 * the model's own nodes, turning each level into a row with indexOf(). The free function
 * roleNames() picks names from a fixed table.
 */
#include "core/models/ITreeNode.h"

#include "core/models/Roles.h"
#include "core/models/SuperTree.h"
#include "core/models/TreeModel.h"

namespace Vesk {

ITreeNode::~ITreeNode() = default;

int ITreeNode::columnCount() const
{
    return 1;
}

Qt::ItemFlags ITreeNode::flags(int) const
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool ITreeNode::setData(const QVariant&, int, int)
{
    return false;
}

QVariant ITreeNode::headerData(int, Qt::Orientation, int) const
{
    return QVariant();
}

void ITreeNode::mimeData(QDataStream&, int) const {}

QStringList ITreeNode::mimeTypes() const
{
    return {};
}

bool ITreeNode::canDropMimeData(const QMimeData*, Qt::DropAction, int) const
{
    return false;
}

bool ITreeNode::dropMimeData(const QMimeData*, Qt::DropAction, int, int)
{
    return false;
}

ITreeNode::Pointer ITreeNode::fromMimeData(const QMimeData*) const
{
    return nullptr;
}

Qt::DropActions ITreeNode::supportedDragActions() const
{
    return Qt::IgnoreAction;
}

Qt::DropActions ITreeNode::supportedDropActions() const
{
    return Qt::IgnoreAction;
}

QHash<int, QByteArray> ITreeNode::roleNames() const
{
    return {{Qt::DisplayRole, "display"}, {TreeNodeRole, "treeNode"}};
}

ITreeNode::Pointer ITreeNode::insertChild(int, const QString&)
{
    return nullptr;
}

bool ITreeNode::setParent(const Pointer&, int)
{
    return false;
}

bool ITreeNode::removeChild(int)
{
    return false;
}

void ITreeNode::reload() {}

QModelIndex ITreeNode::index(QAbstractItemModel* model, bool* ok) const
{
    // Set to false first, so that each early return below already reports failure.
    if (ok)
        *ok = false;
    // A tree over several trees finds the node in the one that holds it.
    if (auto* super = qobject_cast<SuperTree*>(model)) {
        const QModelIndex found = super->indexOfNode(*this);
        if (ok)
            *ok = found.isValid();
        return found;
    }
    auto* tree = qobject_cast<TreeModel*>(model);
    if (!tree || !tree->root())
        return QModelIndex();
    // This node's line of parents, from the top down.
    QList<Pointer> line;
    for (Pointer p = getParent(); p; p = p->getParent())
        line.prepend(p);
    // A node without parents is its own top, so it must itself equal the model's root.
    const ITreeNode& top = line.isEmpty() ? *this : *line.first();
    if (top != *tree->root())
        return QModelIndex();
    // A hidden root has no index of its own: its children start from the invalid index, and asking
    // for the root itself then ends with `ok` false.
    QModelIndex index = tree->showsRoot() ? tree->index(0, 0) : QModelIndex();
    ITreeNode* node = tree->root().get();
    // Rows are looked up in the model's node, not in the one passed in, because the two may be
    // equal without being the same object.
    auto step = [&](const ITreeNode& next) {
        const int row = node->indexOf(next);
        if (row < 0)
            return false;
        index = tree->index(row, 0, index);
        node = tree->nodeOf(index);
        return node != nullptr;
    };
    // Starts at 1 because entry 0 is the root, already matched. For root > A > B, looking for B
    // gives the line [root, A]: the loop steps to A and the last step goes to B.
    for (int i = 1; i < line.size(); ++i)
        if (!step(*line.at(i)))
            return QModelIndex();
    if (!line.isEmpty() && !step(*this))
        return QModelIndex();
    if (ok)
        *ok = index.isValid();
    return index;
}

QHash<int, QByteArray> roleNames(const QList<int>& roles)
{
    static const QHash<int, QByteArray> names{
        {DocumentRole, "document"},
        {IdRole, "id"},
        {TypeRole, "type"},
        {SeriesItemRole, "seriesItem"},
        {ScoreRole, "score"},
        {RawTextRole, "rawText"},
        {FacetCountRole, "facetCount"},
        {FacetSelectedItemRole, "facetSelectedItem"},
        {FacetItemsRole, "facetItems"},
        {MultiValueRole, "multiValue"},
        {IRangeRole, "iRange"},
        {DomainTypeRole, "domainType"},
        {NormalisedRole, "normalised"},
        {TreeNodeRole, "treeNode"},
        {DocItemRole, "docItem"},
    };
    QHash<int, QByteArray> result;
    // Roles outside the table are left out, so the result may be smaller than the list given.
    for (int role : roles)
        if (names.contains(role))
            result.insert(role, names.value(role));
    return result;
}

} // namespace Vesk
