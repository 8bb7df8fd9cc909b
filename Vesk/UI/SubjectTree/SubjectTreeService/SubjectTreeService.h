#pragma once

#include "platform/db/Transaction.h"
#include "Vesk/UI/SubjectTree/SubjectTreeService/SubjectTreeNodes.h"

#include <QVector>

#include <memory>

namespace Vesk::UI::SubjectTree {

// The process's reader of "SubjectTree.db" in the application data folder:
// the roots of the three trees, nodes, addresses, articles and the relations
// of a node or of a range of node ids. The file is only ever read.
class VESK_EXPORT SubjectTreeService
{
public:
    // The one instance; every call tries to open the file when it is not open.
    static SubjectTreeService& getInstance();
    ~SubjectTreeService();
    SubjectTreeService(const SubjectTreeService&) = delete;
    SubjectTreeService& operator=(const SubjectTreeService&) = delete;

    // Opens the file read-only unless it is open; false when it is missing
    // or cannot be opened (nothing is created).
    bool open();

    // The first row without a parent; empty without a file or root.
    std::shared_ptr<ITreeNode> getTreeRoot();
    std::shared_ptr<ITreeNode> getMashahirRoot();
    std::shared_ptr<ITreeNode> getArticleRoot();

    // Empty pointers when there is no such row (or no file).
    std::shared_ptr<SubjectTreeNode> getTreeNode(int id);
    std::shared_ptr<MashahirTreeNode> getMashahirTreeNode(int id);
    std::shared_ptr<ArticleTreeNode> getArticleTreeNodeWithArticleId(int articleId);
    std::shared_ptr<SubjectAddress> getAddress(int id);
    // With the details read (ArticleMedia::init).
    std::shared_ptr<ArticleMedia> getArticleMedia(int articleId);

    // Relations of the node ids first..last. With `exact` only of `first`;
    // when last <= first, of every id from `first` on. The address
    // relations are ordered by node id and name each address once.
    QVector<std::shared_ptr<SubjectTreeAddressRelation>> getSubjectAddressRelations(int first, int last,
                                                                                    bool exact);
    QVector<std::shared_ptr<MashahirTreeAddressRelation>> getMashahirAddressRelations(int first, int last,
                                                                                      bool exact);
    QVector<std::shared_ptr<SubjectTreeArticleRelation>> getArticleRelations(int first, int last, bool exact);
    QVector<std::shared_ptr<SubjectTreeMediaRelation>> getMediaRelations(int first, int last, bool exact);

    // A short read on the calling thread's connection, ended with the holder.
    TransactionManager getTransaction();

private:
    SubjectTreeService();
    bool isOpen() const;
    QString getDBPath() const;
    template <class T> std::shared_ptr<ITreeNode> root();
    template <class T> std::shared_ptr<T> first(const Db::Query& condition);
    template <class R>
    QVector<std::shared_ptr<R>> relations(const char* table, int first, int last, bool exact, bool ordered);

    std::shared_ptr<Db::Database> m_database;
};

} // namespace Vesk::UI::SubjectTree
