/*
 * Runs SQL on SQLite databases, encrypted by SQLCipher when a key is given, through one connection
 * per thread. Database::connectionPtr finds or opens the calling thread's Connection, and
 * ThreadConnections has it dropped when the thread ends. Within a Connection, select and execute
 * take the same path: get a cached or fresh statement, bind the values, step it, and release it on
 * success and error alike. The mutex in Database guards the map of connections, not the SQL run on
 * them.
 */
#include "platform/db/Database.h"

#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <vector>

// Has to stand before the include, as the header declares sqlite3_key only when it is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

namespace Vesk::Db {

namespace {

// By default every connection takes a block for its page cache at its first
// read (~0.4 MiB with the cipher's pages), however small its database; the
// program keeps several small ones open. Pages are taken as they are read
// instead, up to the same cache size. This must run before the engine is
// first used, so it runs as the library is loaded.
[[maybe_unused]] const int g_noBulkPageCache = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);

} // namespace

// The code may be an extended one, so compare its low byte to test for a kind of error: 517 (a
// busy snapshot) & 0xff is 5, SQLITE_BUSY.
DatabaseException::DatabaseException(int code, const std::string& message) : Exception(message), m_code(code)
{}

// --- Connection -------------------------------------------------------------

Connection::Connection(const QString& path, int flags, bool foreignKeys, const QByteArray& key, int busyMs)
{
    // Of the caller's flags only the read, write and create bits pass. NOMUTEX turns off SQLite's
    // own locking of the connection, so two threads must not use one at the same time.
    const int openFlags = (flags & (SQLITE_OPEN_READONLY | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) |
                          SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const QByteArray file = path.toUtf8();
    const int rc = sqlite3_open_v2(file.constData(), &m_db, openFlags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = "unable to open database file: " + path.toStdString();
        // A failed open can still hand back a handle, which has to be closed; closing null does
        // nothing.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw DatabaseException(rc, message);
    }
    sqlite3_extended_result_codes(m_db, 1);
    try {
        if (!key.isEmpty()) {
            // A raw key in SQLCipher's "x'...'" form, so that no key
            // derivation runs and the Qt driver path can use the same form.
            const QByteArray keyLiteral = "x'" + key.toHex() + "'";
            // The key must be set before anything reads the file. Hex doubles its length: 32 bytes
            // become 64 digits, 67 characters with the x and the quotes.
            if (sqlite3_key(m_db, keyLiteral.constData(), keyLiteral.size()) != SQLITE_OK)
                fail(sqlite3_errcode(m_db));
        }
        // SQLite keeps this setting per connection, not in the file, so each new connection has to
        // repeat it.
        if (foreignKeys)
            execute(QStringLiteral("PRAGMA foreign_keys=ON"));
        if (flags & SQLITE_OPEN_READONLY)
            execute(QStringLiteral("PRAGMA query_only=1"));
        // Set before the first read below, so that a file locked by another connection is waited
        // for up to busyMs milliseconds instead of failing at once.
        sqlite3_busy_timeout(m_db, busyMs);
        if (!key.isEmpty()) {
            // The key is only checked when the file is first read.
            try {
                select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            } catch (const DatabaseException& e) {
                if ((e.code() & 0xff) == SQLITE_NOTADB)
                    throw DatabaseException(e.code(), "not a database or wrong key: " + path.toStdString());
                throw;
            }
        }
    } catch (...) {
        for (sqlite3_stmt* s : qAsConst(m_cache))
            sqlite3_finalize(s);
        m_cache.clear();
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

Connection::~Connection()
{
    for (sqlite3_stmt* s : qAsConst(m_cache))
        sqlite3_finalize(s);
    if (m_db)
        sqlite3_close_v2(m_db);
}

void Connection::fail(int code, const QString& sql) const
{
    // SQLite's message describes the latest failed call on the connection, so fail() has to run
    // before the statement is reset or another call replaces the text.
    std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
    if (!sql.isEmpty())
        message += " (in: " + sql.left(200).toStdString() + ")";
    throw DatabaseException(code, message);
}

// Hands out the statement cached for exactly this SQL text, or prepares one. If the cached one is
// still in use, as when the same query is nested, a second is prepared outside the cache and
// `cached` is false, which tells release() to finalize it. Cached statements live as long as the
// connection, so values belong in bindings rather than in the text.
sqlite3_stmt* Connection::statement(const QString& sql, bool* cached)
{
    auto it = m_cache.constFind(sql);
    if (it != m_cache.constEnd() && !m_busy.value(it.value())) {
        *cached = true;
        m_busy.insert(it.value(), true);
        return it.value();
    }
    sqlite3_stmt* stmt = nullptr;
    // The length is in bytes, two per UTF-16 unit. No tail pointer is taken, so of several
    // statements in one text only the first is run.
    const int rc = sqlite3_prepare16_v2(m_db, sql.utf16(), int(sql.size() * sizeof(ushort)), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc, sql);
    }
    if (it == m_cache.constEnd()) {
        m_cache.insert(sql, stmt);
        m_busy.insert(stmt, true);
        *cached = true;
    } else {
        *cached = false;
    }
    return stmt;
}

void Connection::release(sqlite3_stmt* stmt, bool cached)
{
    if (cached) {
        // The reset also ends a read that stopped early at a row limit, which would otherwise keep
        // its lock on the database; clearing the bindings frees the copied values.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        m_busy.insert(stmt, false);
    } else {
        sqlite3_finalize(stmt);
    }
}

void Connection::bind(sqlite3_stmt* stmt, const QVariantList& values)
{
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count != values.size())
        throw Exception("wrong number of bound values: the statement takes " + std::to_string(count) +
                        ", got " + std::to_string(values.size()));
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        const int index = i + 1;
        int rc = SQLITE_OK;
        // Tested ahead of the type, so a typed variant that reports itself null is stored as NULL.
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt, index);
        } else {
            switch (int(v.type())) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
                break;
            case QMetaType::ULongLong:
            case QMetaType::ULong:
                // SQLite integers are signed, so the same 64 bits are kept: 18446744073709551615
                // is stored as -1 and select() returns it as -1.
                rc = sqlite3_bind_int64(stmt, index, qint64(v.toULongLong()));
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt, index, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, index, b.constData(), b.size(), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime t = v.toDateTime();
                // Times are stored as whole seconds since 1970 and come back from select() as
                // plain integers, which the reader has to convert.
                const qint64 secs = t.toSecsSinceEpoch();
                if (secs < 0)
                    throw std::out_of_range("a time before 1970 cannot be stored");
                rc = sqlite3_bind_int64(stmt, index, secs);
                break;
            }
            default: {
                const QString s = v.toString();
                // TRANSIENT makes SQLite copy the text, since `s` is gone before the statement is
                // stepped.
                rc = sqlite3_bind_text16(stmt, index, s.utf16(), int(s.size() * sizeof(ushort)),
                                         SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(rc);
    }
}

// Copies the rows out, so they outlive the statement. A negative limit means no limit; with 0 the
// statement is prepared and bound but not stepped.
QVector<Row> Connection::select(const QString& sql, const QVariantList& values, int limit)
{
    bool cached = false;
    sqlite3_stmt* stmt = statement(sql, &cached);
    QVector<Row> rows;
    try {
        bind(stmt, values);
        const int columns = sqlite3_column_count(stmt);
        while (limit < 0 || rows.size() < limit) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW)
                fail(rc, sql);
            Row row(columns);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER:
                    row[c] = qint64(sqlite3_column_int64(stmt, c));
                    break;
                case SQLITE_FLOAT:
                    row[c] = sqlite3_column_double(stmt, c);
                    break;
                case SQLITE_BLOB: {
                    const void* data = sqlite3_column_blob(stmt, c);
                    const int size = sqlite3_column_bytes(stmt, c);
                    row[c] = QByteArray(static_cast<const char*>(data), size);
                    break;
                }
                case SQLITE_TEXT: {
                    // The text has to be fetched before its size, as fetching may convert it to
                    // UTF-16. The size is in bytes: 10 bytes give 5 units.
                    const void* data = sqlite3_column_text16(stmt, c);
                    const int size = sqlite3_column_bytes16(stmt, c);
                    row[c] = QString::fromUtf16(static_cast<const ushort*>(data), size / int(sizeof(ushort)));
                    break;
                }
                default:
                    break; // NULL
                }
            }
            rows.push_back(std::move(row));
        }
    } catch (...) {
        release(stmt, cached);
        throw;
    }
    release(stmt, cached);
    return rows;
}

int Connection::execute(const QString& sql, const QVariantList& values)
{
    bool cached = false;
    sqlite3_stmt* stmt = statement(sql, &cached);
    try {
        bind(stmt, values);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        if (rc != SQLITE_DONE)
            fail(rc, sql);
    } catch (...) {
        release(stmt, cached);
        throw;
    }
    release(stmt, cached);
    return sqlite3_changes(m_db);
}

qint64 Connection::lastInsertId() const
{
    // Kept per connection, so ask on the thread that did the insert.
    return sqlite3_last_insert_rowid(m_db);
}

bool Connection::inTransaction() const
{
    // Asks the engine rather than a flag of our own, because SQLite can roll a transaction back by
    // itself after some errors.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

// --- Database ---------------------------------------------------------------

namespace {
std::atomic<quint64> g_serial{0};
}

// The databases this thread has a connection to; at the thread's end each
// still existing database lets its connection for this thread go.
struct ThreadConnections
{
    // Weak, so that a thread which once used a database does not keep it alive.
    std::vector<std::weak_ptr<Database>> databases;
    ~ThreadConnections()
    {
        // Runs on the ending thread, so this is the key its connections are stored under. Ids can
        // be reused, and a later thread must not find the old connection.
        const auto id = std::this_thread::get_id();
        for (auto& weak : databases)
            if (auto db = weak.lock())
                db->dropThreadConnection(id);
    }
};

static thread_local ThreadConnections t_connections;

Database::Database(const QString& path, int flags, const Options& options)
    : m_path(path), m_flags(flags), m_options(options), m_serial(++g_serial)
{}

Database::~Database() = default;

std::shared_ptr<Database> Database::open(const QString& path, int flags)
{
    return open(path, flags, Options());
}

std::shared_ptr<Database> Database::open(const QString& path, int flags, const Options& options)
{
    if (path.isEmpty())
        throw DatabaseException(SQLITE_CANTOPEN, "unable to open database file: no path given");
    std::shared_ptr<Database> db(new Database(path, flags, options));
    // Connects at once, so a bad path or wrong key throws here. The shared_ptr must already own
    // the object, because connectionPtr() calls weak_from_this().
    db->connection();
    return db;
}

Connection& Database::connection()
{
    return *connectionPtr();
}

std::shared_ptr<Connection> Database::connectionPtr()
{
    const auto id = std::this_thread::get_id();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_connections.find(id);
        if (it != m_connections.end())
            return it->second;
    }
    // Opened without the mutex, as it may wait on a locked file. No other thread adds an entry
    // under this id, so none can get in between; if opening throws, nothing is recorded and the
    // next call tries again.
    auto connection =
        std::make_shared<Connection>(m_path, m_flags, m_options.foreignKeys, m_options.key, m_options.busyMs);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_connections[id] = connection;
    }
    auto& known = t_connections.databases;
    // Forgets databases that are gone, so the list of a long-lived thread does not grow with each
    // one it opened.
    known.erase(std::remove_if(known.begin(), known.end(), [](const auto& w) { return w.expired(); }),
                known.end());
    known.push_back(weak_from_this());
    return connection;
}

void Database::dropThreadConnection(std::thread::id id)
{
    // Declared outside the locked block so that closing the connection happens after the mutex is
    // released.
    std::shared_ptr<Connection> connection;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_connections.find(id);
        if (it == m_connections.end())
            return;
        connection = std::move(it->second);
        m_connections.erase(it);
    }
    // Closed here unless a transaction still holds it.
}

TransactionImpl* Database::begin()
{
    // Uses the calling thread's connection, opening it if needed. Nothing here keeps the pointer,
    // so the caller takes it over.
    return new TransactionImpl(shared_from_this(), connectionPtr());
}

} // namespace Vesk::Db
