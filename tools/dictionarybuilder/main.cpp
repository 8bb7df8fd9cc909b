// Builds the dictionary the reader's dictionary page searches:
//   vesk-dictionarybuilder [--plain] <entries file> <source book> <data folder>
// writes <data folder>/Dictionary.db (books cited and completion words) and
// <data folder>/DictIndices (one document per word of an entry). The
// entries are ours (entries.txt); each word cites the first section of the
// source book, a book in the book builder's form, that holds it.
//
// The database is encrypted with the program's key (VESK_DB_KEY_FILE, made
// at random when it names a file that does not exist yet); --plain writes a
// plain one, which the reader encrypts in place when it first loads it.
#include "platform/db/SqlCipher.h"
#include "tools/dictionarybuilder/DictionaryBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "vesk-dictionarybuilder: %s\n", qPrintable(message));
    std::exit(1);
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

void ensureKeyFile()
{
    QString error;
    if (!Vesk::Db::KeyProvider::ensureKeyFile(&error))
        fail(error);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool plain = args.removeAll(QStringLiteral("--plain")) > 0;
    if (args.size() != 3)
        fail(QStringLiteral(
            "usage: vesk-dictionarybuilder [--plain] <entries file> <source book> <data folder>"));
    QString error;
    const auto entries = Vesk::Tools::parseDictionaryEntries(readText(args.at(0)), &error);
    if (entries.isEmpty())
        fail(error.isEmpty() ? QStringLiteral("no entries") : error);
    const auto content = Vesk::Tools::dictionaryContent(entries, readText(args.at(1)));
    const QString folder = QDir(args.at(2)).absolutePath() + QLatin1Char('/');
    if (!plain)
        ensureKeyFile();
    if (!Vesk::Tools::writeDictionaryDatabase(folder + QStringLiteral("Dictionary.db"), content.books,
                                              content.completions, plain, &error))
        fail(error);
    QDir(folder + QStringLiteral("DictIndices")).removeRecursively();
    if (!Vesk::Tools::writeDictionaryIndex(folder + QStringLiteral("DictIndices"), content.documents, &error))
        fail(error);
    std::printf("vesk-dictionarybuilder: %d entries, %d words, %d cited sections\n", int(entries.size()),
                int(content.documents.size()), int(content.books.size()));
    return 0;
}
