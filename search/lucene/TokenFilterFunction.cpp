/*
 * Finds the roots, decorated forms and root families of a word in an SQLCipher database or, for
 * the Quran type, through QuranContentProvider. instance() turns a mode and a type into the object
 * that answers. Database lookups normalise the word first and then go through the calling thread's
 * ThreadState, which holds one connection, one reusable query, two caches and two whole-table
 * maps. The general function asks word by word through the caches, and the fast indexing one fills
 * the maps on first use. The highlighting one also records words related to the query, so it must
 * read the query before setMode() moves it to HIGHLIGHT.
 */
#include "search/lucene/TokenFilterFunction.h"

#include "core/base/CommandLine.h"
#include "core/library/QuranContentProvider.h"
#include "core/settings/Settings.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/SqlCipher.h"

#include <QAtomicInt>
#include <QCache>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>
#include <QThreadStorage>
#include <QVariant>

#include <stdexcept>

namespace Vesk::Search::LucenePlusPlus {

namespace {

// The second SELECT covers a word that is itself the normal form of a root, which the joins
// through Words would miss if Words has no such row. UNION also drops a root that both halves
// find.
const QString kRootsStatement = QStringLiteral(
    "SELECT Root FROM Words JOIN WordsRoots ON WordID = Words.Id JOIN Roots ON RootID = Roots.Id "
    "WHERE WordNormal = :WordNormal UNION SELECT Root FROM Roots WHERE RootNormal = :WordNormal");
const QString kWordsOfRootStatement = QStringLiteral(
    "SELECT DISTINCT Word FROM Roots JOIN WordsRoots ON RootID = Roots.Id JOIN Words ON WordID = "
    "Words.Id WHERE RootNormal = :RootNormal");
const QString kDecoratesStatement =
    QStringLiteral("SELECT DISTINCT Decorate FROM Words JOIN Decorates ON DecorateID = Decorates.ID WHERE "
                   "WordNormal = :WordNormal");
const QString kRootsTableStatement = QStringLiteral(
    "SELECT DISTINCT WordNormal, Root FROM Words JOIN WordsRoots ON WordID = Words.Id JOIN Roots ON "
    "RootID = Roots.Id ORDER BY WordId ASC");
const QString kDecoratesTableStatement = QStringLiteral(
    "SELECT DISTINCT WordNormal, Decorate FROM Words JOIN Decorates ON DecorateID = Decorates.ID "
    "ORDER BY Words.Id ASC");
// The self-join goes from the word to its DecorateID and back to the words that carry the same
// one, so a word that has a decorated form is in its own group.
const QString kDecorateGroupStatement = QStringLiteral(
    "SELECT DISTINCT w2.WordNormal FROM Words w1 JOIN Words w2 ON w2.DecorateID = w1.DecorateID "
    "WHERE w1.WordNormal = :WordNormal");
const QString kRootGroupStatement = QStringLiteral(
    "SELECT DISTINCT w2.WordNormal FROM Words w1 JOIN WordsRoots wr1 ON wr1.WordID = w1.Id JOIN WordsRoots "
    "wr2 ON "
    "wr2.RootID = wr1.RootID JOIN Words w2 ON w2.Id = wr2.WordID WHERE w1.WordNormal = :WordNormal");

// Counted in entries, since cachedLookup() inserts with QCache's default cost of 1. It applies to
// each of the two caches of each thread.
constexpr int kCacheSize = 15000;

// The normal form the database's *Normal columns hold.
QString normalized(const wchar_t* word)
{
    QString text = QString::fromWCharArray(word);
    Utility::TextPreProcess::normalizeWordRef(text, Utility::WordNormalizationSettings(0x0200));
    return text;
}

// What one thread keeps of the words-and-roots database.
class ThreadState
{
public:
    ThreadState()
    {
        static QAtomicInt counter;
        // Qt registers connections by name for the whole process, so two threads must not share a
        // name. The atomic counter makes them differ: the first state gets the suffix 1, the next
        // one 2.
        m_name = QStringLiteral("NormalizedDataBaseConnection%1").arg(counter.fetchAndAddOrdered(1) + 1);
        try {
            Db::openSqlCipherDatabase(m_db, m_name, Settings::getDecoratedWords_RootsDbPath(), false);
            m_opened = m_db.isOpen();
        } catch (const std::exception& e) {
            // Lookups answer empty; the search goes on without the lexicon,
            // which the log says once.
            m_opened = false;
            static QAtomicInt said;
            if (said.testAndSetOrdered(0, 1))
                qWarning(
                    "Search: without word forms and roots, the words-and-roots list cannot be opened: %s",
                    e.what());
        } catch (...) {
            m_opened = false;
        }
        if (m_opened)
            m_query = QSqlQuery(m_db);
    }

    // The connection goes with the thread, so that worker threads leave no
    // open database behind.
    ~ThreadState()
    {
        // The order matters: removeDatabase() expects that no query or QSqlDatabase object still
        // refers to the connection. Both members would otherwise live until after this body, so
        // they are replaced by empty ones first.
        m_query = QSqlQuery();
        m_db.close();
        m_db = QSqlDatabase();
        // The name may be unregistered if opening failed early.
        if (QSqlDatabase::contains(m_name))
            QSqlDatabase::removeDatabase(m_name);
    }

    bool opened() const { return m_opened; }

    // Executes a statement and leaves its rows on the shared m_query. The caller has to read them
    // and finish the query before the next run(), which reuses the same object. False means no
    // database, or a failed prepare or execution.
    bool run(const QString& statement, const QString& parameter = QString(), const QString& value = QString())
    {
        if (!m_opened)
            return false;
        if (m_lastStatement != statement) {
            // Forgotten before preparing, so that after a failed prepare the next call with either
            // the old or the new statement prepares again instead of executing a query that is not
            // ready.
            m_lastStatement.clear();
            if (!m_query.prepare(statement)) {
                report(statement);
                return false;
            }
            m_lastStatement = statement;
        }
        // The whole-table statements have no placeholder and pass no parameter name.
        if (!parameter.isEmpty())
            m_query.bindValue(QLatin1Char(':') + parameter, value);
        if (!m_query.exec()) {
            report(statement);
            return false;
        }
        return true;
    }

    QStringList readFirstColumn()
    {
        QStringList out;
        while (m_query.next()) {
            const QVariant value = m_query.value(0);
            if (value.isValid() && !value.isNull())
                out.append(value.toString());
        }
        // Releases the result set but keeps the statement prepared, so that run() can execute it
        // again with another value.
        m_query.finish();
        return out;
    }

    QSqlQuery& query() { return m_query; }

    QCache<QString, QStringList> rootsCache{kCacheSize};
    QCache<QString, QStringList> decoratesCache{kCacheSize};
    QHash<QString, QStringList> rootsMap;
    QHash<QString, QStringList> decoratesMap;
    bool rootsMapLoaded = false;
    bool decoratesMapLoaded = false;

private:
    // Must run before m_query is used again, because lastError() describes the latest operation on
    // that query.
    void report(const QString& statement)
    {
        const QSqlError error = m_query.lastError();
        const QString head = QStringLiteral("Error in query ( ") + statement + QStringLiteral(") is = ");
        qDebug().noquote() << head + error.text();
        qDebug().noquote() << head + error.driverText();
        qDebug().noquote() << head + error.databaseText();
    }

    QString m_name;
    QSqlDatabase m_db;
    QSqlQuery m_query;
    QString m_lastStatement;
    bool m_opened = false;
};

ThreadState& threadState()
{
    // QThreadStorage owns the pointer and deletes it when its thread ends, which runs
    // ~ThreadState() in the thread that opened the connection, as Qt's SQL classes require.
    static QThreadStorage<ThreadState*> storage;
    if (!storage.hasLocalData())
        storage.setLocalData(new ThreadState);
    return *storage.localData();
}

// The member pointer selects which cache of the thread's state to use, so roots and decorated
// forms share this code. The key is the normalised word, so different spellings with one normal
// form share an entry. An empty answer from the database is cached as well, while a failed query
// is not and will be tried again.
QStringList cachedLookup(QCache<QString, QStringList> ThreadState::*cache, const QString& statement,
                         const QString& word)
{
    ThreadState& state = threadState();
    if (const QStringList* hit = (state.*cache).object(word))
        return *hit;
    if (!state.opened() || !state.run(statement, QStringLiteral("WordNormal"), word))
        return {};
    // QCache takes ownership of the inserted list and may delete it at any later insertion, hence
    // the separate copy for the caller.
    const QStringList answer = state.readFirstColumn();
    (state.*cache).insert(word, new QStringList(answer));
    return answer;
}

QStringList generalRoots(const QString& word)
{
    return cachedLookup(&ThreadState::rootsCache, kRootsStatement, word);
}

QStringList generalDecorates(const QString& word)
{
    return cachedLookup(&ThreadState::decoratesCache, kDecoratesStatement, word);
}

// The first call on a thread reads the whole table into the chosen map; later calls are hash
// lookups without SQL. A word not in the map gives an empty list.
QStringList mapLookup(QHash<QString, QStringList> ThreadState::*map, bool ThreadState::*loaded,
                      const QString& statement, const QString& word)
{
    ThreadState& state = threadState();
    if (!(state.*loaded)) {
        // Set before the query runs, so a failure is not repeated for every word of a bulk import:
        // the thread then answers from an empty map.
        state.*loaded = true;
        if (state.run(statement)) {
            state.*map = Private::groupRows(state.query());
            state.query().finish();
        }
    }
    return (state.*map).value(word);
}

} // namespace

namespace Private {

// Reads from the query's current position to its end and leaves finish() to the caller. Rows (a,
// x), (b, y), (a, z), (a, x) give a the list x, z and b the list y: values keep the order of first
// appearance and repeats are dropped.
QHash<QString, QStringList> groupRows(QSqlQuery& query)
{
    // Runs of one key are merged, so that a normal form shared by several
    // spellings keeps the forms of all of them, as a lookup by that normal
    // form finds them.
    QHash<QString, QStringList> groups;
    while (query.next()) {
        const QString key = query.value(0).toString();
        const QString value = query.value(1).toString();
        QStringList& group = groups[key];
        if (!group.contains(value))
            group.append(value);
    }
    return groups;
}

} // namespace Private

TokenFilterFunction::~TokenFilterFunction() = default;

TokenFilterFunctionMode TokenFilterFunction::mode() const
{
    // QuranTokenFilterFunction does not override this, so it reports QUERY whatever mode
    // instance() was asked for.
    return TokenFilterFunctionMode::QUERY;
}

std::shared_ptr<TokenFilterFunction> TokenFilterFunction::instance(TokenFilterFunctionMode mode,
                                                                   TokenFilterFunctionType type)
{
    switch (type) {
    case TokenFilterFunctionType::Default:
    case TokenFilterFunctionType::General:
        switch (mode) {
        case TokenFilterFunctionMode::INDEX:
            // The table maps are used when the command line asks for a fast import and the
            // application is not shutting down; otherwise indexing looks words up one by one.
            if (CommandLine::isArgAppear(CommandLine::FastImport) && !QCoreApplication::closingDown())
                return std::make_shared<FastIndexTokenFilterFunction>();
            return std::make_shared<GeneralTokenFilterFunction>(TokenFilterFunctionMode::INDEX);
        case TokenFilterFunctionMode::HIGHLIGHT:
            throw std::runtime_error("Must be QUERY_FOR_HIGHLIGHT first.");
        case TokenFilterFunctionMode::QUERY:
            return std::make_shared<GeneralTokenFilterFunction>(TokenFilterFunctionMode::QUERY);
        case TokenFilterFunctionMode::QUERY_FOR_HIGHLIGHT:
            return std::make_shared<HighlightTokenFilterFunction>();
        }
        // Reached for a mode value outside the four cases.
        return {};
    case TokenFilterFunctionType::Quran: {
        // One object can serve all callers because it has no data members. The mode argument plays
        // no part here.
        static const std::shared_ptr<TokenFilterFunction> quran =
            std::make_shared<QuranTokenFilterFunction>();
        return quran;
    }
    default:
        return {};
    }
}

GeneralTokenFilterFunction::GeneralTokenFilterFunction(TokenFilterFunctionMode mode) : m_mode(mode) {}

GeneralTokenFilterFunction::~GeneralTokenFilterFunction() = default;

QStringList GeneralTokenFilterFunction::roots(const wchar_t* word) const
{
    return generalRoots(normalized(word));
}

// Not cached: each call runs the statement. FastIndexTokenFilterFunction inherits this, so there
// too it goes to the database and not to the maps.
QStringList GeneralTokenFilterFunction::wordsOfRoot(const wchar_t* root) const
{
    ThreadState& state = threadState();
    if (!state.run(kWordsOfRootStatement, QStringLiteral("RootNormal"), normalized(root)))
        return {};
    return state.readFirstColumn();
}

QStringList GeneralTokenFilterFunction::decorates(const wchar_t* word) const
{
    return generalDecorates(normalized(word));
}

QStringList GeneralTokenFilterFunction::kindFourForms(const wchar_t*) const
{
    return {};
}

TokenFilterFunctionMode GeneralTokenFilterFunction::mode() const
{
    return m_mode;
}

FastIndexTokenFilterFunction::FastIndexTokenFilterFunction()
    : GeneralTokenFilterFunction(TokenFilterFunctionMode::INDEX)
{}

QStringList FastIndexTokenFilterFunction::roots(const wchar_t* word) const
{
    return mapLookup(&ThreadState::rootsMap, &ThreadState::rootsMapLoaded, kRootsTableStatement,
                     normalized(word));
}

QStringList FastIndexTokenFilterFunction::decorates(const wchar_t* word) const
{
    return mapLookup(&ThreadState::decoratesMap, &ThreadState::decoratesMapLoaded, kDecoratesTableStatement,
                     normalized(word));
}

HighlightTokenFilterFunction::HighlightTokenFilterFunction()
    : GeneralTokenFilterFunction(TokenFilterFunctionMode::QUERY_FOR_HIGHLIGHT)
{}

void HighlightTokenFilterFunction::setMode(TokenFilterFunctionMode mode)
{
    // The registered words stay as they are, which is what lets HIGHLIGHT mode answer from what
    // the query left behind.
    m_mode = mode;
}

QStringList HighlightTokenFilterFunction::roots(const wchar_t* word) const
{
    return grouped(word, m_rootsByWord, true);
}

QStringList HighlightTokenFilterFunction::decorates(const wchar_t* word) const
{
    return grouped(word, m_decoratesByWord, false);
}

// While a query is read, fetches the word's forms and stores them under each word of its group; in
// the other modes it only looks in byWord. A text word related to a query word thus gets exactly
// the query word's forms, and an unrelated one gets none.
QStringList HighlightTokenFilterFunction::grouped(const wchar_t* word, QHash<QString, QStringList>& byWord,
                                                  bool roots) const
{
    const bool readingQuery =
        m_mode == TokenFilterFunctionMode::QUERY || m_mode == TokenFilterFunctionMode::QUERY_FOR_HIGHLIGHT;
    // With nothing registered no word can match, so normalising each word of the text is spared.
    if (!readingQuery && byWord.isEmpty())
        return {};
    const QString normal = normalized(word);
    const auto known = byWord.constFind(normal);
    // A query word that an earlier one registered is answered with the earlier word's forms, and
    // its own group is not fetched.
    if (known != byWord.constEnd())
        return *known;
    if (!readingQuery)
        return {};
    // Read in full before the group statement runs, since both use the thread's one query.
    const QStringList forms = roots ? generalRoots(normal) : generalDecorates(normal);
    ThreadState& state = threadState();
    if (state.run(roots ? kRootGroupStatement : kDecorateGroupStatement, QStringLiteral("WordNormal"),
                  normal)) {
        // insert() replaces: a word related to two query words keeps the forms of the later one. A
        // word without rows in the tables has an empty group and registers nothing, not even
        // itself.
        for (const QString& member : state.readFirstColumn())
            byWord.insert(member, forms);
    }
    return forms;
}

QStringList QuranTokenFilterFunction::roots(const wchar_t* word) const
{
    // The word is handed over as written, without the normalisation that the database lookups
    // need.
    return QuranContentProvider::instance()->getRootsOfWord(QString::fromWCharArray(word));
}

QStringList QuranTokenFilterFunction::wordsOfRoot(const wchar_t* root) const
{
    return QuranContentProvider::instance()->getWordsOfRoot(QString::fromWCharArray(root));
}

QStringList QuranTokenFilterFunction::decorates(const wchar_t*) const
{
    return {};
}

QStringList QuranTokenFilterFunction::kindFourForms(const wchar_t*) const
{
    return {};
}

} // namespace Vesk::Search::LucenePlusPlus
