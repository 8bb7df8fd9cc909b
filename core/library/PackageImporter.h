#pragma once

#include "core/library/BookPackage.h"
#include "platform/os/Export.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Vesk::Library {

// What importing one package came to.
struct VESK_EXPORT ImportResult
{
    bool ok = false;
    // For the user: why the package was refused; empty on success.
    QString message;
    // For the log only: what exactly went wrong, in English.
    QString detail;
    QString documentId;
    QString seriesId;
    // For the log: imports an earlier run left unfinished, and what was
    // done about them before this one started.
    QStringList recovered;
};

// Brings a book package into the library: checks it (signature, CRCs,
// names, sizes), unpacks it into a staging folder beside the books, checks
// its book file (a book database, or a PDF book by its header and through
// the PDF reader when one is bound), puts the
// book file, the cover and the pictures
// where the settings say, and lets the caller record the book. A package
// that fails anywhere is refused and leaves every file as it was,
// including a volume it would have replaced; so does an import that is
// killed, once the next import or the next start of the library has put
// back what it moved.
class VESK_EXPORT PackageImporter
{
public:
    // Records the volume once its files are in place; false (with a message
    // for the log) or an exception undoes the import.
    using Recorder = std::function<bool(const BookPackage& package, const QString& bookPath, QString* error)>;

    static ImportResult import(const QString& packagePath, const Recorder& record,
                               const UnpackLimits& limits = UnpackLimits());
    // Runs the checks an import starts with (signature, listing, names,
    // declared sizes) without unpacking anything.
    static ImportResult check(const QString& packagePath);

    // Reads a PDF book through the program's PDF reader: true when it opens
    // and gives every page it counts, otherwise false with the reason (in
    // English, for the log). This floor cannot reach the reader, so the
    // program binds it; until then a PDF book is checked by its header only.
    using PdfCheck = std::function<bool(const QString& pdfPath, QString* detail)>;
    static void setPdfCheck(PdfCheck check);

    // Puts back what imports that were killed midway had moved and removes
    // their staging folders; one log line for each. Does nothing while an
    // import runs, which does the same before it starts.
    static QStringList recoverInterrupted();

    // The folder imports stage their files in, beside the books.
    static QString stagingRoot();
};

} // namespace Vesk::Library
