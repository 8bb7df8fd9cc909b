#pragma once

#include "platform/db/Transaction.h"
#include "platform/os/Export.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

namespace Vesk::Db {
class Database;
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

signals:
    void dbChanged();
    // The anchors of the notes of a document (every document for a null id)
    // should be brought up to date.
    void syncingRangeIndicesNeeded(const QString& documentId);

private:
    QString m_path;
    QMutex m_mutex;
    std::shared_ptr<Db::Database> m_db;
};

} // namespace Vesk::Research
