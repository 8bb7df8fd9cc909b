/*
 * Turns the text of an about source into paragraphs and contents entries for each language and
 * writes these into a new database. parseAboutSource() keeps positions as indexes from 0 and
 * checks that each entry has a paragraph and, below level 0, a parent. writeAboutDatabase() relies
 * on those checks and turns the indexes into ids from 1. Both report failure by returning false
 * with a text in `error`, which may be null.
 */
#include "tools/bibliographybuilder/AboutBuilder.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace Vesk::Tools {

bool parseAboutSource(const QString& text, AboutSource* source, QString* error)
{
    *source = AboutSource();
    // Stays null until the first language line, which is how text before it is noticed. A language
    // may be opened again later, and its text then continues where it stopped.
    AboutLanguageText* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    static const QRegularExpression entry(QStringLiteral("^=\\s*(\\d+)\\s+(.+)$"));
    for (int i = 0; i < lines.size(); ++i) {
        // Trimming also takes off the carriage return of files with Windows line ends.
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        auto fail = [&](const QString& why) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return false;
        };
        if (line == QLatin1String("[fa]")) {
            current = &source->fa;
        } else if (line == QLatin1String("[ar]")) {
            current = &source->ar;
        } else if (line == QLatin1String("[en]")) {
            current = &source->en;
        } else if (!current) {
            return fail(QStringLiteral("text before a language"));
        } else if (line.startsWith(QLatin1Char('='))) {
            const auto match = entry.match(line);
            if (!match.hasMatch())
                return fail(QStringLiteral("an entry needs a level and a title"));
            AboutTocEntry e;
            e.level = match.captured(1).toInt();
            e.title = match.captured(2).trimmed();
            // This is the index of the next paragraph, which has not been read yet: after two
            // paragraphs it is 2. Entries that follow each other directly all lead to the same
            // paragraph.
            e.content = current->paragraphs.size();
            // Looks backwards for the nearest entry of a lower level. With the levels 0, 1, 2, 1
            // the last entry passes over 2 and 1 and gets the entry at index 0 as its parent.
            for (int p = current->toc.size() - 1; p >= 0; --p)
                if (current->toc.at(p).level < e.level) {
                    e.parent = p;
                    break;
                }
            if (e.level > 0 && e.parent < 0)
                return fail(QStringLiteral("an entry below level 0 without a parent"));
            current->toc.append(e);
        } else {
            current->paragraphs << line;
        }
    }
    // Can be checked only now, since the paragraph comes after its entry. An entry with no text
    // behind it has an index equal to the number of paragraphs.
    for (const AboutLanguageText* language : {&source->fa, &source->ar, &source->en})
        for (const AboutTocEntry& e : language->toc)
            if (e.content >= language->paragraphs.size()) {
                if (error)
                    *error = QStringLiteral("the entry \"%1\" leads to no paragraph").arg(e.title);
                return false;
            }
    return true;
}

namespace {

void createTables(Db::Database& db, const QString& suffix)
{
    // A table name cannot be bound as a parameter, so the suffix is put into the SQL text. It must
    // be a plain fixed word, like the ones passed below.
    db.execute(
        QStringLiteral("CREATE TABLE \"Content%1\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                       "\"Content\" TEXT NULL DEFAULT '')")
            .arg(suffix));
    // The parent reference is checked only at the commit. ContentId has no such reference, which
    // is what lets it hold a shifted id.
    db.execute(
        QStringLiteral("CREATE TABLE \"Toc%1\" (\"title\" TEXT NULL, \"id\" INTEGER NOT NULL PRIMARY KEY, "
                       "\"Level\" INTEGER NOT NULL, \"ParentId\" INTEGER NULL, \"ContentId\" INTEGER NOT "
                       "NULL, CONSTRAINT \"ParentId_fk\" FOREIGN KEY (\"ParentId\") REFERENCES "
                       "\"Toc%1\" (\"id\") DEFERRABLE INITIALLY DEFERRED)")
            .arg(suffix));
}

void writeLanguage(Db::Database& db, const QString& suffix, const AboutLanguageText& text, int keyShift)
{
    for (int i = 0; i < text.paragraphs.size(); ++i)
        db.execute(
            QStringLiteral("INSERT INTO \"Content%1\" (\"id\", \"Content\") VALUES (?, ?)").arg(suffix),
            {i + 1, text.paragraphs.at(i)});
    for (int i = 0; i < text.toc.size(); ++i) {
        const AboutTocEntry& e = text.toc.at(i);
        // The index of an entry or paragraph plus 1 is its id, so parent 0 becomes ParentId 1 and
        // a root gets NULL. With a keyShift of 1, content 0 is stored as 0 + 1 + 1 = 2.
        db.execute(QStringLiteral("INSERT INTO \"Toc%1\" (\"title\", \"id\", \"Level\", \"ParentId\", "
                                  "\"ContentId\") VALUES (?, ?, ?, ?, ?)")
                       .arg(suffix),
                   {e.title, i + 1, e.level, e.parent < 0 ? QVariant() : QVariant(e.parent + 1),
                    e.content + 1 + keyShift});
    }
}

} // namespace

bool writeAboutDatabase(const QString& path, const AboutSource& source, QString* error)
{
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The tables are created without IF NOT EXISTS, so an old file has to go first. Its
        // removal is not part of the transaction: if a later step fails, the old database is gone.
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            if (error)
                *error = QStringLiteral("cannot replace %1").arg(path);
            return false;
        }
        auto db = Db::Database::open(path, Db::Database::ReadWrite | Db::Database::Create);
        // All tables and rows are written in one transaction, and an exception on the way skips
        // the commit below.
        TransactionManager tm(db->begin());
        createTables(*db, QStringLiteral("Fa"));
        createTables(*db, QStringLiteral("Ar"));
        createTables(*db, QStringLiteral("En"));
        writeLanguage(*db, QStringLiteral("Fa"), source.fa, 0);
        writeLanguage(*db, QStringLiteral("Ar"), source.ar, 1);
        writeLanguage(*db, QStringLiteral("En"), source.en, 1);
        tm.commitIfOwner();
        return true;
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace Vesk::Tools
