/*
 * Reads and writes collections through the shared database handle. The library's own collections
 * are computed at each call from what SeriesStore gives, while the user's are rebuilt from their
 * rows, so each Domain handed out is a snapshot that later writes do not change. Methods that run
 * several statements hold them in one TransactionManager, which either owns the transaction or
 * takes part in a running one, and they commit only at the end. Refusals return before any write
 * is made.
 */
#include "core/library/CollectionStore.h"

#include "core/library/SeriesStore.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QMap>

#include <algorithm>

namespace Vesk::Library {

namespace {

// Expects to run inside the caller's transaction. OR IGNORE skips a pair the table already holds,
// so its row keeps its rowid, and with it the series keeps its place, because userCollections()
// sorts by rowid.
void insertDomainBooks(Db::Database& db, int domainId, const QStringList& seriesIds)
{
    for (const QString& id : seriesIds)
        db.execute(
            QStringLiteral("INSERT OR IGNORE INTO \"DomainBook\" (\"domainId\", \"seriesId\") VALUES (?, ?)"),
            {domainId, id});
}

// The id passed as exceptId is left out of the search, so a collection may be renamed to the title
// it already has. add() passes -1, which is below FirstUserId and so excludes none of the ids it
// hands out.
bool titleTaken(Db::Database& db, const QString& title, int exceptId)
{
    return !db.select(QStringLiteral("SELECT 1 FROM \"Domain\" WHERE \"title\" = ? AND \"id\" <> ?"),
                      {title, exceptId}, 1)
                .isEmpty();
}

} // namespace

CollectionStore::CollectionStore(std::shared_ptr<Db::Database> db) : m_db(std::move(db)) {}

std::shared_ptr<Domain> CollectionStore::all() const
{
    QStringList ids;
    for (const auto& series : SeriesStore(m_db).series(OrderBy::Recorded))
        ids << series->id;
    return std::make_shared<Domain>(AllId, QStringLiteral("All Books"), DomainType::All, ids);
}

std::shared_ptr<Domain> CollectionStore::favorites() const
{
    return std::make_shared<Domain>(FavoriteId, QStringLiteral("Favorites"), DomainType::Favorite,
                                    SeriesStore(m_db).favorites());
}

std::shared_ptr<Domain> CollectionStore::related() const
{
    return std::make_shared<Domain>(RelatedId, QStringLiteral("Related Books"), DomainType::Related,
                                    SeriesStore(m_db).linkedSeries());
}

// Fixed ids are answered without looking in the "Domain" table. Any other id costs a read of all
// the user's collections, followed by a linear search.
std::shared_ptr<Domain> CollectionStore::byId(int id) const
{
    switch (id) {
    case AllId:
        return all();
    case FavoriteId:
        return favorites();
    case RelatedId:
        return related();
    case UserNodeId:
        return std::make_shared<Domain>(UserNodeId, QStringLiteral("My Collections"), DomainType::Node,
                                        QStringList());
    default:
        break;
    }
    for (const auto& domain : userCollections())
        if (domain->getId() == id)
            return domain;
    return nullptr;
}

QVector<std::shared_ptr<Domain>> CollectionStore::userCollections() const
{
    // Both reads share one transaction, so the memberships and the titles belong to the same state
    // of the database.
    TransactionManager tm(m_db->begin());
    QMap<int, QStringList> ids;
    for (const Db::Row& row :
         m_db->select(QStringLiteral("SELECT \"domainId\", \"seriesId\" FROM \"DomainBook\" "
                                     "ORDER BY rowid")))
        ids[row.value(0).toInt()] << row.value(1).toString();
    QVector<std::shared_ptr<Domain>> domains;
    for (const Db::Row& row :
         m_db->select(QStringLiteral("SELECT \"id\", \"title\" FROM \"Domain\" ORDER BY \"id\""))) {
        const int id = row.value(0).toInt();
        // value() gives an empty list for a collection without series, so such a collection is
        // still returned.
        domains << std::make_shared<Domain>(id, row.value(1).toString(), DomainType::User, ids.value(id));
    }
    tm.commitIfOwner();
    return domains;
}

// Compares the title exactly, without trimming, whereas add() and rename() store trimmed titles.
std::shared_ptr<Domain> CollectionStore::userCollection(const QString& title) const
{
    for (const auto& domain : userCollections())
        if (domain->getTitle() == title)
            return domain;
    return nullptr;
}

// The title is trimmed before it is compared and stored, so " Travel " is refused when "Travel"
// exists.
int CollectionStore::add(const QString& title, const QStringList& seriesIds)
{
    const QString name = title.trimmed();
    if (name.isEmpty())
        return 0;
    TransactionManager tm(m_db->begin());
    if (titleTaken(*m_db, name, -1))
        return 0;
    // On an empty table max("id") is NULL and reads as 0, so the first id is max(99, 0) + 1 = 100.
    // With 104 as the highest id the next is 105. The transaction covers this read and the insert
    // that uses its result.
    const int id =
        std::max(
            FirstUserId - 1,
            m_db->select(QStringLiteral("SELECT max(\"id\") FROM \"Domain\"")).value(0).value(0).toInt()) +
        1;
    m_db->execute(QStringLiteral("INSERT INTO \"Domain\" (\"id\", \"title\") VALUES (?, ?)"), {id, name});
    insertDomainBooks(*m_db, id, seriesIds);
    tm.commitIfOwner();
    return id;
}

// The collection is looked up first because the helper reports nothing back, so an unknown id has
// to be caught here.
bool CollectionStore::addSeries(int id, const QStringList& seriesIds)
{
    TransactionManager tm(m_db->begin());
    if (m_db->select(QStringLiteral("SELECT 1 FROM \"Domain\" WHERE \"id\" = ?"), {id}, 1).isEmpty())
        return false;
    insertDomainBooks(*m_db, id, seriesIds);
    tm.commitIfOwner();
    return true;
}

bool CollectionStore::rename(int id, const QString& title)
{
    const QString name = title.trimmed();
    if (name.isEmpty())
        return false;
    TransactionManager tm(m_db->begin());
    if (titleTaken(*m_db, name, id))
        return false;
    // An id that is not in the table changes no row, which gives false here.
    const bool renamed =
        m_db->execute(QStringLiteral("UPDATE \"Domain\" SET \"title\" = ? WHERE \"id\" = ?"), {name, id}) > 0;
    tm.commitIfOwner();
    return renamed;
}

// Memberships go before their collection, in one transaction, so neither is left without the
// other. An unknown id deletes nothing.
void CollectionStore::remove(int id)
{
    TransactionManager tm(m_db->begin());
    m_db->execute(QStringLiteral("DELETE FROM \"DomainBook\" WHERE \"domainId\" = ?"), {id});
    m_db->execute(QStringLiteral("DELETE FROM \"Domain\" WHERE \"id\" = ?"), {id});
    tm.commitIfOwner();
}

// False means that the collection did not hold the series, or that there is no such collection.
bool CollectionStore::removeSeries(int id, const QString& seriesId)
{
    return m_db->execute(
               QStringLiteral("DELETE FROM \"DomainBook\" WHERE \"domainId\" = ? AND \"seriesId\" = ?"),
               {id, seriesId}) > 0;
}

// A collection that loses its last series this way remains, with an empty list.
void CollectionStore::forgetSeries(const QString& seriesId)
{
    m_db->execute(QStringLiteral("DELETE FROM \"DomainBook\" WHERE \"seriesId\" = ?"), {seriesId});
}

} // namespace Vesk::Library
