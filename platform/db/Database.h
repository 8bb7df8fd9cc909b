#pragma once

#include "platform/db/Exceptions.h"
#include "platform/os/Export.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

#include <map>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;
struct sqlite3_stmt;

namespace Vesk::Db {

class Database;
class Query;

// One result row: a column that is NULL is an invalid QVariant, so that it
// reads as 0, a null QString or a null QByteArray.
using Row = QVector<QVariant>;

// One SQLite connection. Each thread gets its own connection to a database
// and uses it alone; statements are prepared once per connection.
class VESK_EXPORT Connection
{
public:
    Connection(const QString& path, int flags, bool foreignKeys, const QByteArray& key, int busyMs);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return m_db; }

    // Runs a statement and returns every row (`limit` rows at most when it
    // is not negative). All rows are read before the caller sees any, so
    // the caller may run further statements while it walks them.
    QVector<Row> select(const QString& sql, const QVariantList& values = {}, int limit = -1);
    // Runs a statement that returns no rows; gives the number of changed rows.
    int execute(const QString& sql, const QVariantList& values = {});
    qint64 lastInsertId() const;

    // Transaction state of this connection (BEGIN seen, no COMMIT/ROLLBACK yet).
    bool inTransaction() const;

private:
    sqlite3_stmt* statement(const QString& sql, bool* cached);
    void release(sqlite3_stmt* stmt, bool cached);
    void bind(sqlite3_stmt* stmt, const QVariantList& values);
    [[noreturn]] void fail(int code, const QString& sql = {}) const;

    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_cache;
    QHash<sqlite3_stmt*, bool> m_busy;
};

// A database file; it hands every thread a connection of its own, opened on
// the thread's first use and closed when the thread ends.
class VESK_EXPORT Database : public std::enable_shared_from_this<Database>
{
public:
    // SQLite's open flags.
    enum Flag
    {
        ReadOnly = 0x1,
        ReadWrite = 0x2,
        Create = 0x4
    };

    struct Options
    {
        bool foreignKeys = true;
        // Raw key of an encrypted file; empty for a plain file. Never logged.
        QByteArray key;
        int busyMs = 5000;
    };

    // Opens the file on the calling thread at once, so that a missing file,
    // a file that cannot be opened or a wrong key is reported here.
    static std::shared_ptr<Database> open(const QString& path, int flags, const Options& options);
    static std::shared_ptr<Database> open(const QString& path, int flags);
    ~Database();

    // The path exactly as it was given.
    const QString& name() const { return m_path; }
    int flags() const { return m_flags; }
    bool isReadOnly() const { return (m_flags & ReadOnly) != 0; }
    // A number no other database object of this process carries.
    quint64 serial() const { return m_serial; }

    // This thread's connection.
    Connection& connection();
    std::shared_ptr<Connection> connectionPtr();

    // Shorthands on this thread's connection.
    QVector<Row> select(const QString& sql, const QVariantList& values = {}, int limit = -1)
    {
        return connection().select(sql, values, limit);
    }
    int execute(const QString& sql, const QVariantList& values = {})
    {
        return connection().execute(sql, values);
    }

    // Begins a deferred transaction on this thread's connection (see Transaction).
    class TransactionImpl* begin();

private:
    Database(const QString& path, int flags, const Options& options);
    void dropThreadConnection(std::thread::id id);
    friend struct ThreadConnections;

    QString m_path;
    int m_flags;
    Options m_options;
    quint64 m_serial;
    std::mutex m_mutex;
    std::map<std::thread::id, std::shared_ptr<Connection>> m_connections;
};

} // namespace Vesk::Db
