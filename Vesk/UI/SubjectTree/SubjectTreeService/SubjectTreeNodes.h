#pragma once

#include "core/dbtree/ODBTreeNode.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeData.h"

namespace Vesk::UI::SubjectTree {

// What the three trees of SubjectTree.db share: the title for display and
// editing, the id under IdRole.
template <class T> class SubjectTreeNodeBase : public ODBTreeNode<T, ITreeNode>
{
public:
    QString tableName() const override { return QString::fromLatin1(T::table); }
    QString parentFiledName() const override { return QStringLiteral("parent"); }

    QVariant data(int, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return this->title;
        if (role == IdRole)
            return this->id;
        return QVariant();
    }

    // For the mapper: takes `fresh` and fills it from a row of T's query or
    // find statement.
    static std::shared_ptr<T> fromRow(Db::Database& db, const Db::Row& row, T* fresh)
    {
        std::shared_ptr<T> node(fresh);
        node->title = row.value(0).toString();
        node->id = row.value(1).toInt();
        node->levelNo = row.value(2).toInt();
        T::linkParent(db, node, row.value(3), 1024, "the parents of a subject tree form a cycle");
        T::loaded(node);
        node->init(Db::CallbackEvent::PostLoad, db);
        return node;
    }
};

// A tree whose children are counted with "SELECT count(*)" by parent.
template <class T> class CountedTreeNode : public SubjectTreeNodeBase<T>
{
public:
    int childCount() const override
    {
        if (m_childCount >= 0)
            return m_childCount;
        // A loaded children list already knows.
        if (this->cache->loaded)
            return m_childCount = this->cache->childList.size();
        auto tm = this->getTransaction();
        const auto rows = Db::view<typename T::Count>(
            tm.database(), Db::col(this->tableName(), this->parentFiledName()) == this->id, 1);
        m_childCount = rows.isEmpty() ? 0 : rows.first().count;
        return m_childCount;
    }

private:
    mutable int m_childCount = -1;
};

// A node of the subject tree (table "SubjectTashayoTree").
class VESK_EXPORT SubjectTreeNode : public CountedTreeNode<SubjectTreeNode>
{
public:
    static constexpr const char* table = "SubjectTashayoTree";
    using Count = SubjectTreeNodeCount;
    ~SubjectTreeNode() override;

protected:
    SubjectTreeNode() = default;

private:
    friend struct Db::Traits<SubjectTreeNode>;
};

// A node of the tree of well-known people (table "SubjectMashahirTree").
class VESK_EXPORT MashahirTreeNode : public CountedTreeNode<MashahirTreeNode>
{
public:
    static constexpr const char* table = "SubjectMashahirTree";
    using Count = MashahirTreeNodeCount;
    ~MashahirTreeNode() override;

protected:
    MashahirTreeNode() = default;

private:
    friend struct Db::Traits<MashahirTreeNode>;
};

// A node of the article tree (table "ArticleTree"): one article.
class VESK_EXPORT ArticleTreeNode : public SubjectTreeNodeBase<ArticleTreeNode>
{
public:
    static constexpr const char* table = "ArticleTree";
    ~ArticleTreeNode() override;
    int getArticleId() const { return articleId; }

protected:
    ArticleTreeNode() = default;

private:
    friend struct Db::Traits<ArticleTreeNode>;
    int articleId = 0;
};

} // namespace Vesk::UI::SubjectTree

namespace Vesk::Db {

// The query statement joins the parent row under the alias "parent"; a row
// loaded on its own brings its ancestors, a row a node loads links to it.
#define VESK_SUBJECTTREE_NODE_TRAITS(Class)                                                                  \
    template <> struct VESK_EXPORT Traits<UI::SubjectTree::Class>                                            \
    {                                                                                                        \
        static QString querySql();                                                                           \
        static QString findSql();                                                                            \
        static QString separator() { return QStringLiteral("\n"); }                                          \
        static std::shared_ptr<UI::SubjectTree::Class> fromRow(Database& db, const Row& row);                \
    };
VESK_SUBJECTTREE_NODE_TRAITS(SubjectTreeNode)
VESK_SUBJECTTREE_NODE_TRAITS(MashahirTreeNode)
VESK_SUBJECTTREE_NODE_TRAITS(ArticleTreeNode)
#undef VESK_SUBJECTTREE_NODE_TRAITS

} // namespace Vesk::Db
