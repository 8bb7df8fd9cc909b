#pragma once

#include "core/library/LibraryRecords.h"
#include "platform/os/Export.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace Vesk::Db {
class Database;
}

namespace Vesk::Library {

// The collections of the library's database: the library's own (every
// series, the favourites, the related series) made from its series, and
// the user's, kept in the tables "Domain" and "DomainBook". It holds no
// state but its database, which must have the library's schema
// (prepareLibrarySchema); any thread.
class VESK_EXPORT CollectionStore
{
public:
    // Ids of the library's own collections; the user's start at FirstUserId.
    static constexpr int AllId = 0;
    static constexpr int FavoriteId = 1;
    static constexpr int RelatedId = 2;
    static constexpr int UserNodeId = 3;
    static constexpr int FirstUserId = 100;

    explicit CollectionStore(std::shared_ptr<Db::Database> db);

    std::shared_ptr<Domain> all() const;
    std::shared_ptr<Domain> favorites() const;
    std::shared_ptr<Domain> related() const;
    // Any collection by id; null when there is none.
    std::shared_ptr<Domain> byId(int id) const;
    // The user's collections in the order they were made.
    QVector<std::shared_ptr<Domain>> userCollections() const;
    std::shared_ptr<Domain> userCollection(const QString& title) const;

    // Makes a collection of the user's with these series and gives its id;
    // 0 when the title is blank or another of the user's collections has it.
    int add(const QString& title, const QStringList& seriesIds);
    // Series a collection holds already stay where they are. False when
    // there is no such collection.
    bool addSeries(int id, const QStringList& seriesIds);
    // False when the title is blank or taken, or there is no such collection.
    bool rename(int id, const QString& title);
    // Removes a collection of the user's; the series stay in the library.
    void remove(int id);
    bool removeSeries(int id, const QString& seriesId);
    // Takes a series out of every collection of the user's.
    void forgetSeries(const QString& seriesId);

private:
    std::shared_ptr<Db::Database> m_db;
};

} // namespace Vesk::Library
