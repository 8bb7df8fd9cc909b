#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Library {

// Checks a book database before it counts as imported: that it is a whole
// SQLite database, holds no stored code, has the tables and columns the
// book store reads, and that every reference the store follows leads
// somewhere: a book that passes opens and reads without a failed load.
class VESK_EXPORT BookDatabaseCheck
{
public:
    enum class Fault
    {
        None,
        NotADatabase,    // no SQLite database at all (empty, encrypted, other data)
        Damaged,         // the integrity check failed, or the file could not be read
        Incomplete,      // a table or a column the store reads is missing
        StoredCode,      // views, triggers, virtual tables, indexes on expressions or conditions
        BrokenReference, // an item, break, page or contents entry points at nothing
        BadNesting,      // sections or contents entries in a loop, or nested too deeply
        UnknownKind      // a story or section type the store does not know
    };

    struct Result
    {
        Fault fault = Fault::None;
        // What exactly is wrong, in English, for the log.
        QString detail;
        bool ok() const { return fault == Fault::None; }
    };

    // Reads the file only, and never changes it.
    static Result check(const QString& path);

    // What to tell the user about a fault of the database of a package.
    static QString message(Fault fault, const QString& packageName);

    // How deep the store follows a chain of parents (its loads stop there).
    static constexpr int maxNesting = 256;
};

} // namespace Vesk::Library
