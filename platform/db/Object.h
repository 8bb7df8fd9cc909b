#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/os/Export.h"

#include <QVector>

#include <memory>
#include <type_traits>

namespace Vesk {
class BaseDaoEnabled;
}

namespace Vesk::Db {

enum class CallbackEvent
{
    PreLoad,
    PostLoad,
    PrePersist,
    PostPersist,
    PreUpdate,
    PostUpdate,
    PreErase,
    PostErase
};

// How one persistent class maps onto its table. Specialise for each class:
//   static QString querySql();  the query statement without a condition
//   static QString findSql();   the statement that finds one row by its id
//   static QString separator(); what stands between the statement and a condition
//   static std::shared_ptr<T> fromRow(Database&, const Row&);  builds an object
//       from a row of either statement (same columns) and tells it its database
template <class T> struct Traits;

// The first row's object, or an empty pointer.
template <class T> std::shared_ptr<T> find(Database& db, const QVariant& id)
{
    const QVector<Row> rows = db.select(Traits<T>::findSql(), {id}, 1);
    if (rows.isEmpty())
        return {};
    return Traits<T>::fromRow(db, rows.first());
}

// Like find, but a missing row is an error.
template <class T> std::shared_ptr<T> load(Database& db, const QVariant& id)
{
    auto object = find<T>(db, id);
    if (!object)
        throw ObjectNotPersistent();
    return object;
}

// Every row that matches; the whole result is read before objects are built.
template <class T> QVector<std::shared_ptr<T>> query(Database& db, const Query& condition = {})
{
    const QVector<Row> rows =
        db.select(condition.statement(Traits<T>::querySql(), Traits<T>::separator()), condition.values());
    QVector<std::shared_ptr<T>> result;
    result.reserve(rows.size());
    for (const Row& row : rows)
        result.push_back(Traits<T>::fromRow(db, row));
    return result;
}

// The first matching row only.
template <class T> std::shared_ptr<T> queryOne(Database& db, const Query& condition)
{
    const QVector<Row> rows =
        db.select(condition.statement(Traits<T>::querySql(), Traits<T>::separator()), condition.values(), 1);
    if (rows.isEmpty())
        return {};
    return Traits<T>::fromRow(db, rows.first());
}

// Number of matching rows, counted without building objects.
template <class T> int count(Database& db, const Query& condition = {})
{
    const QString inner = condition.statement(Traits<T>::querySql(), Traits<T>::separator());
    const QVector<Row> rows =
        db.select(QStringLiteral("SELECT count(*) FROM (") + inner + QLatin1Char(')'), condition.values(), 1);
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

// Writes. A class that is written specialises, besides the reads:
//   static QString insertSql();        INSERT with every column, the id first
//   static QVariantList insertValues(const T&);  the id as NULL when the
//                                      database gives it
//   static void setId(T&, qint64);     takes the id the database gave
//   static QString updateSql();        UPDATE of every column but the id, by id
//   static QVariantList updateValues(const T&);  the columns, then the id
//   static QString eraseSql();         DELETE by id
//   static QString eraseQuerySql();    DELETE of all rows, a condition may follow
//   static QVariant idOf(const T&);

namespace detail {
template <class T> void notify(const T& object, CallbackEvent event, Database& db)
{
    if constexpr (std::is_base_of_v<BaseDaoEnabled, T>)
        object.init(event, db);
}
// SQLite's extended code of a primary key that is already taken.
constexpr int constraintPrimaryKey = 1555;
} // namespace detail

// Inserts a new row; a taken primary key is ObjectAlreadyPersistent.
template <class T> void persist(Database& db, T& object)
{
    try {
        db.execute(Traits<T>::insertSql(), Traits<T>::insertValues(object));
    } catch (const DatabaseException& e) {
        if (e.code() == detail::constraintPrimaryKey)
            throw ObjectAlreadyPersistent();
        throw;
    }
    Traits<T>::setId(object, db.connection().lastInsertId());
    detail::notify(object, CallbackEvent::PostPersist, db);
}

// Writes every column of an existing row; a missing row is ObjectNotPersistent.
template <class T> void update(Database& db, const T& object)
{
    if (db.execute(Traits<T>::updateSql(), Traits<T>::updateValues(object)) == 0)
        throw ObjectNotPersistent();
    detail::notify(object, CallbackEvent::PostUpdate, db);
}

// Deletes the object's row; a missing row is ObjectNotPersistent.
template <class T> void erase(Database& db, const T& object)
{
    if (db.execute(Traits<T>::eraseSql(), {Traits<T>::idOf(object)}) == 0)
        throw ObjectNotPersistent();
    detail::notify(object, CallbackEvent::PostErase, db);
}

// Deletes every row that matches; gives the number deleted.
template <class T> int eraseQuery(Database& db, const Query& condition = {})
{
    return db.execute(condition.statement(Traits<T>::eraseQuerySql(), QStringLiteral(" ")),
                      condition.values());
}

// A read-only result over one or more tables. Specialise:
//   static QString sql();   "SELECT ... FROM ... joins"
//   static QString tail();  a clause of the view's own after the condition (may be empty)
//   static V fromRow(Database&, const Row&);
template <class V> struct ViewTraits;

// Every row of a view; `limit` rows at most when it is not negative.
template <class V> QVector<V> view(Database& db, const Query& condition = {}, int limit = -1)
{
    const QVector<Row> rows =
        db.select(condition.statement(ViewTraits<V>::sql(), QStringLiteral(" "), ViewTraits<V>::tail()),
                  condition.values(), limit);
    QVector<V> result;
    result.reserve(rows.size());
    for (const Row& row : rows)
        result.push_back(ViewTraits<V>::fromRow(db, row));
    return result;
}

} // namespace Vesk::Db

namespace Vesk {

// Base of persistent objects: remembers the database the object belongs to.
// The database is held, so that an object outliving a reopen of its
// document still reads a database that exists.
class VESK_EXPORT BaseDaoEnabled
{
public:
    virtual ~BaseDaoEnabled();
    // Called on every event of the data layer.
    void init(Db::CallbackEvent event, Db::Database& db) const;
    Db::Database* getDB() const { return m_db.get(); }
    const std::shared_ptr<Db::Database>& getDBPointer() const { return m_db; }

private:
    mutable std::shared_ptr<Db::Database> m_db;
};

} // namespace Vesk

namespace Vesk::Db {

// A pointer loaded on first use: holds the database and the id until then.
template <class T> class LazyPtr
{
public:
    LazyPtr() = default;
    LazyPtr(Database& db, const QVariant& id) : m_db(db.weak_from_this()), m_id(id) {}

    bool isNull() const { return !m_object && !m_id.isValid(); }
    bool loaded() const { return m_object != nullptr; }
    const QVariant& objectId() const { return m_id; }
    std::shared_ptr<Database> database() const { return m_db.lock(); }
    const std::shared_ptr<T>& get() const { return m_object; }

    // Loads the object (ObjectNotPersistent when its row is missing) and
    // drops the pending id.
    std::shared_ptr<T> load()
    {
        if (m_object || !m_id.isValid())
            return m_object;
        auto db = m_db.lock();
        if (!db)
            throw DatabaseException(21 /* SQLITE_MISUSE */, "the database of a lazy pointer is gone");
        m_object = Db::load<T>(*db, m_id);
        m_id = QVariant();
        m_db.reset();
        return m_object;
    }

private:
    std::weak_ptr<Database> m_db;
    QVariant m_id;
    std::shared_ptr<T> m_object;
};

} // namespace Vesk::Db
