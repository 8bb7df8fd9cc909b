#include "core/research/NoteManager.h"

#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/UserDatabase.h"

#include <QCoreApplication>
#include <QThread>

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
constexpr int schemaVersion = 2;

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

} // namespace

NoteManager* NoteManager::getInstance()
{
    QMutexLocker lock(&g_instanceMutex);
    if (!slot()) {
        slot() = std::make_shared<NoteManager>();
        // Requests to synchronise reach objects on the application's thread.
        if (auto* app = QCoreApplication::instance(); app && slot()->thread() != app->thread())
            slot()->moveToThread(app->thread());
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
                db.execute(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
            }
            return Db::hasTables(db, {QStringLiteral("Document"), QStringLiteral("Note"),
                                      QStringLiteral("NoteBook"), QStringLiteral("Tag"),
                                      QStringLiteral("NoteTag")});
        });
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
    emit dbChanged();
}

} // namespace Vesk::Research
