/*
 * Joins several tree models into one tree, and flat lists over them into one list, without copying
 * their data. A tree index carries a pointer to its parent's cached node; the node of a row is
 * made on first use and remembers the sub-tree and source index it stands for, to which data,
 * flags and child queries are passed on. Structural changes in a sub-tree become a full reset that
 * drops the cached nodes, so plain indexes must not be kept across one. A separate proxy turns a
 * single tree into a depth-first list, which can serve as one of the joined lists.
 */
#include "core/models/SuperTree.h"

#include "core/models/ITreeNode.h"

namespace Vesk {

namespace {

// Relays every structural change of a model as the start and the end of a
// change; the receiver resets itself. Returns the connections made.
QVector<QMetaObject::Connection> relayChanges(QAbstractItemModel* model, QObject* context,
                                              const std::function<void()>& begin,
                                              const std::function<void()>& end)
{
    using M = QAbstractItemModel;
    QVector<QMetaObject::Connection> c;
    // The five start signals have their five end signals below, so a receiver that counts them
    // comes back to zero.
    c << QObject::connect(model, &M::modelAboutToBeReset, context, begin);
    c << QObject::connect(model, &M::rowsAboutToBeInserted, context, begin);
    c << QObject::connect(model, &M::rowsAboutToBeRemoved, context, begin);
    c << QObject::connect(model, &M::rowsAboutToBeMoved, context, begin);
    c << QObject::connect(model, &M::layoutAboutToBeChanged, context, begin);
    c << QObject::connect(model, &M::modelReset, context, end);
    c << QObject::connect(model, &M::rowsInserted, context, end);
    c << QObject::connect(model, &M::rowsRemoved, context, end);
    c << QObject::connect(model, &M::rowsMoved, context, end);
    c << QObject::connect(model, &M::layoutChanged, context, end);
    return c;
}

} // namespace

// The flat lists of the sub-trees one after the other.
class SuperTree::JoinedList : public QAbstractProxyModel
{
public:
    explicit JoinedList(SuperTree* tree) : QAbstractProxyModel(tree), m_tree(tree)
    {
        QAbstractProxyModel::setSourceModel(tree);
    }

    // Replaces the joined lists, whose rows follow each other in the order given. A null entry
    // stays in the vector but adds no rows. The source model of a list should be one of the
    // sub-trees, as its rows otherwise show data but map to no index of the tree.
    void setLists(const QVector<QAbstractProxyModel*>& lists)
    {
        beginResetModel();
        for (const auto& c : qAsConst(m_connections))
            disconnect(c);
        m_connections.clear();
        m_lists.clear();
        for (QAbstractProxyModel* list : lists) {
            m_lists << QPointer<QAbstractProxyModel>(list);
            if (!list)
                continue;
            m_connections << relayChanges(
                list, this, [this] { beginChange(); }, [this] { endChange(); });
            m_connections << connect(list, &QObject::destroyed, this, [this] {
                // A QPointer already reads null when destroyed is emitted, so the rows have left
                // the count and the reset only has to tell the views.
                beginResetModel();
                endResetModel();
            });
            m_connections << connect(
                list, &QAbstractItemModel::dataChanged, this,
                [this, list](const QModelIndex& from, const QModelIndex& to, const QVector<int>& roles) {
                    // The list's own rows are shifted by the rows before it: after a first list of
                    // 4 rows, a change in rows 0 to 2 of the second is sent on as rows 4 to 6.
                    const int offset = offsetOf(list);
                    if (offset < 0 || from.parent().isValid())
                        return;
                    emit dataChanged(index(offset + from.row(), 0), index(offset + to.row(), 0), roles);
                });
        }
        endResetModel();
    }

    // Passes through three models: the joined row becomes a row of one list, the list maps that to
    // its sub-tree, and the super tree maps the sub-tree's index to its own.
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override
    {
        int local = 0;
        QAbstractProxyModel* list = listAt(proxyIndex, &local);
        if (!list)
            return QModelIndex();
        return m_tree->mapFromSubTree(list->mapToSource(list->index(local, 0)));
    }

    // Takes the path of mapToSource backwards. A visible sub-tree root has no counterpart in a
    // list and gives an invalid index. When the matching list does not hold the row, for instance
    // because it filters, the search goes on, as a later list may have the same source.
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override
    {
        const QModelIndex sub = m_tree->mapToSubTree(sourceIndex);
        if (!sub.isValid())
            return QModelIndex();
        int offset = 0;
        for (const auto& list : m_lists) {
            if (!list)
                continue;
            if (list->sourceModel() == sub.model()) {
                const QModelIndex local = list->mapFromSource(sub);
                if (local.isValid())
                    return index(offset + local.row(), 0);
            }
            offset += list->rowCount();
        }
        return QModelIndex();
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || column != 0 || row >= rowCount())
            return QModelIndex();
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return QModelIndex(); }
    // Rows have no parent, so row and column alone settle the result.
    QModelIndex sibling(int row, int column, const QModelIndex&) const override { return index(row, column); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid())
            return 0;
        int n = 0;
        for (const auto& list : m_lists)
            if (list)
                n += list->rowCount();
        return n;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 1;
    }
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override
    {
        return !parent.isValid() && rowCount() > 0;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        int local = 0;
        // The list is asked and not the tree, so that a list which alters data on its way is
        // respected.
        QAbstractProxyModel* list = listAt(index, &local);
        return list ? list->index(local, 0).data(role) : QVariant();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        int local = 0;
        QAbstractProxyModel* list = listAt(index, &local);
        return list ? list->flags(list->index(local, 0)) : Qt::NoItemFlags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The first list still alive speaks for all of them.
        for (const auto& list : m_lists)
            if (list)
                return list->headerData(section, orientation, role);
        return QVariant();
    }
    QHash<int, QByteArray> roleNames() const override { return m_tree->roleNames(); }

private:
    // Subtracts the size of each list until the rest falls within one: with lists of 4 and 3 rows,
    // row 5 gives the second list and local row 1. A foreign index or a row past the end gives
    // null and leaves the local row untouched.
    QAbstractProxyModel* listAt(const QModelIndex& index, int* local) const
    {
        if (!index.isValid() || index.model() != this)
            return nullptr;
        int row = index.row();
        for (const auto& list : m_lists) {
            if (!list)
                continue;
            const int n = list->rowCount();
            if (row < n) {
                *local = row;
                return list;
            }
            row -= n;
        }
        return nullptr;
    }

    // Counts the rows before the wanted list, or gives -1 when it is not among the joined ones,
    // which tells it apart from the valid offset 0.
    int offsetOf(const QAbstractProxyModel* wanted) const
    {
        int offset = 0;
        for (const auto& list : m_lists) {
            if (list == wanted)
                return offset;
            if (list)
                offset += list->rowCount();
        }
        return -1;
    }

    void beginChange()
    {
        // Changes may overlap, so only the outermost pair resets: a count going 0, 1, 2, 1, 0
        // sends one start and one end.
        if (m_changing++ == 0)
            beginResetModel();
    }
    void endChange()
    {
        // An end without a counted start is ignored. Were the count to drop to -1, the next start
        // would not find 0 and would open no reset.
        if (m_changing > 0 && --m_changing == 0)
            endResetModel();
    }

    SuperTree* m_tree;
    QVector<QPointer<QAbstractProxyModel>> m_lists;
    QVector<QMetaObject::Connection> m_connections;
    int m_changing = 0;
};

SuperTree::SuperTree(QObject* parent) : QAbstractItemModel(parent)
{
    // As a child of this object the joined list is deleted with it.
    m_list = new JoinedList(this);
}

SuperTree::~SuperTree() = default;

// Puts the trees in place before the lists, because the joined list maps through this model and
// its reset makes views ask again. Null trees are dropped, so the number of a tree is its position
// among those kept, which may differ from its position in the argument.
void SuperTree::setSubTrees(const QVector<QAbstractItemModel*>& trees,
                            const QVector<QAbstractProxyModel*>& lists)
{
    beginResetModel();
    // This removes the lambda connections too, since they were made with this object as their
    // context.
    for (const auto& tree : qAsConst(m_trees))
        if (tree)
            disconnect(tree, nullptr, this, nullptr);
    m_trees.clear();
    for (QAbstractItemModel* tree : trees) {
        if (!tree)
            continue;
        m_trees << QPointer<QAbstractItemModel>(tree);
        connectTree(tree);
    }
    m_top.children.clear();
    // The old trees are disconnected and cannot report the end of a change they had begun, so the
    // count starts afresh.
    m_changing = 0;
    endResetModel();
    m_list->setLists(lists);
}

QVector<QAbstractItemModel*> SuperTree::subTrees() const
{
    QVector<QAbstractItemModel*> trees;
    for (const auto& tree : m_trees)
        if (tree)
            trees << tree;
    return trees;
}

void SuperTree::connectTree(QAbstractItemModel* tree)
{
    relayChanges(
        tree, this, [this] { beginChange(); }, [this] { endChange(); });
    connect(tree, &QObject::destroyed, this, &SuperTree::forgetTree);
    connect(tree, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QVector<int>& roles) {
                // The mapping keeps rows and drops columns, so a change in any column of a
                // sub-tree is sent on for column 0.
                const QModelIndex a = mapFromSubTree(from);
                const QModelIndex b = mapFromSubTree(to);
                if (a.isValid() && b.isValid())
                    emit dataChanged(a, b, roles);
            });
}

void SuperTree::beginChange()
{
    if (m_changing++ == 0)
        beginResetModel();
}

void SuperTree::endChange()
{
    if (m_changing > 0 && --m_changing == 0) {
        // Nodes hold rows and tree numbers of the old shape. They must go before the reset ends,
        // because views ask for indexes again as soon as they hear of it.
        m_top.children.clear();
        endResetModel();
    }
}

// Takes a dying tree out. The trees behind it move down by one number, which the cached nodes
// would not follow, so they are dropped as well.
void SuperTree::forgetTree(QObject* tree)
{
    beginResetModel();
    // The QPointer of the dying tree is normally null by now, hence the first test. Running
    // backwards keeps the positions still to be checked from shifting on removal.
    for (int i = m_trees.size() - 1; i >= 0; --i)
        if (!m_trees.at(i) || m_trees.at(i) == tree)
            m_trees.remove(i);
    m_top.children.clear();
    endResetModel();
}

// Switches between one top row per tree and the trees' own top rows placed end to end. The meaning
// of every top row changes, so the nodes are rebuilt; the joined list stores no mapping and keeps
// its rows.
void SuperTree::setSubTreeRootVisibility(bool visible)
{
    if (visible == m_rootsVisible)
        return;
    beginResetModel();
    m_rootsVisible = visible;
    m_top.children.clear();
    endResetModel();
}

void SuperTree::setRootDataFunction(RootDataFunction function)
{
    m_rootData = std::move(function);
}

// The returned model belongs to this object and must not be deleted by the caller.
QAbstractProxyModel* SuperTree::listModel() const
{
    return m_list;
}

// Gives null for a missing node, a number outside the trees or a tree that has died, so callers
// need to test only this one result.
QAbstractItemModel* SuperTree::treeOf(const Node* node) const
{
    if (!node || node->tree < 0 || node->tree >= m_trees.size())
        return nullptr;
    return m_trees.at(node->tree);
}

// An index carries the node of its parent, so its own node is looked up by row among that parent's
// children. The invalid index stands for the invisible top node. A foreign index gives null, as
// its pointer means something else in its own model.
SuperTree::Node* SuperTree::nodeOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return &m_top;
    if (index.model() != this)
        return nullptr;
    return childOf(static_cast<Node*>(index.internalPointer()), index.row());
}

// Finds the node of a row or makes it, and gives null for a row that does not exist. Only resolved
// nodes are stored, so a failed request leaves nothing behind in the cache.
SuperTree::Node* SuperTree::childOf(Node* parent, int row) const
{
    if (!parent || row < 0)
        return nullptr;
    auto found = parent->children.find(row);
    if (found != parent->children.end())
        return found->second.get();

    auto node = std::make_unique<Node>();
    node->parent = parent;
    node->row = row;
    if (parent == &m_top) {
        if (m_rootsVisible) {
            if (row >= m_trees.size() || !m_trees.at(row))
                return nullptr;
            node->tree = row;
            node->subRoot = true;
        } else {
            // With the roots hidden the row is split into tree and local row: for trees of 3 and 2
            // top rows, row 4 leaves 1 after the first tree, which is row 1 of the second. A row
            // past the last tree leaves the source invalid and is refused below.
            int local = row;
            for (int k = 0; k < m_trees.size(); ++k) {
                QAbstractItemModel* tree = m_trees.at(k);
                const int n = tree ? tree->rowCount() : 0;
                if (local < n) {
                    node->tree = k;
                    node->source = tree->index(local, 0);
                    break;
                }
                local -= n;
            }
            if (!node->source.isValid())
                return nullptr;
        }
    } else {
        QAbstractItemModel* tree = treeOf(parent);
        // A node that is no sub-tree root must still have a valid source. An invalid one would be
        // read as the root of the tree, and the tree's top rows would appear as children here.
        if (!tree || (!parent->subRoot && !parent->source.isValid()))
            return nullptr;
        const QModelIndex source =
            tree->index(row, 0, parent->subRoot ? QModelIndex() : QModelIndex(parent->source));
        if (!source.isValid())
            return nullptr;
        node->tree = parent->tree;
        node->source = source;
    }
    Node* result = node.get();
    // The map owns the node, so the raw pointers held in indexes stay good until the children are
    // cleared. Clearing those of the top node frees the nodes at all depths.
    parent->children.emplace(row, std::move(node));
    return result;
}

// Making the child's node is also the check that the row exists. The index stores the parent's
// node, which lets parent() answer without a search.
QModelIndex SuperTree::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0)
        return QModelIndex();
    Node* parentNode = nodeOf(parent);
    if (!childOf(parentNode, row))
        return QModelIndex();
    return createIndex(row, column, parentNode);
}

QModelIndex SuperTree::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.model() != this)
        return QModelIndex();
    auto* parentNode = static_cast<Node*>(child.internalPointer());
    if (!parentNode || parentNode == &m_top)
        return QModelIndex();
    // The stored node describes the parent itself, so the parent's index needs that node's row
    // and, by the same convention, the node one level further up.
    return createIndex(parentNode->row, 0, parentNode->parent);
}

int SuperTree::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention for trees only column 0 has children.
    if (parent.column() > 0)
        return 0;
    Node* node = nodeOf(parent);
    if (!node)
        return 0;
    if (node == &m_top) {
        // With the roots shown each tree is one row, even an empty one; otherwise the top rows of
        // the trees are added up, in step with childOf().
        if (m_rootsVisible)
            return m_trees.size();
        int n = 0;
        for (const auto& tree : m_trees)
            if (tree)
                n += tree->rowCount();
        return n;
    }
    QAbstractItemModel* tree = treeOf(node);
    if (!tree)
        return 0;
    return node->subRoot ? tree->rowCount() : tree->rowCount(node->source);
}

int SuperTree::columnCount(const QModelIndex&) const
{
    return 1;
}

// Asks the sub-tree and does not count its rows, so a tree that loads lazily can announce children
// it has not fetched yet.
bool SuperTree::hasChildren(const QModelIndex& parent) const
{
    Node* node = nodeOf(parent);
    if (!node)
        return false;
    if (node == &m_top)
        return rowCount() > 0;
    QAbstractItemModel* tree = treeOf(node);
    if (!tree)
        return false;
    return node->subRoot ? tree->hasChildren() : tree->hasChildren(node->source);
}

QVariant SuperTree::data(const QModelIndex& index, int role) const
{
    // The invalid index stands for the whole tree, and its data comes from the function set by
    // setRootDataFunction(), if there is one.
    if (!index.isValid())
        return m_rootData ? m_rootData(role) : QVariant();
    Node* node = nodeOf(index);
    QAbstractItemModel* tree = treeOf(node);
    if (!tree)
        return QVariant();
    // A sub-tree root has no source index to read, so the first horizontal header of its tree
    // serves as its data.
    if (node->subRoot)
        return tree->headerData(0, Qt::Horizontal, role);
    return node->source.data(role);
}

Qt::ItemFlags SuperTree::flags(const QModelIndex& index) const
{
    Node* node = index.isValid() ? nodeOf(index) : nullptr;
    QAbstractItemModel* tree = treeOf(node);
    if (!tree)
        return Qt::NoItemFlags;
    if (node->subRoot)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return tree->flags(node->source);
}

QHash<int, QByteArray> SuperTree::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractItemModel::roleNames();
    // The first name given to a role stands: the base names come first, then the trees in order,
    // so a later tree can add roles but not rename them.
    for (const auto& tree : m_trees) {
        if (!tree)
            continue;
        const auto more = tree->roleNames();
        for (auto it = more.constBegin(); it != more.constEnd(); ++it)
            if (!names.contains(it.key()))
                names.insert(it.key(), it.value());
    }
    return names;
}

bool SuperTree::canFetchMore(const QModelIndex& parent) const
{
    Node* node = nodeOf(parent);
    QAbstractItemModel* tree = treeOf(node);
    if (!tree)
        return false;
    return node->subRoot ? tree->canFetchMore(QModelIndex()) : tree->canFetchMore(node->source);
}

// Hands the request to the sub-tree. Rows that it then inserts come back through its signals and
// reset this model.
void SuperTree::fetchMore(const QModelIndex& parent)
{
    Node* node = nodeOf(parent);
    QAbstractItemModel* tree = treeOf(node);
    if (!tree)
        return;
    tree->fetchMore(node->subRoot ? QModelIndex() : QModelIndex(node->source));
}

// Finds the tree that the index belongs to, notes the rows on the way up to its root and walks the
// same rows down in this model. An index of a model that is not a sub-tree gives an invalid one.
QModelIndex SuperTree::mapFromSubTree(const QModelIndex& subIndex) const
{
    if (!subIndex.isValid())
        return QModelIndex();
    int k = -1;
    int offset = 0;
    for (int i = 0; i < m_trees.size(); ++i) {
        if (m_trees.at(i) == subIndex.model()) {
            k = i;
            break;
        }
        if (m_trees.at(i))
            offset += m_trees.at(i)->rowCount();
    }
    if (k < 0)
        return QModelIndex();
    // Row 2 below row 1 of the second tree gives the rows 1, 2. With 3 top rows in the first tree
    // and the roots hidden they become 4, 2; with the roots shown the walk starts at top row 1 and
    // follows 1, 2 unchanged.
    QVector<int> rows;
    for (QModelIndex i = subIndex; i.isValid(); i = i.parent())
        rows.prepend(i.row());
    QModelIndex current;
    if (m_rootsVisible)
        current = index(k, 0);
    else
        rows[0] += offset;
    for (int row : qAsConst(rows)) {
        current = index(row, 0, current);
        if (!current.isValid())
            return QModelIndex();
    }
    return current.sibling(current.row(), 0);
}

// A sub-tree root gives an invalid index, because it stands for a whole tree and not for a row in
// it.
QModelIndex SuperTree::mapToSubTree(const QModelIndex& index) const
{
    Node* node = index.isValid() ? nodeOf(index) : nullptr;
    if (!node || node->subRoot)
        return QModelIndex();
    return node->source;
}

QModelIndex SuperTree::indexOfNode(const ITreeNode& node) const
{
    // The first tree for which the node reports success decides, even if the index it gave turns
    // out to be invalid.
    for (const auto& tree : m_trees) {
        if (!tree)
            continue;
        bool ok = false;
        const QModelIndex found = node.index(tree, &ok);
        if (ok)
            return mapFromSubTree(found);
    }
    return QModelIndex();
}

// --- TreeToListProxyModel

TreeToListProxyModel::TreeToListProxyModel(QAbstractItemModel* tree, QObject* parent)
    : QAbstractProxyModel(parent)
{
    // Inside a constructor this call runs the version of this class, so the signals are connected
    // from the start.
    setSourceModel(tree);
}

// Connections are kept one by one and dropped before the new model is set, so that the old one can
// no longer reset the list. The rows are collected only when first needed.
void TreeToListProxyModel::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    for (const auto& c : qAsConst(m_connections))
        disconnect(c);
    m_connections.clear();
    QAbstractProxyModel::setSourceModel(model);
    if (model) {
        m_connections = relayChanges(
            model, this,
            [this] {
                if (m_changing++ == 0)
                    beginResetModel();
            },
            [this] {
                if (m_changing > 0 && --m_changing == 0) {
                    // Marking the rows as outdated has to come before the end of the reset, or
                    // views that ask at once would get the old list. It waits for the outermost
                    // end, when the tree has settled.
                    m_collected = false;
                    endResetModel();
                }
            });
        m_connections << connect(model, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_collected = false;
            // A destroyed model cannot report the end of a change, so an open count would block
            // later resets.
            m_changing = 0;
            endResetModel();
        });
        m_connections << connect(
            model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QVector<int>& roles) {
                // Neighbours in the tree need not be neighbours in the list. If row 0 has two
                // children and no deeper ones, its sibling row 1 lands at list row 3, so one range
                // from 0 to 1 would miss it; each row is mapped and signalled alone.
                for (int row = from.row(); row <= to.row(); ++row) {
                    const QModelIndex i = mapFromSource(from.sibling(row, from.column()));
                    if (i.isValid())
                        emit dataChanged(i, i, roles);
                }
            });
    }
    m_collected = false;
    m_changing = 0;
    endResetModel();
}

// Fills the list and its reverse lookup in one depth-first walk, unless they are still current.
// Methods that use either of them must call this first. Without a source the result is an empty
// list, which counts as collected too.
void TreeToListProxyModel::collect() const
{
    if (m_collected)
        return;
    m_collected = true;
    m_rows.clear();
    m_rowOf.clear();
    QAbstractItemModel* tree = sourceModel();
    if (!tree)
        return;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        const int n = tree->rowCount(parent);
        for (int row = 0; row < n; ++row) {
            const QModelIndex child = tree->index(row, 0, parent);
            if (!child.isValid())
                continue;
            // The size before the append is the position that the child is about to take, so these
            // two lines must stay in this order.
            m_rowOf.insert(QPersistentModelIndex(child), m_rows.size());
            m_rows << QPersistentModelIndex(child);
            walk(child);
        }
    };
    walk(QModelIndex());
}

QModelIndex TreeToListProxyModel::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return QModelIndex();
    collect();
    // A position outside the list gives an invalid index, which the next line passes on.
    const QModelIndex source = m_rows.value(proxyIndex.row());
    return source.isValid() ? source.sibling(source.row(), proxyIndex.column()) : QModelIndex();
}

QModelIndex TreeToListProxyModel::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return QModelIndex();
    collect();
    // The lookup is keyed by column 0, so other columns go through their sibling there; -1 marks a
    // row that is not in the list.
    const int row = m_rowOf.value(QPersistentModelIndex(sourceIndex.sibling(sourceIndex.row(), 0)), -1);
    return row < 0 ? QModelIndex() : createIndex(row, sourceIndex.column());
}

QModelIndex TreeToListProxyModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return QModelIndex();
    return createIndex(row, column);
}

QModelIndex TreeToListProxyModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

QModelIndex TreeToListProxyModel::sibling(int row, int column, const QModelIndex&) const
{
    return index(row, column);
}

int TreeToListProxyModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    collect();
    return m_rows.size();
}

int TreeToListProxyModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !sourceModel())
        return 0;
    // At least one column is reported even if the source has none at its top level, since index()
    // refuses columns beyond this count and the rows would be out of reach.
    return qMax(1, sourceModel()->columnCount());
}

bool TreeToListProxyModel::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

} // namespace Vesk
