#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <map>
#include <memory>

class QSqlQuery;
class QThread;

namespace Vesk::Search::Find::Private {

// The word-and-position index of the find engine, kept in an SQLite
// database: the words (Words), where each word stands (Positions, numbered
// across all documents) and each document's stored fields as JSON
// (Documents).
//
// Documents are added on the thread that made the object. Every thread may
// read: a thread other than that one reads through a connection of its own
// to the same database, which goes when the thread ends, since Qt binds a
// connection to the thread that made it.
class IndicesDatabase
{
public:
    explicit IndicesDatabase(const QString& path);
    ~IndicesDatabase();
    IndicesDatabase(const IndicesDatabase&) = delete;
    IndicesDatabase& operator=(const IndicesDatabase&) = delete;

    QString databaseName() const { return m_databaseName; }
    QString path() const { return m_path; }

    // Stores a document as the next id, its words at the positions after
    // the last stored word. False when a statement failed; when the document
    // row itself could not be stored nothing of it is.
    bool insertDocument(const QStringList& words, const QString& content);
    // The highest document id plus one; 0 when there is none, -1 when the
    // database cannot be read.
    int documentCount() const;
    // The stored fields of a document as JSON; empty when there are none or
    // the document does not exist.
    QString documentContent(int id) const;
    // The document of every place where the words stand in a row: the first
    // word as the end of a word, the middle ones exactly, the last as the
    // start of a word (every one exactly with `wholeWords`); one id per
    // place, in the order of the places. With `withContent` the contents of
    // the documents found are cached as well.
    QList<int> findWordDocument(const QStringList& words, bool wholeWords, bool withContent) const;

    bool transaction();
    bool commit();
    bool rollback();

private:
    struct ThreadConnections;

    // The connection of the calling thread.
    QSqlDatabase connection() const;
    bool onOwnerThread() const;
    void cacheContent(int id, const QString& content) const;
    // The first column of every row of a statement.
    QList<int> run(const QString& sql, const QVariantList& values, bool* ran) const;

    QString m_databaseName;
    QString m_path;
    mutable QMutex m_cacheMutex;
    mutable std::map<int, QString> m_contentCache;
    QSqlDatabase m_db;
    std::unique_ptr<QSqlQuery> m_general;
    std::unique_ptr<QSqlQuery> m_wordLookup;
    std::unique_ptr<QSqlQuery> m_positionInsert;
    QThread* m_owner = nullptr;
    std::shared_ptr<ThreadConnections> m_threads;
};

} // namespace Vesk::Search::Find::Private
