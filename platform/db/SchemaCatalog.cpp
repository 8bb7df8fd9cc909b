/*
 * Keeps a process-wide table of schema entries and runs them to drop and create a schema's tables.
 * Every access to the table takes its mutex, but the entries themselves run outside it.
 */
#include "platform/db/SchemaCatalog.h"

#include "platform/db/Exceptions.h"

#include <QMutex>

#include <map>
#include <vector>

namespace Vesk::Db {

namespace {
struct Entry
{
    QString name;
    SchemaCatalog::Function function;
};

struct Catalog
{
    QMutex mutex;
    std::map<QString, std::vector<Entry>> schemas;
};

Catalog& catalog()
{
    // Built on the first call, so add() works from static initialisers in whatever order libraries
    // load.
    static Catalog c;
    return c;
}
} // namespace

void SchemaCatalog::add(const QString& schema, const QString& entry, Function function)
{
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    c.schemas[schema].push_back({entry, std::move(function)});
}

bool SchemaCatalog::exists(const QString& schema)
{
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    return c.schemas.count(schema) != 0;
}

QStringList SchemaCatalog::entries(const QString& schema)
{
    Catalog& c = catalog();
    QMutexLocker lock(&c.mutex);
    QStringList names;
    auto it = c.schemas.find(schema);
    if (it != c.schemas.end())
        for (const Entry& e : it->second)
            names << e.name;
    return names;
}

void SchemaCatalog::createSchema(Database& db, const QString& schema, bool drop)
{
    std::vector<Entry> entries;
    {
        Catalog& c = catalog();
        QMutexLocker lock(&c.mutex);
        auto it = c.schemas.find(schema);
        if (it == c.schemas.end())
            throw Exception("unknown database schema: " + schema.toStdString());
        // The copy lets the lock go before entries run; the mutex is not recursive, so an entry
        // that called the catalog would otherwise deadlock.
        entries = it->second;
    }
    if (drop) {
        for (unsigned short pass = 1;; ++pass) {
            bool more = false;
            // The call stands to the left of ||, so an earlier true cannot skip an entry; every
            // entry runs in each pass.
            for (auto it = entries.rbegin(); it != entries.rend(); ++it)
                more = it->function(db, pass, true) || more;
            if (!more)
                break;
        }
    }
    // Passes count from 1 and end after the first one in which no entry asks for more.
    for (unsigned short pass = 1;; ++pass) {
        bool more = false;
        for (const Entry& e : entries)
            more = e.function(db, pass, false) || more;
        if (!more)
            break;
    }
}

} // namespace Vesk::Db
