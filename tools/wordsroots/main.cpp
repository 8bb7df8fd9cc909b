// Builds the words-and-roots database that the full-text search reads:
//   vesk-wordsroots [--texts <file>...] <output .db> <word list>...
// Word lists are spelling lists in Hunspell's form (a count first, then a
// word a line, affix flags after a slash); Debian's Persian (myspell-fa) and
// Arabic (hunspell-ar) lists serve; a list whose file name starts with "fa"
// is the Persian one, whose words are offered as Persian writes them.
// Decorated forms and roots are made by the rules in Derivation.h. With
// --texts only the words of those texts are kept, with their groups: a small
// database for tests and the sample book.
//
// The database is encrypted with the program's key (VESK_DB_KEY_FILE); when
// that names a file that does not exist yet, a new random key is written
// there first.
#include "platform/db/SqlCipher.h"
#include "tools/wordsroots/Derivation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <exception>

using namespace Vesk::Tools;

namespace {

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "vesk-wordsroots: %s\n", qPrintable(message));
    std::exit(1);
}

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return QString::fromUtf8(file.readAll());
}

bool isArabicLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x0621 && u <= 0x064A) || (u >= 0x0671 && u <= 0x06D3) || u == 0x06D5;
}

// Words of Arabic script only; marks and non-joiners may stand inside.
bool acceptable(const QString& word)
{
    int letters = 0;
    for (const QChar c : word) {
        if (isArabicLetter(c))
            ++letters;
        else if (c.unicode() != 0x200C && c.category() != QChar::Mark_NonSpacing)
            return false;
    }
    return letters >= 2;
}

// A spelling list. Sections between lines of colons are named on their
// middle line; a section of stop words is left out: we keep our own.
QStringList spellingList(const QString& path)
{
    QStringList out;
    bool inHeader = false;
    bool skipping = false;
    bool first = true;
    for (QString line : readText(path).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (first) {
            first = false;
            if (line.toInt() > 0)
                continue;
        }
        if (line.startsWith(QStringLiteral("::::"))) {
            inHeader = !inHeader;
            continue;
        }
        if (inHeader) {
            skipping = line.contains(QStringLiteral("stopword"), Qt::CaseInsensitive);
            continue;
        }
        if (skipping || line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString word = line.section(QLatin1Char('/'), 0, 0).section(QLatin1Char('\t'), 0, 0).trimmed();
        if (acceptable(word))
            out.append(word);
    }
    return out;
}

QSet<QString> wordsOfTexts(const QStringList& paths)
{
    QSet<QString> out;
    for (const QString& path : paths) {
        const QString text = readText(path);
        QString word;
        auto flush = [&] {
            const QString normal = normalForm(word);
            if (!normal.isEmpty()) {
                out.insert(normal);
                QString bare = normal;
                out.insert(bare.remove(QChar(0x200C)));
            }
            word.clear();
        };
        for (const QChar c : text) {
            if (c.isLetterOrNumber() || c.unicode() == 0x200C || c.category() == QChar::Mark_NonSpacing)
                word += c;
            else
                flush();
        }
        flush();
    }
    return out;
}

void ensureKeyFile()
{
    QString error;
    if (!Vesk::Db::KeyProvider::ensureKeyFile(&error))
        fail(error);
}

void exec(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        fail(QStringLiteral("%1: %2").arg(statement, query.lastError().text()));
}

void write(const QString& path, const Lexicon& lexicon)
{
    const QString temporary = path + QStringLiteral(".part");
    QFile::remove(temporary);
    {
        QSqlDatabase db;
        try {
            Vesk::Db::openSqlCipherDatabase(db, QStringLiteral("wordsroots"), temporary, true);
        } catch (const std::exception& e) {
            fail(QString::fromUtf8(e.what()));
        }
        QSqlQuery q(db);
        db.transaction();
        exec(q, QStringLiteral("CREATE TABLE Decorates (ID INTEGER PRIMARY KEY, Decorate TEXT NOT NULL)"));
        exec(q, QStringLiteral(
                    "CREATE TABLE Words (Id INTEGER PRIMARY KEY, Word TEXT NOT NULL, WordNormal TEXT NOT "
                    "NULL, DecorateID INTEGER REFERENCES Decorates(ID))"));
        exec(q, QStringLiteral(
                    "CREATE TABLE Roots (Id INTEGER PRIMARY KEY, Root TEXT NOT NULL, RootNormal TEXT NOT "
                    "NULL)"));
        exec(q,
             QStringLiteral("CREATE TABLE WordsRoots (WordID INTEGER NOT NULL REFERENCES Words(Id), RootID "
                            "INTEGER NOT NULL REFERENCES Roots(Id), PRIMARY KEY (WordID, RootID))"));
        q.prepare(QStringLiteral("INSERT INTO Decorates (ID, Decorate) VALUES (?, ?)"));
        for (int i = 0; i < lexicon.decorates.size(); ++i) {
            q.addBindValue(i + 1);
            q.addBindValue(lexicon.decorates.at(i));
            if (!q.exec())
                fail(q.lastError().text());
        }
        q.prepare(QStringLiteral("INSERT INTO Roots (Id, Root, RootNormal) VALUES (?, ?, ?)"));
        for (int i = 0; i < lexicon.rootList.size(); ++i) {
            q.addBindValue(i + 1);
            q.addBindValue(lexicon.rootList.at(i));
            q.addBindValue(normalForm(lexicon.rootList.at(i)));
            if (!q.exec())
                fail(q.lastError().text());
        }
        QSqlQuery link(db);
        link.prepare(QStringLiteral("INSERT INTO WordsRoots (WordID, RootID) VALUES (?, ?)"));
        q.prepare(QStringLiteral("INSERT INTO Words (Id, Word, WordNormal, DecorateID) VALUES (?, ?, ?, ?)"));
        for (int i = 0; i < lexicon.words.size(); ++i) {
            q.addBindValue(i + 1);
            q.addBindValue(lexicon.words.at(i));
            q.addBindValue(lexicon.normals.at(i));
            q.addBindValue(lexicon.decorate.at(i) + 1);
            if (!q.exec())
                fail(q.lastError().text());
            for (int root : lexicon.roots.at(i)) {
                link.addBindValue(i + 1);
                link.addBindValue(root + 1);
                if (!link.exec())
                    fail(link.lastError().text());
            }
        }
        exec(q, QStringLiteral("CREATE INDEX idx_words_normal ON Words (WordNormal)"));
        exec(q, QStringLiteral("CREATE INDEX idx_words_decorate ON Words (DecorateID)"));
        exec(q, QStringLiteral("CREATE INDEX idx_roots_normal ON Roots (RootNormal)"));
        exec(q, QStringLiteral("CREATE INDEX idx_wordsroots_root ON WordsRoots (RootID)"));
        if (!db.commit())
            fail(db.lastError().text());
        q = QSqlQuery();
        link = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("wordsroots"));
    QFile::remove(path);
    if (!QFile::rename(temporary, path))
        fail(QStringLiteral("cannot move %1 to %2").arg(temporary, path));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QStringList texts;
    while (args.size() >= 2 && args.first() == QLatin1String("--texts")) {
        args.removeFirst();
        texts.append(args.takeFirst());
    }
    if (args.size() < 2)
        fail(QStringLiteral("usage: vesk-wordsroots [--texts <file>...] <output .db> <word list>..."));
    const QString output = args.takeFirst();

    QStringList words;
    QSet<QString> persian;
    for (const QString& path : qAsConst(args)) {
        const QStringList list = spellingList(path);
        // Spelling lists are named by their language (fa_IR.dic).
        if (QFileInfo(path).fileName().startsWith(QLatin1String("fa")))
            persian.unite(QSet<QString>(list.begin(), list.end()));
        words += list;
    }
    Lexicon lexicon = deriveLexicon(words, persian);
    if (!texts.isEmpty())
        lexicon = restrictLexicon(lexicon, wordsOfTexts(texts));

    ensureKeyFile();
    QDir().mkpath(QFileInfo(output).absolutePath());
    write(output, lexicon);
    std::printf("vesk-wordsroots: %d words, %d decorated forms, %d roots\n", int(lexicon.words.size()),
                int(lexicon.decorates.size()), int(lexicon.rootList.size()));
    return 0;
}
