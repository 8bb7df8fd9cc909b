// Builds the stemmer's ten word lists and rules in the form the stemmer
// reads (UTF-8, CR LF between lines, a byte-order mark on all but the
// dictionary):
//   vesk-stemmerlists <spelling list .dic> <lists folder> <output folder>
// The lists folder holds the rules and short affix lists as we keep them
// (one entry a line), the verb stems and the broken plurals; the spelling
// list is Debian's Persian one (package myspell-fa), from which the stem
// dictionary is made.
#include "tools/stemmerlists/Lexicon.h"
#include "tools/stemmerlists/Spelling.h"
#include "tools/stemmerlists/Verbs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <cstdio>

using namespace Vesk::Tools;

namespace {

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "vesk-stemmerlists: %s\n", qPrintable(message));
    std::exit(1);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Our own list files: comments and blank lines are for the reader only.
QStringList entries(const QString& path)
{
    QStringList out;
    for (const QString& line : readLines(path)) {
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#')))
            out.append(line);
    }
    return out;
}

void write(const QString& path, const QStringList& lines, bool byteOrderMark, bool finalBreak)
{
    QByteArray data;
    if (byteOrderMark)
        data += "\xEF\xBB\xBF";
    data += lines.join(QStringLiteral("\r\n")).toUtf8();
    if (finalBreak)
        data += "\r\n";
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// The spelling list: a count on its first line, then one word a line,
// perhaps with affix flags after a slash.
QStringList spellingList(const QString& path)
{
    QStringList out;
    const QStringList lines = readLines(path);
    for (int i = 0; i < lines.size(); ++i) {
        const QString word = dictionarySpelling(lines[i].section(QLatin1Char('/'), 0, 0));
        if (word.isEmpty() || (i == 0 && word.toInt() > 0))
            continue;
        bool persian = true;
        for (const QChar c : word)
            persian = persian && (c == QLatin1Char(' ') || (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF));
        if (persian)
            out.append(word);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        fail(QStringLiteral("usage: vesk-stemmerlists <spelling list .dic> <lists folder> <output folder>"));
    const QDir lists(args[2]);
    const QDir out(args[3]);
    if (!QDir().mkpath(out.path()))
        fail(QStringLiteral("cannot make %1").arg(out.path()));

    // The rules keep their blank lines and end with a line break; the short
    // lists do not.
    write(out.filePath(QStringLiteral("Patterns.fa")),
          readLines(lists.filePath(QStringLiteral("Patterns.fa"))), true, true);
    for (const char* name : {"VerbAffix.fa", "Suffix.fa", "Prefix.fa", "PrefixException.fa", "SuffixZamir.fa",
                             "SuffixException.fa"}) {
        const QString file = QString::fromLatin1(name);
        write(out.filePath(file), entries(lists.filePath(file)), true, false);
    }

    // Broken plurals, keyed by the spelling the stemmer looks them up in.
    QStringList pluralLines;
    QSet<QString> plurals;
    for (const QString& line : entries(lists.filePath(QStringLiteral("BrokenPlurals.txt")))) {
        const QStringList pair = line.split(QLatin1Char('\t'));
        if (pair.size() != 2 || pair[0].trimmed().isEmpty() || pair[1].trimmed().isEmpty())
            fail(QStringLiteral("BrokenPlurals.txt: not a plural and a singular: %1").arg(line));
        const QString plural = stemmerSpelling(pair[0]);
        pluralLines.append(plural + QLatin1Char('\t') + foldLetters(pair[1].trimmed()));
        plurals.insert(plural);
    }
    write(out.filePath(QStringLiteral("Mokassar.fa")), pluralLines, true, false);

    QStringList errors;
    const QVector<VerbForm> forms =
        conjugateVerbs(readLines(lists.filePath(QStringLiteral("VerbStems.txt"))), &errors);
    if (!errors.isEmpty())
        fail(QStringLiteral("VerbStems.txt: ") + errors.join(QStringLiteral("; ")));
    QStringList verbLines;
    QSet<QString> verbForms, verbStems;
    for (const VerbForm& f : forms) {
        verbLines.append(QStringList{f.form, f.past, f.present, f.tense}.join(QLatin1Char('\t')));
        verbForms.insert(f.form);
        verbStems.insert(stemmerSpelling(f.past));
        verbStems.insert(stemmerSpelling(f.present));
    }
    write(out.filePath(QStringLiteral("VerbList.fa")), verbLines, true, false);

    const QStringList dictionary = reduceToStems(spellingList(args[1]), verbForms, plurals, verbStems);
    write(out.filePath(QStringLiteral("Dictionary.fa")), dictionary, false, false);

    std::printf("vesk-stemmerlists: %d stems, %d verb forms, %d broken plurals\n", int(dictionary.size()),
                int(verbLines.size()), int(pluralLines.size()));
    return 0;
}
