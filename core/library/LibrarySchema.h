#pragma once

#include "platform/os/Export.h"

namespace Vesk::Db {
class Database;
}

namespace Vesk::Library {

// Makes the library's tables in a new database, or brings an older one up
// to the current version, then checks that every table and column the
// stores read is there: false when one is missing (a damaged file). Meant
// as the check of Db::UserDatabase::open, which runs it in a transaction.
VESK_EXPORT bool prepareLibrarySchema(Db::Database& db);

} // namespace Vesk::Library
