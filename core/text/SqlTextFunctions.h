#pragma once

#include "platform/os/Export.h"

#include <QString>

class QSqlDatabase;
struct sqlite3;

namespace Vesk {

// Opens (or reuses) a Qt connection on an encrypted database, as
// Db::openSqlCipherDatabase does, and gives it the SQL function VESKNORMAL
// and the collation PERSIAN_COLLATION (see registerSqlTextFunctions).
// Throws Db::DatabaseException when the file cannot be opened.
VESK_EXPORT void openSqlCipherDatabase(QSqlDatabase& db, const QString& connection, const QString& path,
                                       bool create);

namespace Utility {

// Orders texts by the Persian alphabet: Arabic letters stand beside their
// Persian forms, other characters come after the letters by code point, and
// a text sorts before any longer text it begins.
VESK_EXPORT int persianCompare(const QString& a, const QString& b);

// Adds to an SQLite connection:
//   VESKNORMAL(text)   the normalised form of a text (letters unified, marks
//                      and tatweel dropped, ZWNJ kept), NULL for NULL;
//   PERSIAN_COLLATION  persianCompare.
// False when SQLite refused either.
VESK_EXPORT bool registerSqlTextFunctions(sqlite3* handle);

} // namespace Utility
} // namespace Vesk
