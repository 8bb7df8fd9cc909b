/*
 * Keeps text as numbered word positions in SQLite and finds phrases by arithmetic on them: words
 * that stand in a row have pos values one apart. insertDocument turns each word into a Words id
 * and numbers it on from the highest stored position; findWordDocument picks a statement by the
 * number of words and reads document ids from the places that match. The owner thread works on
 * m_db and its long-lived queries, which no other thread may use; the others get a clone from
 * connection(). The content cache is shared by all threads under m_cacheMutex.
 */
#include "search/find/IndicesDatabase.h"

#include "platform/db/SqlCipher.h"

#include <QAtomicInt>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace Vesk::Search::Find::Private {

namespace {

// insertDocument compares these texts with a query's last one to decide whether to prepare it
// again.
const QString kWordInsert = QStringLiteral(" INSERT INTO Words (word,word2) VALUES (:word,'') ");
const QString kWordLookup = QStringLiteral(" Select id From Words where word=:word");
const QString kPositionInsert =
    QStringLiteral(" INSERT INTO Positions (pos, wordId, documentId) VALUES (:pos, :wordId, :documentId); ");

// A word made literal inside a LIKE pattern whose escape character is "\".
QString likeLiteral(QString word)
{
    // The backslash must be doubled first; done later, it would also double the ones put before %
    // and _. So 50%_a becomes 50\%\_a and matches only itself.
    word.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    word.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    word.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return word;
}

} // namespace

// The connections that threads other than the owner opened on the database;
// shared with the clean-up that each such thread runs when it ends, which
// may come after the database object is gone.
struct IndicesDatabase::ThreadConnections
{
    QMutex mutex;
    // Keyed by the thread's address, which a later thread may get again, so the entry has to go
    // when its thread ends.
    QHash<QThread*, QString> names;
    int next = 0;
};

IndicesDatabase::IndicesDatabase(const QString& path)
    : m_path(path), m_owner(QThread::currentThread()), m_threads(std::make_shared<ThreadConnections>())
{
    // Qt finds connections by a process-wide name, so each object needs its own: the first gets
    // IndicesDatabaseConnection1, and its clones add _1, _2 and so on.
    static QAtomicInt counter;
    m_databaseName = QStringLiteral("IndicesDatabaseConnection%1").arg(counter.fetchAndAddOrdered(1) + 1);
    m_db = QSqlDatabase::addDatabase(Db::sqlCipherDriverName(), m_databaseName);
    // In-memory names are URIs; the engine keeps no key.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_ENABLE_SHARED_CACHE;QSQLITE_OPEN_URI"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_db.setDatabaseName(path);
    if (!m_db.open())
        qDebug() << "The find index cannot be opened:" << m_db.lastError().text();

    m_general = std::make_unique<QSqlQuery>(m_db);
    // Tables are made only when absent, so an existing file keeps its rows. Words.word is unique,
    // which is why insertDocument looks a word up before inserting it, and Positions.pos is
    // unique, so one place holds one word.
    m_general->exec(QStringLiteral("CREATE TABLE  IF NOT EXISTS [Words] (\n"
                                   "\"id\" integer NOT NULL,\n"
                                   "\"word\" nvarchar(100) NOT NULL UNIQUE,\n"
                                   "\"word2\" nvarchar(100),\n"
                                   "PRIMARY KEY([Id])\n"
                                   ");"));
    m_general->exec(QStringLiteral("CREATE TABLE  IF NOT EXISTS [Positions] (\n"
                                   "\"pos\" integer NOT NULL UNIQUE,\n"
                                   "\"wordId\" integer NOT NULL,\n"
                                   "\"documentId\" integer NOT NULL,\n"
                                   "PRIMARY KEY([pos],[wordId])\n"
                                   ");"));
    m_general->exec(QStringLiteral("CREATE TABLE  IF NOT EXISTS [Documents] (\n"
                                   "\"id\" integer NOT NULL UNIQUE,\n"
                                   "\"content\" nvarchar(500),\n"
                                   "PRIMARY KEY([id])\n"
                                   ");"));
    m_general->exec(QStringLiteral("PRAGMA journal_mode = MEMORY; "));
}

IndicesDatabase::~IndicesDatabase()
{
    // The queries and the m_db handle must go before removeDatabase, because Qt warns about a
    // connection that is still in use and leaves such queries unusable.
    m_general.reset();
    m_wordLookup.reset();
    m_positionInsert.reset();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_databaseName);
}

bool IndicesDatabase::onOwnerThread() const
{
    return QThread::currentThread() == m_owner;
}

QSqlDatabase IndicesDatabase::connection() const
{
    if (onOwnerThread())
        return m_db;
    QThread* thread = QThread::currentThread();
    std::shared_ptr<ThreadConnections> threads = m_threads;
    // Held until the clone is open and listed, so that names and next change under one lock. The
    // shared pointer is copied first because the handler below may outlive this object.
    QMutexLocker lock(&threads->mutex);
    QString name = threads->names.value(thread);
    if (name.isEmpty()) {
        name = m_databaseName + QStringLiteral("_%1").arg(++threads->next);
        QSqlDatabase db = QSqlDatabase::cloneDatabase(m_databaseName, name);
        if (!db.open())
            qDebug() << "The find index cannot be opened:" << db.lastError().text();
        threads->names.insert(thread, name);
        // Runs on the ending thread, the only one that may close it.
        QObject::connect(thread, &QThread::finished, [threads, thread, name] {
            {
                QMutexLocker lock(&threads->mutex);
                threads->names.remove(thread);
            }
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        });
    }
    return QSqlDatabase::database(name, false);
}

bool IndicesDatabase::insertDocument(const QStringList& words, const QString& content)
{
    // The owner keeps its statements prepared; another thread adds through
    // statements of its own connection.
    std::unique_ptr<QSqlQuery> local[3];
    QSqlQuery* general = m_general.get();
    QSqlQuery* lookup = nullptr;
    QSqlQuery* positionInsert = nullptr;
    if (onOwnerThread()) {
        if (!m_wordLookup)
            m_wordLookup = std::make_unique<QSqlQuery>(m_db);
        if (!m_positionInsert)
            m_positionInsert = std::make_unique<QSqlQuery>(m_db);
        lookup = m_wordLookup.get();
        positionInsert = m_positionInsert.get();
    } else {
        const QSqlDatabase db = connection();
        for (auto& query : local)
            query = std::make_unique<QSqlQuery>(db);
        general = local[0].get();
        lookup = local[1].get();
        positionInsert = local[2].get();
    }

    // Taken before the prepare below, since on the owner thread documentCount runs its own
    // statement on the same m_general and would replace the prepared insert.
    const int nextId = documentCount();
    general->prepare(QStringLiteral(" INSERT INTO Documents (id, content) VALUES (:id, :content); "));
    general->bindValue(QStringLiteral(":id"), nextId);
    general->bindValue(QStringLiteral(":content"), content);
    if (!general->exec())
        return false;
    const int documentId = documentCount() - 1;

    bool ok = general->exec(QStringLiteral("  select max(pos) from Positions; "));
    int start = 0;
    if (ok && general->next()) {
        // max(pos) over an empty table is one null row, which reads as 0, so the first word ever
        // stored stands at 1. With 41 as the highest position the new words start at 42.
        const int last = general->value(0).toInt();
        start = last < 0 ? 0 : last + 1;
    }

    // Saves preparing a statement the query already holds. The owner's lookup and position queries
    // gain from the second document on; general has just run other statements, so it is prepared
    // anew for each document.
    auto prepared = [](QSqlQuery* query, const QString& text) {
        if (query->lastQuery() != text)
            query->prepare(text);
    };
    prepared(general, kWordInsert);
    prepared(lookup, kWordLookup);
    prepared(positionInsert, kPositionInsert);
    // With start 42 the words "a b a" take positions 42, 43 and 44 but only two Words rows, as the
    // second "a" finds the id of the first. A failed lookup or word insert clears ok without
    // ending the loop.
    for (int i = 0; i < words.size(); ++i) {
        lookup->bindValue(QStringLiteral(":word"), words.at(i));
        const bool found = lookup->exec();
        ok = ok && found;
        QVariant wordId;
        if (found && lookup->next()) {
            wordId = lookup->value(0);
        } else {
            general->bindValue(QStringLiteral(":word"), words.at(i));
            const bool inserted = general->exec();
            ok = ok && inserted;
            wordId = general->lastInsertId();
        }
        lookup->finish();
        positionInsert->bindValue(QStringLiteral(":pos"), start + i);
        positionInsert->bindValue(QStringLiteral(":wordId"), wordId);
        positionInsert->bindValue(QStringLiteral(":documentId"), documentId);
        positionInsert->exec();
    }
    return ok;
}

int IndicesDatabase::documentCount() const
{
    std::unique_ptr<QSqlQuery> local;
    QSqlQuery* query = m_general.get();
    // On the owner thread this reuses m_general and so discards whatever statement it held.
    if (!onOwnerThread() || !query) {
        local = std::make_unique<QSqlQuery>(connection());
        query = local.get();
    }
    if (!query->exec(QStringLiteral("SELECT MAX(id) FROM Documents")))
        return -1;
    if (!query->next() || query->value(0).isNull())
        return 0;
    return query->value(0).toInt() + 1;
}

void IndicesDatabase::cacheContent(int id, const QString& content) const
{
    QMutexLocker lock(&m_cacheMutex);
    m_contentCache.emplace(id, content);
}

QString IndicesDatabase::documentContent(int id) const
{
    if (id < 0)
        return QString();
    {
        // The lock ends with this block: cacheContent below takes the same non-recursive mutex and
        // would deadlock, and other threads need not wait for the query.
        QMutexLocker lock(&m_cacheMutex);
        const auto cached = m_contentCache.find(id);
        if (cached != m_contentCache.end())
            return cached->second;
    }
    QSqlQuery query(connection());
    query.prepare(QStringLiteral("select content from Documents Where id=:id"));
    query.bindValue(QStringLiteral(":id"), id);
    if (!query.exec() || !query.next())
        return QString();
    const QString content = query.value(0).toString();
    cacheContent(id, content);
    return content;
}

QList<int> IndicesDatabase::run(const QString& sql, const QVariantList& values, bool* ran) const
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    *ran = query.prepare(sql);
    if (*ran) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        *ran = query.exec();
    }
    QList<int> numbers;
    if (!*ran) {
        qDebug() << "The find index cannot be searched:" << query.lastError().text();
        return numbers;
    }
    while (query.next())
        numbers << query.value(0).toInt();
    return numbers;
}

QList<int> IndicesDatabase::findWordDocument(const QStringList& words, bool wholeWords,
                                             bool withContent) const
{
    const QString w = wholeWords ? QString() : QStringLiteral("%");
    const QString fields =
        withContent ? QStringLiteral("Documents.id AS id, content") : QStringLiteral("Documents.id AS id");
    const int n = words.size();
    QString sql;
    QVariantList values;
    // A single word may match anywhere inside a stored word: "art" becomes %art% and finds
    // "party". With wholeWords the pattern has no wildcard. An empty list leaves sql empty, and
    // the result is empty too.
    if (n == 1) {
        sql = QStringLiteral(
                  "select %1 from Positions,Documents,(select Id,word from words where word like ? "
                  "escape '\\')TWords  where WordId=TWords.id and  Documents.id=documentId order by pos")
                  .arg(fields);
        values << w + likeLiteral(words.at(0)) + w;
    } else if (n == 2) {
        // For "red car" the patterns are %red and car%, so only the outer edges of the phrase are
        // open, and the second word must stand exactly one position after the first.
        sql = QStringLiteral(
                  "select %1 from (select * from Positions, words where words.id = wordid and wordid "
                  "in(SELECT id FROM  words WHERE word LIKE ? escape '\\'))w1 , (select * from "
                  "Positions, words where words.id = wordid and  wordid in(SELECT id FROM  words WHERE "
                  "word LIKE ? escape '\\'))w2,Documents where w1.documentId=Documents.id and w1.pos + 1 "
                  "= w2.pos order by w1.pos")
                  .arg(fields);
        values << w + likeLiteral(words.at(0)) << likeLiteral(words.at(1)) + w;
    } else if (n >= 3) {
        // A chain of positions: right after the second word, then after
        // each middle word standing there. Every second middle word the
        // chain is run and kept as a list of numbers, so that the statements
        // never nest deeply.
        QString chain =
            QStringLiteral("select pos + 1 pos from Positions where Positions.wordid in(select Id from "
                           "words where word=?) order by pos");
        QVariantList chainValues{words.at(1)};
        int wrapped = 0;
        // The chain holds the positions right after the words matched so far. For "a b c d" with b
        // at 11 it starts as 12; c stands there, so it becomes 13, where d is then looked for. The
        // first word comes last, at pos + 3 = 13, which is 10. With three words the loop does not
        // run and the chain goes into the final statement as a subquery.
        for (int i = 2; i <= n - 2; ++i) {
            chain =
                QStringLiteral("Select pos From Words ,(Select WordId ,pos+1 pos From Positions where pos in "
                               "(%1) ) where WordId=words.id and word=? ")
                    .arg(chain);
            chainValues << words.at(i);
            if (++wrapped == 2 || i == n - 2) {
                wrapped = 0;
                bool ran = false;
                const QList<int> positions = run(chain, chainValues, &ran);
                if (!ran)
                    return {};
                QStringList list;
                list.reserve(positions.size());
                for (const int pos : positions)
                    list << QString::number(pos);
                // No positions gives an empty string and so "in ()", which SQLite accepts and
                // which matches nothing. The words are now resolved into numbers, so their bound
                // values must be dropped with the old text.
                chain = list.join(QLatin1Char(','));
                chainValues.clear();
            }
        }
        const QString last =
            QStringLiteral("Select pos From Words ,Positions where pos in (%1) and word like ? "
                           "escape '\\' and WordId=words.id ")
                .arg(chain);
        // Values are bound by position and must follow the question marks in the finished text:
        // the chain's own, then the last word inside the nested select, then the first word, whose
        // pattern comes after it.
        values = chainValues;
        values << likeLiteral(words.at(n - 1)) + w;
        sql = QStringLiteral("Select %1 From Words ,Positions,Documents Where pos+%2 in (%3) and word like ? "
                             "escape '\\' and WordId=Words.id  and documentId=Documents.id order by pos")
                  .arg(fields)
                  .arg(n - 1)
                  .arg(last);
        values << w + likeLiteral(words.at(0));
    }

    QSqlQuery query(connection());
    query.setForwardOnly(true);
    bool ran = false;
    if (!sql.isEmpty() && query.prepare(sql)) {
        for (const QVariant& value : qAsConst(values))
            query.addBindValue(value);
        ran = query.exec();
    }
    if (!ran) {
        qDebug() << "The find index cannot be searched:" << query.lastError().text();
        return {};
    }
    QList<int> ids;
    while (query.next()) {
        if (query.value(0).isNull())
            continue;
        const int id = query.value(0).toInt();
        ids.append(id);
        if (withContent) {
            QMutexLocker lock(&m_cacheMutex);
            // A document with three matching places appears three times in the ids, but its
            // content is read and cached only once.
            if (m_contentCache.find(id) == m_contentCache.end())
                m_contentCache.emplace(id, query.value(1).toString());
        }
    }
    return ids;
}

bool IndicesDatabase::transaction()
{
    // A transaction belongs to the calling thread's connection, so the start, the inserts and the
    // commit or rollback must all come from one thread.
    return connection().transaction();
}

bool IndicesDatabase::commit()
{
    return connection().commit();
}

bool IndicesDatabase::rollback()
{
    return connection().rollback();
}

} // namespace Vesk::Search::Find::Private
