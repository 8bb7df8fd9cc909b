#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Vesk::Db {

class Database;

// The creation entries of each schema, registered at load time by the
// libraries that own the tables.
class VESK_EXPORT SchemaCatalog
{
public:
    // Asked to create, an entry runs its CREATE statements; asked to drop, it
    // runs its DROP statements. It returns true when it needs another pass.
    using Function = std::function<bool(Database& db, unsigned short pass, bool drop)>;

    static void add(const QString& schema, const QString& entry, Function function);
    static bool exists(const QString& schema);
    // The entries of a schema in the order they were registered.
    static QStringList entries(const QString& schema);
    // Runs the entries of a schema on the calling thread's connection: when
    // `drop` is set, the drop passes first (in reverse order), then the
    // create passes. Unknown schemas are an error.
    static void createSchema(Database& db, const QString& schema, bool drop = true);
};

} // namespace Vesk::Db
