#pragma once

#include <QString>
#include <QVariant>

#include <memory>

namespace Vesk::Db {
class Database;
class Transaction;
} // namespace Vesk::Db

namespace Vesk::Tools {

// Writes "SubjectTree.db" files: the nine tables of the subject trees,
// filled row by row inside one transaction that save() commits. Tests build
// their fixtures with it; the tool builds the installation's small sample
// and the benchmark's large tree.
class SubjectTreeBuilder
{
public:
    enum Tree
    {
        Subjects,
        Mashahir,
        Articles
    };

    SubjectTreeBuilder();
    ~SubjectTreeBuilder();

    // Creates the file with empty tables; false (with `error`) when it
    // exists or cannot be written.
    bool create(const QString& path, QString* error = nullptr);

    // A null QVariant writes NULL. `articleId` is used by the article tree only.
    void addNode(Tree tree, int id, const QVariant& title, int levelNo, const QVariant& parent,
                 int articleId = 0);
    void addAddress(int id, const QVariant& bookId, int volume, int section, int startPage, int startPos,
                    int length, const QVariant& excerpt, const QVariant& bookName, int allowed);
    void linkAddress(Tree tree, int nodeId, int addressId);
    void linkArticle(int nodeId, int articleId);
    void linkMedia(int nodeId, int mediaId);
    void addArticle(int articleId, const QVariant& details);

    // Commits what was added; false (with the error) when anything failed.
    bool save(QString* error = nullptr);

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // The installation's sample: three small trees whose addresses point
    // into the sample book and the test books, with articles and gallery
    // media. Writes dataDir/SubjectTree.db.
    static bool buildSample(const QString& dataDir, QString* error);
    // A subject tree of `count` nodes (ids in preorder, `fanOut` children
    // per node) for the benchmark.
    static bool buildLarge(const QString& path, int count, int fanOut, QString* error);

private:
    void run(const QString& sql, const QVariantList& values);
    std::shared_ptr<Db::Database> m_db;
    std::unique_ptr<Db::Transaction> m_transaction;
    QString m_error;
};

} // namespace Vesk::Tools
