#pragma once

#include "platform/os/Export.h"

#include <QString>

#include <functional>

namespace Vesk::Library {

class BookPackage;

// What importing one package came to.
struct VESK_EXPORT ImportResult
{
    bool ok = false;
    // For the user: why the package was refused; empty on success.
    QString message;
    QString documentId;
    QString seriesId;
};

// Brings a book package into the library: checks it (signature, CRCs,
// names), unpacks it into a staging folder beside the books, puts the book
// database, the cover and the pictures where the settings say, and lets the
// caller record the book. A package that fails anywhere is refused and
// leaves every file as it was, including a volume it would have replaced.
class VESK_EXPORT PackageImporter
{
public:
    // Records the volume once its files are in place; false (with a message)
    // or an exception undoes the import.
    using Recorder =
        std::function<bool(const BookPackage& package, const QString& databasePath, QString* error)>;

    static ImportResult import(const QString& packagePath, const Recorder& record);
    // Runs the checks an import starts with (signature, listing, names)
    // without unpacking anything.
    static ImportResult check(const QString& packagePath);
};

} // namespace Vesk::Library
