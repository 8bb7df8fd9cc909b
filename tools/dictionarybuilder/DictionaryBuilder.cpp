/*
 * Turns a plain text word list into the data of a dictionary: a SQLite or SQLCipher database and a
 * Lucene index. parseDictionaryEntries() reads the text into entries, dictionaryContent() derives
 * documents, completions and cited books from them, and the two writers store the results. The
 * database's book ids and the documents' book ids are both section numbers as text, so the two
 * outputs belong together and should come from the same content. Failures come back as an empty
 * list or false, with the reason in the optional error string.
 */
#include "tools/dictionarybuilder/DictionaryBuilder.h"

#include "core/search/Document.h"
#include "platform/db/SqlCipher.h"
#include "search/lucene/IndexModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <exception>

namespace Vesk::Tools {

using Vesk::Search::Analyzer;
using Vesk::Search::AnalyzerType;
using Vesk::Search::FieldConfigType;
using Vesk::Search::StopWord;
using Vesk::Search::TokenFilter;
using Vesk::Search::TokenFilterFunctionType;
using Vesk::Search::TokenizerType;

namespace {

// Empty pieces are dropped, so "a, , b," gives just a and b.
QStringList splitTrimmed(const QString& text, QChar separator)
{
    QStringList out;
    for (const QString& part : text.split(separator)) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            out << trimmed;
    }
    return out;
}

// Non-spacing marks count as part of a word. A vowel mark after a match therefore means that the
// word goes on.
bool isWordLetter(QChar c)
{
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

// Accepts a match only where no word character touches it on either side. For "art" in "party art"
// the hit at 1 is refused because of the p before it; the search resumes at 2 and accepts the hit
// at 6, which ends with the text.
bool containsWord(const QString& text, const QString& word)
{
    for (int at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        const int end = at + word.size();
        if ((at == 0 || !isWordLetter(text.at(at - 1))) &&
            (end >= text.size() || !isWordLetter(text.at(end))))
            return true;
    }
    return false;
}

} // namespace

// Lines starting with "=" open an entry and the word lines below it belong to it; blank lines and
// lines starting with "#" are skipped. The first bad line discards everything read so far. A text
// without entries also gives an empty list, and the error string is not cleared on success, so a
// caller telling the two apart has to pass in an empty one.
QVector<DictionaryEntry> parseDictionaryEntries(const QString& text, QString* error)
{
    QVector<DictionaryEntry> entries;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Lines are counted from 1 in messages, while n starts at 0.
        const auto fail = [&](const char* what) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(n + 1).arg(QLatin1String(what));
            return QVector<DictionaryEntry>();
        };
        if (line.startsWith(QLatin1Char('='))) {
            const int bar = line.indexOf(QLatin1Char('|'));
            if (bar < 0)
                return fail("an entry needs a bar after its headword");
            DictionaryEntry entry;
            // Only the first bar divides the line. In "=cat|x" it stands at 4, so the headword is
            // the 3 characters after the equals sign. The roots may be empty, the headword may
            // not.
            entry.headword = line.mid(1, bar - 1).trimmed();
            entry.roots = splitTrimmed(line.mid(bar + 1), QLatin1Char(','));
            if (entry.headword.isEmpty())
                return fail("an entry without a headword");
            entries << entry;
            continue;
        }
        if (entries.isEmpty())
            return fail("a word before the first entry");
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() != 3)
            return fail("a word is written \"word | kind | meaning ; meaning\"");
        // "run | verb | move fast ; operate" gives one word with two meanings. The kind may be
        // left empty, and no part can hold a bar itself, since exactly three parts are required.
        DictionaryWord word{parts.at(0).trimmed(), parts.at(1).trimmed(),
                            splitTrimmed(parts.at(2), QLatin1Char(';'))};
        if (word.word.isEmpty() || word.meanings.isEmpty())
            return fail("a word needs a text and a meaning");
        entries.last().words << word;
    }
    return entries;
}

// First collects the cited book's text by section, then makes one document for each word and looks
// for the first section that contains it. The order of entries and words decides the ids, so
// moving a line in the source renumbers what follows.
DictionaryContent dictionaryContent(const QVector<DictionaryEntry>& entries, const QString& sourceText)
{
    DictionaryContent content;
    // The cited book: its series and volume, and the text of each section.
    QString seriesId;
    // Stays 1 when the info line has no id with a number; "id=ab_12" gives 12.
    int volume = 1;
    QString bookTitle;
    QMap<int, QString> sections;
    for (const QString& line : sourceText.split(QLatin1Char('\n'))) {
        const QString head = line.section(QStringLiteral(" : "), 0, 0);
        // Takes everything after the first " : ", so later ones stay in the title or text.
        const QString body = line.section(QStringLiteral(" : "), 1);
        if (line.startsWith(QLatin1String("info "))) {
            const auto series = QRegularExpression(QStringLiteral("series=(\\w+)")).match(head);
            const auto id = QRegularExpression(QStringLiteral("id=\\w+_(\\d+)")).match(head);
            if (series.hasMatch())
                seriesId = series.captured(1);
            if (id.hasMatch())
                volume = id.captured(1).toInt();
            bookTitle = body.trimmed();
        } else if (line.startsWith(QLatin1String("item "))) {
            const auto section = QRegularExpression(QStringLiteral("section=(\\d+)")).match(head);
            if (section.hasMatch())
                sections[section.captured(1).toInt()] += body + QLatin1Char('\n');
        }
    }
    QSet<int> cited;
    QSet<QString> completed;
    // The first use of a word wins. A word spelled like its own headword adds no second
    // completion, because the headword, type 1 with its roots, is entered before the words, type 0
    // with their kind.
    const auto complete = [&](const QString& word, int type, const QString& extra) {
        if (completed.contains(word))
            return;
        completed.insert(word);
        content.completions << DictionaryCompletion{word, type, extra};
    };
    int id = 0;
    for (int e = 0; e < entries.size(); ++e) {
        const DictionaryEntry& entry = entries.at(e);
        complete(entry.headword, 1, entry.roots.join(QLatin1Char(',')));
        for (const DictionaryWord& word : entry.words) {
            DictionaryDocument document;
            // Parents are numbered by entry and documents across all entries, both from 1. If the
            // first entry has two words, the next entry's first word gets parentId 2 and id 3.
            document.parentId = e + 1;
            document.parentEntry = entry.headword;
            document.id = ++id;
            // Passing both values in one arg() call keeps a percent sign in the word from being
            // taken as a place marker.
            document.title = QStringLiteral("%1 (%2)").arg(word.word, word.kind);
            document.descriptions = word.meanings;
            document.roots = entry.roots;
            QString page;
            if (!seriesId.isEmpty()) {
                // The map is ordered by section number, so the lowest section containing the word
                // is cited. Without a series no search is made, and the book id and pages stay
                // empty.
                for (auto s = sections.cbegin(); s != sections.cend(); ++s) {
                    if (containsWord(s.value(), word.word)) {
                        // One page a section: the passage is the page's start.
                        document.bookId = QString::number(s.key());
                        page = QStringLiteral("%1,0,0").arg(s.key());
                        cited.insert(s.key());
                        break;
                    }
                }
            }
            // One page for each meaning, even an empty one, so that both lists keep the same
            // length and match by position.
            for (int i = 0; i < word.meanings.size(); ++i)
                document.pages << page;
            content.documents << document;
            complete(word.word, 0, word.kind);
        }
    }
    QList<int> sorted = cited.values();
    // A QSet has no fixed order; sorting makes the book rows come out the same on each run.
    std::sort(sorted.begin(), sorted.end());
    for (int section : qAsConst(sorted))
        content.books << DictionaryBook{QString::number(section), bookTitle, seriesId, volume, section};
    return content;
}

// Builds the database in a ".part" file beside the target and moves it into place only after a
// successful commit. A failure before that leaves an existing database as it was.
bool writeDictionaryDatabase(const QString& path, const QVector<DictionaryBook>& books,
                             const QVector<DictionaryCompletion>& completions, bool plain, QString* error)
{
    const QString temporary = path + QStringLiteral(".part");
    // A file left by an interrupted run would already hold the tables, and CREATE TABLE would
    // fail.
    QFile::remove(temporary);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString connection = QStringLiteral("dictionarybuilder");
    bool ok = false;
    {
        // The database handle and the query must be gone before removeDatabase(), or Qt warns that
        // the connection is still in use; the extra block sees to that.
        QSqlDatabase db;
        try {
            if (plain) {
                db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
                db.setDatabaseName(temporary);
                if (!db.open())
                    throw std::runtime_error(db.lastError().text().toStdString());
            } else {
                Vesk::Db::openSqlCipherDatabase(db, connection, temporary, true);
            }
            QSqlQuery q(db);
            // Turns a failed statement into an exception, so that each step ends up in the one
            // handler below.
            const auto run = [&](bool done) {
                if (!done)
                    throw std::runtime_error(q.lastError().text().toStdString());
            };
            // Without a transaction SQLite would commit each insert separately, which is far
            // slower.
            db.transaction();
            run(q.exec(
                QStringLiteral("CREATE TABLE Books (Id TEXT NOT NULL, Name TEXT, SeriesId TEXT NOT NULL, "
                               "Volume INTEGER NOT NULL, Section INTEGER NOT NULL)")));
            run(q.exec(
                QStringLiteral("CREATE TABLE AutoComplete (Id INTEGER PRIMARY KEY, Word TEXT NOT NULL, "
                               "Type INTEGER NOT NULL, Extra TEXT)")));
            run(q.prepare(QStringLiteral("INSERT INTO Books VALUES (?, ?, ?, ?, ?)")));
            for (const DictionaryBook& book : books) {
                // Values are bound by position, so their order has to follow the columns of the
                // CREATE TABLE above.
                q.addBindValue(book.bookId);
                q.addBindValue(book.name);
                q.addBindValue(book.seriesId);
                q.addBindValue(book.volume);
                q.addBindValue(book.section);
                run(q.exec());
            }
            run(q.prepare(QStringLiteral("INSERT INTO AutoComplete VALUES (?, ?, ?, ?)")));
            for (int i = 0; i < completions.size(); ++i) {
                // Numbering from 1 keeps the order in which the completions were collected.
                q.addBindValue(i + 1);
                q.addBindValue(completions.at(i).word);
                q.addBindValue(completions.at(i).type);
                q.addBindValue(completions.at(i).extra);
                run(q.exec());
            }
            ok = db.commit();
            if (!ok && error)
                *error = db.lastError().text();
        } catch (const std::exception& e) {
            if (error)
                *error = QString::fromUtf8(e.what());
        }
        // Closed before the move, since Windows does not rename a file that is still open.
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (ok) {
        // QFile::rename() refuses to overwrite, so the old database has to be removed first.
        QFile::remove(path);
        ok = QFile::rename(temporary, path);
        if (!ok && error)
            *error = QStringLiteral("cannot move %1 to %2").arg(temporary, path);
    }
    if (!ok)
        QFile::remove(temporary);
    return ok;
}

// Ids, book ids and pages use a keyword tokenizer, which in Lucene takes a whole value as one
// token, so a page such as "12,0,0" is not split at its commas. parentEntry gets a filter list of
// its own; title, description, root and parentId have no entry here.
Analyzer dictionaryIndexAnalyzer()
{
    Analyzer analyzer(AnalyzerType(TokenizerType::StandardClean, StopWord::Keep, {TokenFilter(2)},
                                   TokenFilterFunctionType::Default));
    const AnalyzerType term(TokenizerType::Keyword, StopWord::Default, AnalyzerType::defaultTokenFilters(),
                            TokenFilterFunctionType::Default);
    analyzer.fieldAnalyzerTypes.insert(QStringLiteral("id"), term);
    analyzer.fieldAnalyzerTypes.insert(QStringLiteral("bookID"), term);
    analyzer.fieldAnalyzerTypes.insert(QStringLiteral("descriptionPage"), term);
    analyzer.fieldAnalyzerTypes.insert(QStringLiteral("parentEntry"),
                                       AnalyzerType(TokenizerType::StandardClean, StopWord::Keep,
                                                    {TokenFilter(2), TokenFilter(5)},
                                                    TokenFilterFunctionType::Default));
    return analyzer;
}

// Replaces the whole content of the index in one transaction. The same analyzer goes to the index
// and to each added document.
bool writeDictionaryIndex(const QString& folder, const QVector<DictionaryDocument>& documents, QString* error)
{
    QDir().mkpath(folder);
    const Analyzer analyzer = dictionaryIndexAnalyzer();
    Vesk::Search::LucenePlusPlus::IndexModel index(folder, analyzer);
    if (!index.startTransaction()) {
        if (error)
            *error = QStringLiteral("the index in %1 cannot be written").arg(folder);
        return false;
    }
    try {
        // Done inside the transaction, so the removal of the old documents is committed or rolled
        // back together with the new ones.
        index.deleteAll();
        const FieldConfigType text{1, 2, 4};
        const FieldConfigType stored{1, 0, 0};
        const FieldConfigType term{1, 1, 0};
        for (const DictionaryDocument& d : documents) {
            Vesk::Search::Document document;
            document.setFieldValue(QStringLiteral("parentEntry"), d.parentEntry);
            document.setFieldConfig(QStringLiteral("parentEntry"), text);
            document.setFieldValue(QStringLiteral("parentId"), QString::number(d.parentId));
            document.setFieldConfig(QStringLiteral("parentId"), term);
            document.setFieldValue(QStringLiteral("id"), QString::number(d.id));
            document.setFieldConfig(QStringLiteral("id"), term);
            document.setFieldValue(QStringLiteral("title"), d.title);
            document.setFieldConfig(QStringLiteral("title"), text);
            // Meanings and pages are joined with the same mark and in the same order, so a reader
            // can split both and pair them: two meanings found in section 12 give
            // "12,0,0@@12,0,0".
            document.setFieldValue(QStringLiteral("description"), d.descriptions.join(QStringLiteral("@@")));
            document.setFieldConfig(QStringLiteral("description"), text);
            document.setFieldValue(QStringLiteral("descriptionPage"), d.pages.join(QStringLiteral("@@")));
            document.setFieldConfig(QStringLiteral("descriptionPage"), stored);
            // A word whose entry lists no roots gets no root field at all.
            if (!d.roots.isEmpty()) {
                document.setFieldValues(QStringLiteral("root"), d.roots);
                document.setFieldConfig(QStringLiteral("root"), text);
            }
            document.setFieldValue(QStringLiteral("bookID"), d.bookId);
            document.setFieldConfig(QStringLiteral("bookID"), term);
            index.addDocument(document, &analyzer);
        }
    } catch (const std::exception& e) {
        // An exception on any document gives up the whole batch, not just that document.
        index.rollbackTransaction();
        if (error)
            *error = QString::fromUtf8(e.what());
        return false;
    }
    if (!index.commitTransaction()) {
        if (error)
            *error = QStringLiteral("the index in %1 cannot be committed").arg(folder);
        return false;
    }
    return true;
}

} // namespace Vesk::Tools
