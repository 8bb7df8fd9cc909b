#pragma once

#include "core/models/ITreeNode.h"
#include "core/models/Roles.h"
#include "platform/db/Exceptions.h"
#include "platform/db/Object.h"
#include "platform/db/Transaction.h"
#include "platform/os/Export.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace Vesk {

// The table and column names of a tree stored in one self-referencing table.
class VESK_EXPORT IODBTreeNode : public BaseDaoEnabled
{
public:
    ~IODBTreeNode() override;
    virtual QString tableName() const = 0;
    virtual QString parentFiledName() const = 0;
    virtual QString idFieldName() const = 0;
    virtual QString titleFieldName() const = 0;
};

// A node of a tree kept in one table whose rows name their parent row. The
// ids follow a depth-first order of the tree, so a subtree is a run of ids:
// children are loaded on first demand, and a whole subtree with one query.
//
// T is the persistent class (with Db::Traits<T> whose query statement joins
// the parent row under the alias parentFiledName()); Base is the node
// interface it extends.
//
// A node loaded on its own holds its chain of ancestors (`parent`). A node
// that a parent loaded into its children list holds that parent weakly
// (linkToLoadedParent), so that a loaded tree is no cycle of owners.
template <class T, class Base> class ODBTreeNode : public Base, public IODBTreeNode
{
public:
    using Pointer = ITreeNode::Pointer;

    ODBTreeNode() : cache(new NodeCache) {}
    ODBTreeNode(const ODBTreeNode& other)
        : Base(other), IODBTreeNode(other), title(other.title), id(other.id), levelNo(other.levelNo),
          parent(other.parentNode()), cache(new NodeCache)
    {}
    ~ODBTreeNode() override = default;

    QString idFieldName() const override { return QStringLiteral("id"); }
    QString titleFieldName() const override { return QStringLiteral("title"); }

    QVariant data(int, int role) const override
    {
        if (role == Qt::DisplayRole)
            return getTitle();
        if (role == IdRole)
            return id;
        return QVariant();
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names = ITreeNode::roleNames();
        const auto id = Vesk::roleNames({IdRole});
        for (auto it = id.constBegin(); it != id.constEnd(); ++it)
            names.insert(it.key(), it.value());
        names.insert(Qt::DisplayRole, "DisplayRole");
        return names;
    }

    QList<Pointer> loadAll() override
    {
        const QList<std::shared_ptr<T>> flat = toODBTreeNodeList(false);
        if (flat.isEmpty()) {
            initChildren({});
        } else {
            auto it = flat.cbegin();
            QList<Pointer> top;
            for (const auto& n : getChildrenRecursive(it, flat.cend()))
                top << n;
            initChildren(std::move(top));
        }
        QList<Pointer> result;
        for (const auto& n : flat)
            result << n;
        return result;
    }

    int childCount() const override
    {
        if (cache->knownChildCount < 0) {
            cache->knownChildCount = 0;
            auto tm = getTransaction();
            cache->knownChildCount = Db::count<T>(tm.database(), childCondition());
        }
        return cache->knownChildCount;
    }

    QList<Pointer> children() const override
    {
        if (cache->loaded)
            return cache->childList;
        cache->childList.clear();
        auto tm = getTransaction();
        LoadScope scope(this);
        QList<Pointer> list;
        for (const auto& child :
             Db::query<T>(tm.database(), childCondition() + "ORDER BY" + Db::col(tableName(), idFieldName())))
            list << child;
        cache->childList = list;
        cache->loaded = true;
        return cache->childList;
    }

    Pointer getChildAt(int row) const override
    {
        if (row < 0 || row >= childCount())
            return nullptr;
        const auto list = children();
        return row < list.size() ? list.at(row) : nullptr;
    }

    Pointer getParent() const override { return parentNode(); }
    QString getTitle() const override { return title; }

    int indexOf(const ITreeNode& node) const override
    {
        const auto* child = dynamic_cast<const ODBTreeNode*>(&node);
        if (!child)
            return -1;
        if (child->cache->rowInParent >= 0)
            return child->cache->rowInParent;
        const auto list = children();
        for (int i = 0; i < list.size(); ++i) {
            if (*child == *list.at(i)) {
                child->cache->rowInParent = i;
                return i;
            }
        }
        return -1;
    }

    int isAncestorOf(const ITreeNode& node) const override
    {
        int distance = 1;
        for (Pointer p = node.getParent(); p; p = p->getParent(), ++distance)
            if (!(*p != *this))
                return distance;
        return -1;
    }

    bool isLeaf() const override { return childCount() < 1; }
    int getLevelNo() const override { return levelNo; }

    Pointer getNextSibling() const override
    {
        const auto parent = parentNode();
        if (!parent)
            return nullptr;
        const int i = parent->indexOf(*this);
        if (i < 0 || i > parent->childCount() - 2)
            return nullptr;
        return parent->getChildAt(i + 1);
    }

    Pointer getPrevSibling() const override
    {
        const auto parent = parentNode();
        if (!parent)
            return nullptr;
        const int i = parent->indexOf(*this);
        if (i < 1 || i > parent->childCount() - 1)
            return nullptr;
        return parent->getChildAt(i - 1);
    }

    QList<Pointer> toList(bool includeSelf) const override
    {
        QList<Pointer> result;
        for (const auto& n : toODBTreeNodeList(includeSelf))
            result << n;
        return result;
    }

    bool operator==(const ITreeNode& other) const override
    {
        const auto* node = dynamic_cast<const T*>(&other);
        return node && node->getDB() == getDB() && node->id == id;
    }

    int getId() const { return id; }
    int getParentId() const { return parent ? parent->id : linkedParentId; }

    // For the mapper, while it builds `node` from a row whose parent row is
    // `parentId`: links the node to that parent when the query running on
    // this thread was started by it or loaded it; false when the mapper
    // must load the parent itself.
    static bool linkToLoadedParent(const std::shared_ptr<T>& node, int parentId)
    {
        LoadScope* scope = LoadScope::current();
        if (!scope || !node)
            return false;
        const auto found = scope->nodes.value(parentId).lock();
        if (!found)
            return false;
        node->parentLink = found;
        node->linkedParentId = parentId;
        return true;
    }
    // For the mapper: gives `node` its parent row `parentId` (none when
    // invalid), linked weakly when the running query loaded it, else loaded
    // with its own chain of parents. A chain deeper than `maxDepth` is a loop
    // in the table, thrown as `cycle`.
    static void linkParent(Db::Database& db, const std::shared_ptr<T>& node, const QVariant& parentId,
                           int maxDepth, const char* cycle)
    {
        if (!parentId.isValid() || linkToLoadedParent(node, parentId.toInt()))
            return;
        static thread_local int depth = 0;
        if (depth > maxDepth)
            throw Db::Exception(cycle);
        ++depth;
        try {
            node->parent = Db::load<T>(db, parentId);
        } catch (...) {
            --depth;
            throw;
        }
        --depth;
    }
    // Offers a node just built by the mapper to the rows after it in the
    // running query (the ids run depth first, so a parent comes first).
    static void loaded(const std::shared_ptr<T>& node)
    {
        if (LoadScope* scope = LoadScope::current(); scope && node)
            scope->nodes.insert(node->id, node);
    }

protected:
    // The nodes a query of this thread's owner may link rows to.
    struct LoadScope
    {
        explicit LoadScope(const ODBTreeNode* owner) : previous(current())
        {
            if (auto self = std::dynamic_pointer_cast<T>(
                    std::const_pointer_cast<ITreeNode>(owner->weak_from_this().lock())))
                nodes.insert(owner->id, self);
            current() = this;
        }
        ~LoadScope() { current() = previous; }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
        static LoadScope*& current()
        {
            static thread_local LoadScope* scope = nullptr;
            return scope;
        }
        QHash<int, std::weak_ptr<T>> nodes;
        LoadScope* previous;
    };

    // The parent, loaded again from the database when the node that held this
    // one in its children list has gone.
    std::shared_ptr<T> parentNode() const
    {
        if (parent)
            return parent;
        if (auto linked = parentLink.lock())
            return linked;
        if (linkedParentId == 0 || !getDB())
            return nullptr;
        auto tm = getTransaction();
        parent = Db::load<T>(tm.database(), linkedParentId);
        return parent;
    }

    struct NodeCache
    {
        QList<Pointer> childList;
        bool loaded = false;
        int rowInParent = -1;
        int knownChildCount = -1;
    };

    // The transaction a node's queries run in; by default a new read on the
    // node's database.
    virtual TransactionManager getTransaction() const { return TransactionManager(getDB()->begin()); }

    void initChildren(QList<Pointer>&& list)
    {
        cache->childList = std::move(list);
        cache->loaded = true;
    }

    // On the row's own parent column rather than the joined parent row, so
    // that an index on the column serves it.
    Db::Query childCondition() const { return Db::col(tableName(), parentFiledName()) == id; }

    // The node's subtree (and with `includeSelf` the node) in id order,
    // bounded by the first entry after the subtree.
    QList<std::shared_ptr<T>> toODBTreeNodeList(bool includeSelf) const
    {
        Pointer following = getNextSibling();
        for (Pointer up = parentNode(); !following && up; up = up->getParent())
            following = up->getNextSibling();
        const Db::Column idColumn = Db::col(tableName(), idFieldName());
        Db::Query condition = includeSelf ? (idColumn >= id) : (idColumn > id);
        if (const auto* next = dynamic_cast<const T*>(following.get()))
            condition = condition && (idColumn < next->id);
        auto tm = getTransaction();
        LoadScope scope(this);
        QList<std::shared_ptr<T>> list;
        for (const auto& n : Db::query<T>(tm.database(), condition + "ORDER BY" + idColumn))
            list << n;
        return list;
    }

    using Iterator = typename QList<std::shared_ptr<T>>::const_iterator;
    static QList<std::shared_ptr<T>> getChildrenRecursive(Iterator& it, Iterator end)
    {
        QList<std::shared_ptr<T>> level;
        if (it == end)
            return level;
        const int parentId = (*it)->getParentId();
        auto closeLeaf = [&level] {
            if (!level.isEmpty() && !level.last()->cache->loaded)
                level.last()->initChildren({});
        };
        while (it != end) {
            const auto& row = *it;
            if (row->getParentId() == parentId) {
                closeLeaf();
                row->cache->rowInParent = level.size();
                level << row;
                ++it;
            } else if (!level.isEmpty() && row->getParentId() == level.last()->id) {
                auto last = level.last();
                QList<Pointer> sub;
                for (const auto& n : getChildrenRecursive(it, end))
                    sub << n;
                last->initChildren(std::move(sub));
            } else {
                break;
            }
        }
        closeLeaf();
        return level;
    }

    QString title;
    int id = 0;
    int levelNo = 0;
    // The ancestors of a node loaded on its own (or loaded again).
    mutable std::shared_ptr<T> parent;
    std::weak_ptr<T> parentLink;
    int linkedParentId = 0;
    std::unique_ptr<NodeCache> cache;
};

} // namespace Vesk
