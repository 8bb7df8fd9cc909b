/*
 * Builds small SQLite files from lists in memory: phrase sources, each with a table of entries and
 * a table of their places in a book, and a Quran table with a normalized search column. Both
 * writers pass a lambda to withDatabase(), which replaces the file, opens a private connection and
 * commits only if the lambda returns true. writeSample() sits on top and feeds them the typed
 * verses and fixed places in the sample book. The places refer to entries by id, and the verse
 * entries name surah and ayah numbers that sampleVerses() also supplies.
 */
#include "tools/phraseindexbuilder/PhraseIndexBuilder.h"

#include "core/text/TextPreProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

namespace Vesk::Tools {

namespace {

// Runs `fill` on a fresh SQLite file in one transaction.
template <class Fill> bool withDatabase(const QString& path, Fill fill)
{
    // The old file has to go first, because the CREATE TABLE statements would fail on tables that
    // already exist. When there is no old file the call just returns false, which does not matter
    // here.
    QFile::remove(path);
    // SQLite creates a missing file but not a missing folder. mkpath() also returns true when the
    // folder is already there.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Qt keeps connections in a global list by name, and adding a name twice replaces the earlier
    // connection. The UUID keeps this one apart from any other in the process.
    const QString name = QStringLiteral("phraseindexbuilder-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        // The inner block ends the life of this handle before removeDatabase() runs; Qt warns that
        // the connection is still in use if a handle or query outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            db.transaction();
            // If fill fails, commit() is skipped and closing drops the open transaction, so no
            // half-filled tables remain. The single transaction also spares SQLite a separate
            // commit for each row.
            ok = fill(db) && db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool exec(QSqlQuery& query, const QString& sql)
{
    return query.exec(sql);
}

} // namespace

bool writePhraseSource(const QString& path, const QVector<PhraseEntry>& entries,
                       const QVector<PhraseAddress>& addresses)
{
    return withDatabase(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        if (!exec(q, QStringLiteral("CREATE TABLE MainIndex (Id INTEGER PRIMARY KEY, Title TEXT, Lang TEXT, "
                                    "Surah INTEGER, Ayah INTEGER)")) ||
            !exec(q, QStringLiteral("CREATE TABLE IndexAddress (Id INTEGER PRIMARY KEY, MainIndexId INTEGER, "
                                    "Section INTEGER, StartPage INTEGER, StartOffset INTEGER, Length INTEGER)")))
            return false;
        // Prepared once and run for each entry. Values are bound by position, so the
        // addBindValue() calls must keep the order of the column list.
        q.prepare(QStringLiteral("INSERT INTO MainIndex (Id, Title, Lang, Surah, Ayah) VALUES (?, ?, ?, ?, ?)"));
        for (const PhraseEntry& e : entries) {
            q.addBindValue(e.id);
            q.addBindValue(e.title);
            // A null QString would be stored as SQL NULL, so a missing language is replaced with a
            // string that is not null. The title gets no such treatment: verse entries, which have
            // none, store NULL there.
            q.addBindValue(e.lang.isNull() ? QString(QLatin1String("")) : e.lang);
            q.addBindValue(e.surah);
            q.addBindValue(e.ayah);
            if (!q.exec())
                return false;
        }
        // Id is left out, so SQLite numbers the addresses itself. MainIndexId is a plain column
        // without a foreign key: an address whose entry does not exist would be stored without
        // complaint.
        q.prepare(QStringLiteral("INSERT INTO IndexAddress (MainIndexId, Section, StartPage, StartOffset, Length) "
                                 "VALUES (?, ?, ?, ?, ?)"));
        for (const PhraseAddress& a : addresses) {
            q.addBindValue(a.entryId);
            q.addBindValue(a.section);
            q.addBindValue(a.startPage);
            q.addBindValue(a.startOffset);
            q.addBindValue(a.length);
            if (!q.exec())
                return false;
        }
        return true;
    });
}

bool writeQuranDatabase(const QString& path, const QVector<QuranVerse>& verses)
{
    return withDatabase(path, [&](QSqlDatabase& db) {
        QSqlQuery q(db);
        // The key over surah and verse number makes a repeated verse fail its insert, and with it
        // the whole write.
        if (!exec(q, QStringLiteral("CREATE TABLE QuranSurahVerses (QuranSurahId INTEGER, VerseNumber INTEGER, "
                                    "VerseContent TEXT, SearchText TEXT, PRIMARY KEY (QuranSurahId, "
                                    "VerseNumber))")))
            return false;
        q.prepare(QStringLiteral(
            "INSERT INTO QuranSurahVerses (QuranSurahId, VerseNumber, VerseContent, SearchText) VALUES (?, ?, ?, ?)"));
        for (const QuranVerse& v : verses) {
            q.addBindValue(v.surah);
            q.addBindValue(v.ayah);
            q.addBindValue(v.text);
            // The form searches compare: letters unified, marks dropped.
            q.addBindValue(Vesk::Utility::TextPreProcess::normalizeWord(
                v.text, Vesk::Utility::WordNormalizationSettings(0x0200)));
            if (!q.exec())
                return false;
        }
        return true;
    });
}

QVector<QuranVerse> sampleVerses()
{
    // Typed by us from the Arabic text of the Quran, in plain spelling
    // without vowel marks (see README.md beside this file).
    const struct
    {
        int surah;
        const char* verses[8];
    } surahs[] = {
        {1,
         {"بسم الله الرحمن الرحيم", "الحمد لله رب العالمين", "الرحمن الرحيم", "مالك يوم الدين",
          "إياك نعبد وإياك نستعين", "اهدنا الصراط المستقيم",
          "صراط الذين أنعمت عليهم غير المغضوب عليهم ولا الضالين", nullptr}},
        {96,
         {"اقرأ باسم ربك الذي خلق", "خلق الإنسان من علق", "اقرأ وربك الأكرم", "الذي علم بالقلم",
          "علم الإنسان ما لم يعلم", nullptr}},
        {112, {"قل هو الله أحد", "الله الصمد", "لم يلد ولم يولد", "ولم يكن له كفوا أحد", nullptr}},
        {113,
         {"قل أعوذ برب الفلق", "من شر ما خلق", "ومن شر غاسق إذا وقب", "ومن شر النفاثات في العقد",
          "ومن شر حاسد إذا حسد", nullptr}},
        {114,
         {"قل أعوذ برب الناس", "ملك الناس", "إله الناس", "من شر الوسواس الخناس", "الذي يوسوس في صدور الناس",
          "من الجنة والناس", nullptr}},
    };
    QVector<QuranVerse> result;
    // The null pointer ends each list, so eight slots hold at most seven verses, as in surah 1.
    // The verse number is the position plus one: i = 3 in surah 96 gives 96:4, which writeSample()
    // indexes. A longer surah needs a larger array.
    for (const auto& s : surahs)
        for (int i = 0; s.verses[i]; ++i)
            result.append({s.surah, i + 1, QString::fromUtf8(s.verses[i])});
    return result;
}

bool writeSample(const QString& dataFolder)
{
    const QDir data(dataFolder);
    if (!writeQuranDatabase(data.filePath(QStringLiteral("Quran.db")), sampleVerses()))
        return false;
    // The sample book (series 00001, volume 1) has one page per section:
    // section n starts page n. Places are counted in the book's units
    // (letters and signs; no spaces or joiners) from the page's start. The
    // verses on reading and the pen are indexed where the book speaks of
    // reading and writing; the poem's first two hemistichs where they stand.
    const QString folder = data.filePath(QStringLiteral("PhraseIndices/00001_001"));
    // Entries are id, title, language, surah, ayah; addresses are entry id, section, start page,
    // offset, length. So {1, 2, 2, 205, 18} places verse 96:1 on page 2, from offset 205 for 18
    // units. Entry 1 has two places, entry 2 one.
    const bool ayat = writePhraseSource(QDir(folder).filePath(QStringLiteral("Ayat.db")),
                                        {{1, {}, {}, 96, 1}, {2, {}, {}, 96, 4}},
                                        {{1, 2, 2, 205, 18}, {1, 4, 4, 19, 40}, {2, 2, 2, 18, 39}});
    // The first hemistich has 19 letters without spaces and the joiner, and 69 + 19 = 88 is where
    // the second begins, 23 letters long. Changing the book's text before them means changing
    // these offsets. Surah and ayah stay 0 for titles.
    const bool poem = writePhraseSource(
        QDir(folder).filePath(QStringLiteral("Poem.db")),
        {{1, QStringLiteral("ورق می‌زنم دفتری کهنه را"), QStringLiteral("fa")},
         {2, QStringLiteral("که در خود نهان کرده صد خانه را"), QStringLiteral("fa")}},
        {{1, 6, 6, 69, 19}, {2, 6, 6, 88, 23}});
    // Both sources have been attempted by now, so a failure of the first does not keep the second
    // from being written.
    return ayat && poem;
}

} // namespace Vesk::Tools
