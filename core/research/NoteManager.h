#pragma once

#include "core/search/Analyzer.h"
#include "platform/db/Transaction.h"
#include "platform/os/Export.h"

#include <QDate>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QTimer;

namespace Vesk::Db {
class Database;
}
namespace Vesk::Search {
class IIndexModel;
}

namespace Vesk::Research {

// Keeps the user's research notes in notes.db in the user's data folder.
// Every change of a note is announced, so that each open book can bring the
// anchors of its notes up to date.
class VESK_EXPORT NoteManager : public QObject
{
    Q_OBJECT

public:
    // The process-wide manager, made on first use; it lives on the
    // application's thread.
    static NoteManager* getInstance();
    // Replaces the process-wide manager (tests); null makes a new one on the
    // next getInstance.
    static void setInstance(std::shared_ptr<NoteManager> manager);

    // A manager of the notes database at `path`; an empty path is notes.db
    // in the user's data folder. Nothing is opened here.
    explicit NoteManager(const QString& path = QString());
    // The reader's notes database, which the research program shares.
    static QString readerNotesPath();
    ~NoteManager() override;

    // A transaction on the notes database for this thread: a new one that
    // the caller commits with commitIfOwner, or, inside another, a share of
    // that one which neither commits nor rolls back.
    TransactionManager getTransaction();
    // The notes database, opened (and its tables made) on first use.
    std::shared_ptr<Db::Database> database();
    const QString& path() const { return m_path; }

    // Announces a change of the notes of a document (an empty id: of a note
    // tied to no book).
    void notifyNotesChanged(const QString& documentId);

    // The full-text index of the notes, made and filled on first use by the
    // installed search engine and kept in step with the database; null
    // without an engine. Fields: id, title, text, annotate, tag, tagId,
    // noteBookId, documentId, createDate (dateToNumericDay), color (the
    // colour's rgb as an unsigned number, or "NULL").
    Search::IIndexModel* getSearchIndexer();
    Search::Analyzer getSearchAnalyzer() const;
    void createSearchIndicesForFirstTime();
    // A day as the index keeps it: "yyyyMMdd", so that ranges of days are
    // ranges of terms.
    static QString dateToNumericDay(const QDate& date);

    // Watches for changes that other programs make to the database (every
    // `msecs`); each one is announced as dbChanged. Off with 0.
    void watchOtherPrograms(int msecs);
    // Looks for such a change at once; true when there was one.
    bool checkOtherPrograms();

signals:
    void dbChanged();
    // The anchors of the notes of a document (every document for a null id)
    // should be brought up to date.
    void syncingRangeIndicesNeeded(const QString& documentId);

private:
    void syncSearchIndex();

    QString m_path;
    QMutex m_mutex;
    std::shared_ptr<Db::Database> m_db;
    // Guards the index and what it holds. Never held while the database is
    // read: a thread inside a write transaction may be waiting for it.
    QMutex m_indexMutex;
    std::unique_ptr<Search::IIndexModel> m_index;
    // What the index holds of each note, to find the notes that changed.
    QHash<int, QString> m_indexed;
    // Reads of the notes for the index, numbered as they start; the index
    // never takes a read older than the one it holds.
    quint64 m_indexReads = 0;
    quint64 m_indexedRead = 0;
    QTimer* m_watch = nullptr;
    // Commits through this database's connections in this process, on any
    // thread; the rest of the file's commits are other programs'.
    std::atomic<quint64>* m_ownCommits = nullptr;
    // The file's change counter when last read, the commits counted from it
    // since the file was opened, and of those the other programs' last told.
    quint32 m_counter = 0;
    qint64 m_counted = 0;
    qint64 m_othersSeen = 0;
    bool m_counterRead = false;
};

} // namespace Vesk::Research
