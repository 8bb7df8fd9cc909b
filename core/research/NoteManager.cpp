#include "core/research/NoteManager.h"

#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Exceptions.h"
#include "platform/db/UserDatabase.h"
#include "platform/os/Paths.h"

#include <QColor>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QThread>
#include <QTimer>

#include <sqlcipher/sqlite3.h>

#include <map>
#include <mutex>

namespace Vesk::Research {

namespace {

QMutex g_instanceMutex;

std::shared_ptr<NoteManager>& slot()
{
    static std::shared_ptr<NoteManager> manager;
    return manager;
}

// The tables are ours alone; their version is kept in user_version so that
// later versions can add to them.
constexpr int schemaVersion = 3;

void createTables(Db::Database& db)
{
    // A book that notes have referred to; lastRemoveTime is when a note of it
    // was last removed (whole seconds, UTC), NULL when none ever was.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Document\" ("
                              "\"id\" TEXT NOT NULL PRIMARY KEY, "
                              "\"lastRemoveTime\" INTEGER NULL)"));
    // A note; "version" grows with every write, so that a write over a row
    // that changed since it was read is refused. The range is kept as the
    // story and the serial numbers and counted offsets of its two ends.
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Note\" ("
                              "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                              "\"version\" INTEGER NOT NULL, "
                              "\"createTime\" INTEGER NOT NULL, "
                              "\"documentId\" TEXT NULL REFERENCES \"Document\" (\"id\"), "
                              "\"storyType\" INTEGER NULL, "
                              "\"storyName\" TEXT NULL, "
                              "\"startItemSerialNo\" INTEGER NULL, "
                              "\"startOffset\" INTEGER NULL, "
                              "\"endItemSerialNo\" INTEGER NULL, "
                              "\"endOffset\" INTEGER NULL)"));
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS \"Note_documentId\" ON \"Note\" (\"documentId\")"));
}

// Version 2: what the user writes in a note, its colour, notebook and tags.
void addNoteContent(Db::Database& db)
{
    for (const char* column : {"\"title\" TEXT NOT NULL DEFAULT ''", "\"text\" TEXT NOT NULL DEFAULT ''",
                               "\"annotate\" TEXT NOT NULL DEFAULT ''", "\"color\" TEXT NULL",
                               "\"noteBookId\" INTEGER NOT NULL DEFAULT 0"})
        db.execute(QStringLiteral("ALTER TABLE \"Note\" ADD COLUMN %1").arg(QString::fromLatin1(column)));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"NoteBook\" ("
                              "\"id\" INTEGER NOT NULL PRIMARY KEY, "
                              "\"title\" TEXT NOT NULL)"));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Tag\" ("
                              "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                              "\"name\" TEXT NOT NULL UNIQUE)"));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"NoteTag\" ("
                              "\"noteId\" INTEGER NOT NULL, "
                              "\"tagId\" INTEGER NOT NULL, "
                              "PRIMARY KEY (\"noteId\", \"tagId\"))"));
}

// Version 3: the default notebook, the tag tree and the books' titles.
void addTrees(Db::Database& db)
{
    db.execute(
        QStringLiteral("ALTER TABLE \"NoteBook\" ADD COLUMN \"isDefault\" INTEGER NOT NULL DEFAULT 0"));
    db.execute(QStringLiteral("UPDATE \"NoteBook\" SET \"isDefault\" = 1 WHERE \"id\" = "
                              "(SELECT min(\"id\") FROM \"NoteBook\")"));
    db.execute(QStringLiteral("ALTER TABLE \"Tag\" ADD COLUMN \"parentId\" INTEGER NOT NULL DEFAULT 0"));
    db.execute(QStringLiteral("ALTER TABLE \"Document\" ADD COLUMN \"title\" TEXT NULL"));
}

// What the commit hook of one of this process's connections to a notes file
// counts with. Connections are per thread: only that thread touches it.
struct OwnConnection
{
    sqlite3* handle = nullptr;
    std::atomic<quint64>* commits = nullptr;
    int changes = 0; // the connection's total of changed rows at its last commit
};

// Kept for the life of the process: a thread's connection may outlive the
// manager that made it.
struct OwnCommits
{
    std::mutex mutex;
    std::map<quint64, std::atomic<quint64>> perDatabase; // by Database::serial
    std::map<sqlite3*, OwnConnection> perConnection;
};

OwnCommits& ownCommits()
{
    static OwnCommits commits;
    return commits;
}

std::atomic<quint64>& ownCommitsOf(const Db::Database& db)
{
    OwnCommits& own = ownCommits();
    std::lock_guard<std::mutex> lock(own.mutex);
    return own.perDatabase.try_emplace(db.serial(), 0).first->second;
}

// Counts the commits that change the file, as its change counter does: a
// write transaction that changed no row leaves the counter as it was.
int countCommit(void* data)
{
    auto* connection = static_cast<OwnConnection*>(data);
    const int changes = sqlite3_total_changes(connection->handle);
    if (changes != connection->changes) {
        connection->changes = changes;
        connection->commits->fetch_add(1);
    }
    return 0; // go on with the commit
}

// Rows of a transaction rolled back never reach the file.
void forgetRolledBack(void* data)
{
    auto* connection = static_cast<OwnConnection*>(data);
    connection->changes = sqlite3_total_changes(connection->handle);
}

// Makes the calling thread's connection to `db` count its commits in `commits`.
void countOwnCommits(Db::Database& db, std::atomic<quint64>* commits)
{
    sqlite3* handle = db.connection().handle();
    OwnConnection* connection = nullptr;
    {
        OwnCommits& own = ownCommits();
        std::lock_guard<std::mutex> lock(own.mutex);
        connection = &own.perConnection[handle];
    }
    // A connection that had no hook yet is new, even at a former one's address.
    if (sqlite3_commit_hook(handle, &countCommit, connection) != connection) {
        connection->handle = handle;
        connection->commits = commits;
        connection->changes = sqlite3_total_changes(handle);
        sqlite3_rollback_hook(handle, &forgetRolledBack, connection);
    }
}

// The file's change counter (rollback-journal mode, which the notes files
// keep, raises it with every commit that changed the file) and the number of
// this process's own commits, read at one moment: while this thread holds its
// read lock no commit reaches the file.
bool readCommits(Db::Database& db, const std::atomic<quint64>& own, quint32* counter, quint64* ownCommits)
{
    try {
        TransactionManager tm(db.begin());
        db.select(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1"));
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db.connection().handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) !=
                SQLITE_OK ||
            !file || !file->pMethods)
            return false;
        unsigned char bytes[4] = {};
        if (file->pMethods->xRead(file, bytes, sizeof bytes, 24) != SQLITE_OK)
            return false;
        *counter = quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
        *ownCommits = own.load();
        tm.commitIfOwner();
        return true;
    } catch (const Db::Exception&) {
        return false;
    }
}

const QStringList& keywordFields()
{
    static const QStringList fields{QStringLiteral("id"),         QStringLiteral("noteBookId"),
                                    QStringLiteral("tagId"),      QStringLiteral("documentId"),
                                    QStringLiteral("createDate"), QStringLiteral("color")};
    return fields;
}

} // namespace

NoteManager* NoteManager::getInstance()
{
    QMutexLocker lock(&g_instanceMutex);
    if (!slot()) {
        slot() = std::make_shared<NoteManager>();
        // Requests to synchronise reach objects on the application's thread.
        if (auto* app = QCoreApplication::instance(); app && slot()->thread() != app->thread())
            slot()->moveToThread(app->thread());
        // Notes that the research program writes reach the reader, and back.
        if (auto* app = QCoreApplication::instance()) {
            NoteManager* manager = slot().get();
            QMetaObject::invokeMethod(
                manager, [manager] { manager->watchOtherPrograms(1000); }, Qt::QueuedConnection);
        }
    }
    return slot().get();
}

void NoteManager::setInstance(std::shared_ptr<NoteManager> manager)
{
    QMutexLocker lock(&g_instanceMutex);
    slot() = std::move(manager);
}

NoteManager::NoteManager(const QString& path) : m_path(path) {}

NoteManager::~NoteManager() = default;

QString NoteManager::readerNotesPath()
{
    const QString folder = Os::Paths::dataHome() + QStringLiteral("/vesk/Launcher/");
    QDir().mkpath(folder);
    return folder + QStringLiteral("notes.db");
}

std::shared_ptr<Db::Database> NoteManager::database()
{
    QMutexLocker lock(&m_mutex);
    if (!m_db) {
        if (m_path.isEmpty())
            m_path = Settings::getUserDataPath() + QStringLiteral("notes.db");
        m_db = Db::UserDatabase::open(m_path, QStringLiteral("Your notes"), [](Db::Database& db) {
            const int version = db.select(QStringLiteral("PRAGMA user_version")).value(0).value(0).toInt();
            if (version < schemaVersion) {
                if (version < 1)
                    createTables(db);
                if (version < 2)
                    addNoteContent(db);
                if (version < 3)
                    addTrees(db);
                db.execute(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
            }
            return Db::hasTables(db, {QStringLiteral("Document"), QStringLiteral("Note"),
                                      QStringLiteral("NoteBook"), QStringLiteral("Tag"),
                                      QStringLiteral("NoteTag")});
        });
        m_ownCommits = &ownCommitsOf(*m_db);
        countOwnCommits(*m_db, m_ownCommits);
        // Changes of other programs are told from the first read on.
        quint32 counter = 0;
        quint64 own = 0;
        if (readCommits(*m_db, *m_ownCommits, &counter, &own)) {
            m_counter = counter;
            m_othersSeen = -qint64(own);
            m_counterRead = true;
        }
    } else {
        countOwnCommits(*m_db, m_ownCommits);
    }
    return m_db;
}

TransactionManager NoteManager::getTransaction()
{
    // A connection already inside a transaction joins it (see Db::TransactionImpl).
    return TransactionManager(database()->begin());
}

void NoteManager::notifyNotesChanged(const QString& documentId)
{
    // A note tied to no book concerns no book's anchors.
    if (!documentId.isEmpty())
        emit syncingRangeIndicesNeeded(documentId);
    // Whoever hears the change finds the index already in step with it.
    syncSearchIndex();
    emit dbChanged();
}

QString NoteManager::dateToNumericDay(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

Search::Analyzer NoteManager::getSearchAnalyzer() const
{
    // Ids, days and colours are whole terms; the texts are cut into words
    // and kept as written and normalised.
    const Search::AnalyzerType keyword(Search::TokenizerType::Keyword, Search::StopWord::Off,
                                       Search::AnalyzerType::defaultTokenFilters(),
                                       Search::TokenFilterFunctionType::Default);
    QMap<QString, Search::AnalyzerType> fields;
    for (const QString& field : keywordFields())
        fields.insert(field, keyword);
    return Search::Analyzer(Search::AnalyzerType(), fields);
}

Search::IIndexModel* NoteManager::getSearchIndexer()
{
    Search::IIndexModel* made = nullptr;
    {
        QMutexLocker lock(&m_indexMutex);
        if (m_index)
            return m_index.get();
        const auto factory = Search::IAbstractFactory::instance();
        if (!factory)
            return nullptr;
        // The notes are few: an index in memory, filled from the database at
        // start, cannot go stale on disk while another program writes.
        auto index = factory->createIndexModel();
        if (!index)
            return nullptr;
        index->setDefaultAnalyzer(getSearchAnalyzer());
        index->insertColumns(1, 1);
        index->setHeaderData(0, Qt::Horizontal, QStringLiteral("title"), Qt::EditRole);
        index->setHeaderData(1, Qt::Horizontal, QStringLiteral("text"), Qt::EditRole);
        m_index = std::move(index);
        made = m_index.get();
    }
    syncSearchIndex();
    return made;
}

void NoteManager::createSearchIndicesForFirstTime()
{
    getSearchIndexer();
}

void NoteManager::syncSearchIndex()
{
    // Any thread that changed notes, and the check for other programs'
    // changes, come here; the database is read without the index's lock.
    quint64 read = 0;
    {
        QMutexLocker lock(&m_indexMutex);
        if (!m_index)
            return;
        read = ++m_indexReads;
    }
    static const Search::FieldConfigType keyword{1, 1, 0};
    QHash<int, Search::Document> documents;
    QHash<int, QString> signatures;
    try {
        auto tm = getTransaction();
        Db::Database& db = tm.database();
        const auto defaultBook = db.select(
            QStringLiteral("SELECT \"id\" FROM \"NoteBook\" ORDER BY \"isDefault\" DESC, \"id\""), {}, 1);
        const int defaultId = defaultBook.isEmpty() ? 0 : defaultBook.first().value(0).toInt();
        for (const Db::Row& row : db.select(QStringLiteral(
                 "SELECT \"id\", \"version\", \"createTime\", \"documentId\", \"title\", \"text\", "
                 "\"annotate\", \"color\", \"noteBookId\" FROM \"Note\""))) {
            const int id = row.value(0).toInt();
            Search::Document doc;
            doc.setFieldValue(QStringLiteral("id"), QString::number(id));
            doc.setFieldValue(QStringLiteral("title"), row.value(4).toString());
            doc.setFieldValue(QStringLiteral("text"), row.value(5).toString());
            doc.setFieldValue(QStringLiteral("annotate"), row.value(6).toString());
            const int book = row.value(8).toInt();
            doc.setFieldValue(QStringLiteral("noteBookId"), QString::number(book == 0 ? defaultId : book));
            if (!row.value(3).toString().isEmpty())
                doc.setFieldValue(QStringLiteral("documentId"), row.value(3).toString());
            const QDate day =
                QDateTime::fromSecsSinceEpoch(row.value(2).toLongLong(), Qt::UTC).toLocalTime().date();
            doc.setFieldValue(QStringLiteral("createDate"), dateToNumericDay(day));
            const QColor color(row.value(7).toString());
            doc.setFieldValue(QStringLiteral("color"), row.value(7).toString().isEmpty() || !color.isValid()
                                                           ? QStringLiteral("NULL")
                                                           : QString::number(color.rgb()));
            documents.insert(id, doc);
        }
        for (const Db::Row& row : db.select(QStringLiteral(
                 "SELECT n.\"noteId\", t.\"id\", t.\"name\" FROM \"NoteTag\" n JOIN \"Tag\" t ON t.\"id\" = "
                 "n.\"tagId\" ORDER BY t.\"name\""))) {
            auto it = documents.find(row.value(0).toInt());
            if (it == documents.end())
                continue;
            it->addFieldValue(QStringLiteral("tagId"), row.value(1).toString());
            it->addFieldValue(QStringLiteral("tag"), row.value(2).toString());
        }
        tm.commitIfOwner();
    } catch (const Db::Exception&) {
        // Busy or locked: the index stays as it was until the next change.
        return;
    }
    for (auto it = documents.begin(); it != documents.end(); ++it) {
        QString signature;
        for (const QString& field : it->getFieldNames()) {
            if (keywordFields().contains(field))
                it->setFieldConfig(field, keyword);
            signature += field + QLatin1Char('\x1f') + it->getFieldValues(field).join(QLatin1Char('\x1e')) +
                         QLatin1Char('\x1d');
        }
        signatures.insert(it.key(), signature);
    }
    QMutexLocker lock(&m_indexMutex);
    // A read that started later has been taken: it holds every change this
    // one saw.
    if (read < m_indexedRead)
        return;
    if (signatures == m_indexed) {
        m_indexedRead = read;
        return;
    }
    try {
        if (!m_index->startTransaction())
            return;
        for (auto it = m_indexed.constBegin(); it != m_indexed.constEnd(); ++it) {
            if (signatures.value(it.key()) == it.value())
                continue;
            Search::Document key;
            key.setFieldValue(QStringLiteral("id"), QString::number(it.key()));
            m_index->deleteDocument(key, nullptr);
        }
        for (auto it = signatures.constBegin(); it != signatures.constEnd(); ++it)
            if (m_indexed.value(it.key()) != it.value())
                m_index->addDocument(documents.value(it.key()), nullptr);
        if (!m_index->commitTransaction()) {
            m_index->rollbackTransaction();
            return;
        }
        m_indexed = signatures;
        m_indexedRead = read;
    } catch (const std::exception&) {
        m_index->rollbackTransaction();
    }
}

void NoteManager::watchOtherPrograms(int msecs)
{
    if (msecs <= 0) {
        delete m_watch;
        m_watch = nullptr;
        return;
    }
    if (!m_watch) {
        m_watch = new QTimer(this);
        connect(m_watch, &QTimer::timeout, this, [this] { checkOtherPrograms(); });
    }
    m_watch->start(msecs);
}

bool NoteManager::checkOtherPrograms()
{
    std::shared_ptr<Db::Database> db;
    std::atomic<quint64>* ownCommits = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        db = m_db;
        ownCommits = m_ownCommits;
    }
    // Nothing to compare with while this program has not read the notes.
    if (!db)
        return false;
    quint32 counter = 0;
    quint64 own = 0;
    if (!readCommits(*db, *ownCommits, &counter, &own))
        return false;
    bool changed = false;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_counterRead) {
            m_counter = counter;
            m_othersSeen = m_counted - qint64(own);
            m_counterRead = true;
            return false;
        }
        // Every commit to the file less this process's own: the others'.
        m_counted += quint32(counter - m_counter);
        m_counter = counter;
        const qint64 others = m_counted - qint64(own);
        // Fewer than seen: a commit of ours was counted and has not reached
        // the file yet; it will.
        changed = others > m_othersSeen;
        if (changed)
            m_othersSeen = others;
    }
    if (changed) {
        emit syncingRangeIndicesNeeded(QString());
        syncSearchIndex();
        emit dbChanged();
    }
    return changed;
}

} // namespace Vesk::Research
