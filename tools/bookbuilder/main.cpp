// vesk-bookbuilder <source> <book database> [--package <file.mbk> --key <private key.pem>
//                  [--cover <picture.jpg>] [--image <picture>]...]:
// builds a book database from the builder's text format (see BookBuilder.h)
// and, when asked, a signed book package around it.
// vesk-bookbuilder --pdf <book.pdf> <file.pbk> --key <private key.pem> --id <document id>
//                  [--series <id>] [--title <title>] [--pages <n>] [--cover <picture.jpg>]:
// writes a signed PDF book package around a PDF.
#include "tools/bookbuilder/BookBuilder.h"
#include "tools/bookbuilder/BookPackageWriter.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

// args holds the program name, "--pdf", the PDF and the output file, so options start at index 4.
// Returns 2 for wrong usage, 1 when packing fails and 0 on success.
int pdfBook(const QStringList& args)
{
    QString key, cover;
    Vesk::Tools::BookMetadata metadata;
    bool usage = args.size() < 4;
    // Options come in pairs of name and value, and a name at the very end without a value is wrong
    // usage. The loop stops at the first mistake.
    for (int i = 4; i < args.size() && !usage; i += 2) {
        if (i + 1 >= args.size()) {
            usage = true;
            break;
        }
        const QString& option = args.at(i);
        const QString& value = args.at(i + 1);
        if (option == QLatin1String("--key"))
            key = value;
        else if (option == QLatin1String("--id"))
            metadata.id = value;
        else if (option == QLatin1String("--series"))
            metadata.series = value;
        else if (option == QLatin1String("--title"))
            metadata.title = value;
        else if (option == QLatin1String("--pages")) {
            bool number = false;
            metadata.pageCount = value.toInt(&number);
            // Overwriting usage is fine here, because the loop body runs only while it is still
            // false.
            usage = !number;
        } else if (option == QLatin1String("--cover"))
            cover = value;
        else
            usage = true;
    }
    if (usage || key.isEmpty() || metadata.id.isEmpty()) {
        std::fprintf(stderr,
                     "usage: vesk-bookbuilder --pdf <book.pdf> <file.pbk> --key <private key.pem> --id "
                     "<document id> [--series <id>] [--title <title>] [--pages <n>] [--cover "
                     "<picture.jpg>]\n");
        return 2;
    }
    // Uses the same rule as the info statement of the text source: "00001_001" belongs to the
    // series "00001".
    if (metadata.series.isEmpty())
        metadata.series = metadata.id.section(QLatin1Char('_'), 0, 0);
    if (metadata.title.isEmpty())
        metadata.title = metadata.id;
    try {
        // The signer is made while the arguments are evaluated, so an unreadable key is reported
        // before any work on the PDF begins.
        Vesk::Tools::writePdfBookPackage(args.at(2), metadata, cover, args.at(3),
                                         Vesk::Tools::signerFromPemFile(key));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-bookbuilder: %s\n", e.what());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // value(1) gives an empty string when there are no arguments, so the call falls through to the
    // usage text below.
    if (args.value(1) == QLatin1String("--pdf"))
        return pdfBook(args);
    QString package, key, cover;
    QStringList images;
    bool usage = args.size() < 3;
    // Options start after the source and the database path. A repeated --image adds a picture,
    // while for the other options the last value wins.
    for (int i = 3; i < args.size() && !usage; i += 2) {
        if (i + 1 >= args.size()) {
            usage = true;
            break;
        }
        const QString& option = args.at(i);
        const QString& value = args.at(i + 1);
        if (option == QLatin1String("--package"))
            package = value;
        else if (option == QLatin1String("--key"))
            key = value;
        else if (option == QLatin1String("--cover"))
            cover = value;
        else if (option == QLatin1String("--image"))
            images << value;
        else
            usage = true;
    }
    // The package and its key must be given together or both left out; with neither, just the
    // database is built. The cover and pictures are used only for a package.
    if (usage || package.isEmpty() != key.isEmpty()) {
        std::fprintf(stderr, "usage: vesk-bookbuilder <source> <book database> [--package <file.mbk> --key "
                             "<private key.pem> [--cover <picture.jpg>] [--image <picture>]...]\n");
        return 2;
    }
    try {
        // The database has to be complete first, as the package reads its metadata and packs the
        // file itself. The key is read after that, so a bad key ends with 1 but leaves the new
        // database in place.
        Vesk::Tools::buildBookFile(args.at(1), args.at(2));
        if (!package.isEmpty())
            Vesk::Tools::writeBookPackage(args.at(2), cover, images, package,
                                          Vesk::Tools::signerFromPemFile(key));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-bookbuilder: %s\n", e.what());
        return 1;
    }
    return 0;
}
