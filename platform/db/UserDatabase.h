#pragma once

#include "platform/db/Database.h"
#include "platform/os/Export.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Vesk::Db {

// What happened to a damaged file: it was kept aside, never deleted.
struct VESK_EXPORT SetAside
{
    QString path;   // where the file was, and where a fresh one now is
    QString keptAs; // where the damaged file is now
    QString what;   // the caller's name for the file's content, untranslated ("Library")
    QString reason; // the technical detail, for the log
};

// Opens a database that keeps the user's own data. Opening never locks the
// user out: a file that is no database, is damaged, or fails the caller's
// check is kept aside under a new name (with its journal), a fresh database
// takes its place, and the report handler hears where the old one went.
// Busy, locked and input/output errors are no damage: they are thrown on and
// nothing is moved.
class VESK_EXPORT UserDatabase
{
public:
    // Reads the database as its owner needs it (schema, a read of every
    // table) and makes what is missing; it returns false, or throws a
    // DatabaseException, when the content cannot be used. It runs inside a
    // transaction that is committed when it returns true.
    using Check = std::function<bool(Database& db)>;

    // `keptAside`, when given, learns what was kept aside (empty paths when nothing was).
    static std::shared_ptr<Database> open(const QString& path, const QString& what, const Check& check,
                                          const Database::Options& options = {},
                                          SetAside* keptAside = nullptr);

    // Whether SQLite's result code says the file itself is damaged.
    static bool isDamage(int code);
    // Whether it says another connection holds the file's lock (busy or
    // locked past the wait).
    static bool isInUse(int code);

    // Where reports go (the program shows them to the user). Reports made
    // before a handler is set wait for it; without one they are only logged.
    using Handler = std::function<void(const SetAside&)>;
    static void setReportHandler(Handler handler);

    // Keeps a damaged file aside and reports it, for owners that open their
    // files another way. Throws when the file cannot be moved.
    static SetAside setAside(const QString& path, const QString& what, const QString& reason);
};

// Whether every one of the tables exists (a check's usual first question).
VESK_EXPORT bool hasTables(Database& db, const QStringList& tables);

// Whether the table has every one of the columns: a damaged file can keep
// its tables and lose a column's name, and every read of it then fails.
VESK_EXPORT bool hasColumns(Database& db, const QString& table, const QStringList& columns);

} // namespace Vesk::Db
