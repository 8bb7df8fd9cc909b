/*
 * Answers lookups in "SubjectTree.db" with shared pointers to row objects. A public getter states
 * its condition on one column and hands it to first, root or relations, which return an empty
 * result while no file is open and otherwise run the query in a transaction of their own. These
 * queries go through guarded, so a std::exception thrown by the database layer becomes an empty
 * result and a log line. The shared state is m_database: open sets it, and once set it stays for
 * the life of the process.
 */
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeService.h"

#include "core/settings/Settings.h"

#include <QDebug>
#include <QFileInfo>
#include <QSet>

namespace Vesk::UI::SubjectTree {

namespace {

Db::Column column(const char* table, const char* name)
{
    return Db::col(QString::fromLatin1(table), QString::fromLatin1(name));
}

// A damaged file reads as an empty one; the views have nothing to show
// rather than an error to pass through Qt's event loop.
template <class F> auto guarded(F&& read) -> decltype(read())
{
    try {
        // Exceptions not derived from std::exception pass through to the caller.
        return read();
    } catch (const std::exception& e) {
        qWarning() << "SubjectTree.db:" << e.what();
        // The empty value is a null pointer for first and an empty vector for relations, the same
        // answers they give without a file.
        return {};
    }
}

} // namespace

SubjectTreeService::SubjectTreeService() = default;

SubjectTreeService::~SubjectTreeService() = default;

SubjectTreeService& SubjectTreeService::getInstance()
{
    static SubjectTreeService service;
    // Tried on every call, so a file that appears after the first call is picked up without a
    // restart.
    service.open();
    return service;
}

bool SubjectTreeService::isOpen() const
{
    return m_database != nullptr;
}

QString SubjectTreeService::getDBPath() const
{
    return Settings::getApplicationDirDataPath() + QStringLiteral("SubjectTree.db");
}

bool SubjectTreeService::open()
{
    if (isOpen())
        return true;
    const QString path = getDBPath();
    if (!QFileInfo(path).isFile())
        return false;
    try {
        m_database = Db::Database::open(path, Db::Database::ReadOnly);
    } catch (const std::exception&) {
        // The pointer stays null after a failure, so the next getInstance tries again.
        m_database.reset();
    }
    return isOpen();
}

TransactionManager SubjectTreeService::getTransaction()
{
    // Only direct callers can meet this exception: first and relations test isOpen beforehand.
    if (!isOpen())
        throw Db::Exception("SubjectTree.db is not open");
    return TransactionManager(m_database->begin());
}

// The private templates are defined here because this file holds their only uses; a use elsewhere
// would not link.
template <class T> std::shared_ptr<T> SubjectTreeService::first(const Db::Query& condition)
{
    // Without this test getTransaction would throw, and guarded would log a warning for each
    // lookup while the file is missing.
    if (!isOpen())
        return {};
    return guarded([&]() -> std::shared_ptr<T> {
        // The holder lives until the lambda returns, so the row is read before the transaction
        // ends.
        auto tm = getTransaction();
        return Db::queryOne<T>(tm.database(), condition);
    });
}

template <class T> std::shared_ptr<ITreeNode> SubjectTreeService::root()
{
    // The file is looked for on every call: the page is made only when it is there.
    if (!isOpen() || !QFileInfo(getDBPath()).isFile())
        return {};
    return first<T>(column(T::table, "parent").isNull());
}

std::shared_ptr<ITreeNode> SubjectTreeService::getTreeRoot()
{
    return root<SubjectTreeNode>();
}

std::shared_ptr<ITreeNode> SubjectTreeService::getMashahirRoot()
{
    return root<MashahirTreeNode>();
}

std::shared_ptr<ITreeNode> SubjectTreeService::getArticleRoot()
{
    return root<ArticleTreeNode>();
}

std::shared_ptr<SubjectTreeNode> SubjectTreeService::getTreeNode(int id)
{
    return first<SubjectTreeNode>(column(SubjectTreeNode::table, "id") == id);
}

std::shared_ptr<MashahirTreeNode> SubjectTreeService::getMashahirTreeNode(int id)
{
    return first<MashahirTreeNode>(column(MashahirTreeNode::table, "id") == id);
}

std::shared_ptr<ArticleTreeNode> SubjectTreeService::getArticleTreeNodeWithArticleId(int articleId)
{
    // The key is the article's id, not the node's own.
    return first<ArticleTreeNode>(column(ArticleTreeNode::table, "ArticleId") == articleId);
}

std::shared_ptr<SubjectAddress> SubjectTreeService::getAddress(int id)
{
    return first<SubjectAddress>(column("SubjectAddress", "id") == id);
}

std::shared_ptr<ArticleMedia> SubjectTreeService::getArticleMedia(int articleId)
{
    auto article = first<ArticleMedia>(column("ArticleMedia", "ArticleId") == articleId);
    // init runs after the read transaction of first has ended, and outside guarded.
    if (article)
        article->init();
    return article;
}

template <class R>
QVector<std::shared_ptr<R>> SubjectTreeService::relations(const char* table, int first, int last, bool exact,
                                                          bool ordered)
{
    if (!isOpen())
        return {};
    const Db::Column nodeId = column(table, "NodeId");
    Db::Query condition;
    // With 10 and 20 the range is 10 to 20, both included; with 10 and 0, or 10 and 10, it is
    // every id from 10 up. To read node 10 alone, pass exact.
    if (exact)
        condition = nodeId == first;
    else if (first < last)
        condition = (nodeId >= first) && (nodeId <= last);
    else
        condition = nodeId >= first;
    // An exact query needs no order, as all its rows have the same NodeId.
    if (ordered && !exact)
        condition += Db::Query("ORDER BY") + nodeId + "ASC";
    return guarded([&]() -> QVector<std::shared_ptr<R>> {
        auto tm = getTransaction();
        return Db::query<R>(tm.database(), condition);
    });
}

namespace {

// Keeps the first relation of each address.
template <class R> QVector<std::shared_ptr<R>> onePerAddress(QVector<std::shared_ptr<R>> all)
{
    QVector<std::shared_ptr<R>> result;
    QSet<int> seen;
    for (auto& relation : all) {
        // The input order decides which relation stays: node 3 to address 7, node 4 to address 7
        // and node 5 to address 9 leave those of nodes 3 and 5.
        if (seen.contains(relation->AddressId))
            continue;
        // The address is noted before the move, which leaves relation null.
        seen.insert(relation->AddressId);
        result.push_back(std::move(relation));
    }
    return result;
}

} // namespace

QVector<std::shared_ptr<SubjectTreeAddressRelation>>
SubjectTreeService::getSubjectAddressRelations(int first, int last, bool exact)
{
    // The order asked for here makes onePerAddress keep the relation with the lowest node id of
    // the range.
    return onePerAddress(relations<SubjectTreeAddressRelation>("SubjectTashayoTreeRelationsAddress", first,
                                                               last, exact, true));
}

QVector<std::shared_ptr<MashahirTreeAddressRelation>>
SubjectTreeService::getMashahirAddressRelations(int first, int last, bool exact)
{
    return onePerAddress(relations<MashahirTreeAddressRelation>("SubjectMashahirTreeRelationsAddress", first,
                                                                last, exact, true));
}

QVector<std::shared_ptr<SubjectTreeArticleRelation>>
SubjectTreeService::getArticleRelations(int first, int last, bool exact)
{
    // Neither sorted nor thinned out: an article tied to two nodes of the range comes back twice.
    return relations<SubjectTreeArticleRelation>("SubjectTashayoTree_Article", first, last, exact, false);
}

QVector<std::shared_ptr<SubjectTreeMediaRelation>> SubjectTreeService::getMediaRelations(int first, int last,
                                                                                         bool exact)
{
    return relations<SubjectTreeMediaRelation>("SubjectTashayoTree_GalleryMedia", first, last, exact, false);
}

} // namespace Vesk::UI::SubjectTree
