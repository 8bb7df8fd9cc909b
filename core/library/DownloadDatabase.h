#pragma once

#include "core/library/DownloadItem.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"

#include <QVector>

#include <memory>
#include <optional>

namespace Vesk::Db {
class Database;
}

namespace Vesk::UI {

// The download manager's own database: the table "DownloadItem" of the
// schema "downloadManager", one record per download, never deleted.
//
// A file the list cannot be read from (not a database, damaged, or a table
// of another shape) is kept aside under a new name, with a warning, before
// a new list is started; errors that may pass (a busy or locked file, an
// I/O error) are reported and drop nothing.
class VESK_EXPORT DownloadDatabase
{
public:
    // An empty path means the settings' download list.
    explicit DownloadDatabase(const QString& path = QString(), int busyMs = 5000);
    ~DownloadDatabase();

    // Opens the list on first use and makes sure its table exists; true when
    // it is open. Errors that keep it closed are thrown (Vesk::Db::Exception).
    bool openDb();
    bool isOpenDb() const;
    // One unit of work: owns a new transaction, or joins the running one.
    TransactionManager getTransaction();

    // Stores a new record; its id is the one the database assigns.
    void persist(DownloadItem& item);
    // Writes every field but the id; Db::ObjectNotPersistent for a record
    // that is not there.
    void update(const DownloadItem& item);
    // Db::ObjectNotPersistent for an id that is not there.
    DownloadItem load(int id);
    // The first record of the content in one of the open states.
    std::optional<DownloadItem> findOpen(const QString& itemId, Vesk::DownloadItemType type);
    // Records in a state, oldest first.
    QVector<DownloadItem> inState(DownloadItem::State state);
    QVector<DownloadItem> all();
    DownloadItem_count countInState(DownloadItem::State state);

    // "state" IN (...) with one parameter per state; an empty list matches nothing.
    static Db::Query stateIn(const QList<DownloadItem::State>& states);
    // Where a list that could not be read was put; empty when none was.
    QString setAsidePath() const { return m_setAside; }

private:
    QVector<DownloadItem> query(const Db::Query& condition);

    QString m_path;
    int m_busyMs;
    std::shared_ptr<Db::Database> m_db;
    Db::Transaction m_transaction;
    QString m_setAside;
};

} // namespace Vesk::UI
