/*
 * Reads media and categories from gallery.db and tells the schema catalogue how its tables are
 * made. The single service opens the file read-only and runs each query in a short transaction;
 * rows become objects in the traits at the end. While a session is current on the thread, those
 * objects are shared by id, so two categories that name the same media get one record.
 */
#include "Vesk/UI/Gallery/GalleryService/GalleryService.h"

#include "core/settings/Settings.h"
#include "platform/db/SchemaCatalog.h"
#include "Vesk/UI/Gallery/GalleryTree/GalleryTreeNode.h"

#include <QFileInfo>
#include <QMutex>

namespace Vesk::UI::Gallery {

namespace {
// One pointer per thread, so a session on the loader's thread is not seen by the GUI thread. It
// heads a chain: each session remembers the one before it.
thread_local GallerySession* g_session = nullptr;
// open() may run on the GUI thread and on the page's loader at once.
QMutex g_openMutex;

// Creation is done in the first pass. For a drop, true asks for another pass: pass 1 only asks,
// and pass 2 removes the table and ends the work.
bool createMediaTable(Db::Database& db, unsigned short pass, bool drop)
{
    if (drop) {
        if (pass == 1)
            return true;
        if (pass == 2)
            db.execute(QStringLiteral("DROP TABLE IF EXISTS \"GalleryMedia\""));
        return false;
    }
    if (pass == 1)
        db.execute(QStringLiteral("CREATE TABLE \"GalleryMedia\" (\n  \"id\" INTEGER NOT NULL PRIMARY KEY,\n"
                                  "  \"media\" TEXT NULL,\n  \"description\" TEXT NULL,\n"
                                  "  \"backgroundfile\" TEXT NULL,\n  \"type\" INTEGER NOT NULL)"));
    return false;
}

// Creates both tables in pass 1; a drop answers true for passes 1 and 2 and does its work in pass
// 3.
bool createTreeTables(Db::Database& db, unsigned short pass, bool drop)
{
    if (drop) {
        // After the media table, which the catalogue drops in the pass before
        // (it runs the entries last first).
        if (pass < 3)
            return true;
        db.execute(QStringLiteral("DROP TABLE IF EXISTS \"GalleryTree_medias\""));
        db.execute(QStringLiteral("DROP TABLE IF EXISTS \"GalleryTree\""));
        return false;
    }
    if (pass != 1)
        return false;
    // The deferred parent key is checked at commit, so a category may be inserted before its
    // parent within one transaction.
    db.execute(QStringLiteral("CREATE TABLE \"GalleryTree\" (\n  \"title\" TEXT NULL,\n"
                              "  \"id\" INTEGER NOT NULL PRIMARY KEY,\n  \"levelNo\" INTEGER NOT NULL,\n"
                              "  \"parent\" INTEGER NULL,\n  CONSTRAINT \"parent_fk\"\n"
                              "    FOREIGN KEY (\"parent\")\n    REFERENCES \"GalleryTree\" (\"id\")\n"
                              "    DEFERRABLE INITIALLY DEFERRED)"));
    // The link to the category is not deferred, so the category must be stored first; deleting it
    // removes its links. The link to the media may be empty, and is checked at commit.
    db.execute(QStringLiteral("CREATE TABLE \"GalleryTree_medias\" (\n  \"NodeId\" INTEGER NOT NULL,\n"
                              "  \"MediaId\" INTEGER NULL,\n  CONSTRAINT \"NodeId_fk\"\n"
                              "    FOREIGN KEY (\"NodeId\")\n    REFERENCES \"GalleryTree\" (\"id\")\n"
                              "    ON DELETE CASCADE,\n  CONSTRAINT \"MediaId_fk\"\n"
                              "    FOREIGN KEY (\"MediaId\")\n    REFERENCES \"GalleryMedia\" (\"id\")\n"
                              "    DEFERRABLE INITIALLY DEFERRED)"));
    // Loading a category selects its links by "NodeId", which this index serves.
    db.execute(QStringLiteral("CREATE INDEX \"GalleryTree_medias_NodeId_i\"\n"
                              "  ON \"GalleryTree_medias\" (\"NodeId\")"));
    return false;
}

// The program only reads gallery.db; the tables are known here so that the
// file's maker creates them exactly as the reader expects.
const bool g_registered = [] {
    Db::SchemaCatalog::add(QStringLiteral("gallery"), QStringLiteral("GalleryMedia"), &createMediaTable);
    Db::SchemaCatalog::add(QStringLiteral("gallery"), QStringLiteral("GalleryTree"), &createTreeTables);
    return true;
}();
} // namespace

GalleryMedia::GalleryMedia(Db::Database* db)
{
    // A null database leaves a plain default record that is not stored.
    if (db)
        Db::persist(*db, *this);
}

GalleryMedia::~GalleryMedia() = default;

GallerySession::GallerySession() : m_previous(g_session)
{
    g_session = this;
}

GallerySession::~GallerySession()
{
    // Sessions must end on their own thread and in reverse order of creation, or the pointer would
    // name the wrong session.
    g_session = m_previous;
}

GallerySession* GallerySession::current()
{
    return g_session;
}

GalleryService::GalleryService() = default;

GalleryService::~GalleryService() = default;

GalleryService& GalleryService::getInstance()
{
    static GalleryService service;
    service.open();
    return service;
}

bool GalleryService::isOpen() const
{
    return m_database != nullptr;
}

QString GalleryService::getDBPath() const
{
    return Settings::getApplicationDirDataPath() + QStringLiteral("gallery.db");
}

bool GalleryService::open()
{
    // Taken before the check, so that of two threads arriving together the second finds the file
    // open instead of opening it again.
    QMutexLocker lock(&g_openMutex);
    if (isOpen())
        return true;
    const QString path = getDBPath();
    if (!QFileInfo(path).isFile())
        return false;
    try {
        m_database = Db::Database::open(path, Db::Database::ReadOnly);
    } catch (const std::exception&) {
        m_database.reset();
    }
    return isOpen();
}

TransactionManager GalleryService::getTransaction()
{
    // Throws rather than returning an empty holder, so callers test isOpen() first or catch.
    if (!isOpen())
        throw Db::Exception("gallery.db is not open");
    return TransactionManager(m_database->begin());
}

std::shared_ptr<GalleryMedia> GalleryService::getMedia(int id)
{
    if (!isOpen())
        return {};
    try {
        auto tm = getTransaction();
        return Db::queryOne<GalleryMedia>(
            tm.database(), Db::col(QStringLiteral("GalleryMedia"), QStringLiteral("id")) == id);
    } catch (const std::exception&) {
        // A file that went away or is damaged reads as a missing record.
        return {};
    }
}

std::shared_ptr<ITreeNode> GalleryService::getTreeRoot()
{
    // The file is looked for again, as it may have gone since it was opened. Unlike in getMedia(),
    // an exception from the read itself goes on to the caller.
    if (!isOpen() || !QFileInfo(getDBPath()).isFile())
        return {};
    auto tm = getTransaction();
    return Db::queryOne<GalleryTreeNode>(
        tm.database(), Db::col(QStringLiteral("GalleryTree"), QStringLiteral("parent")).isNull());
}

} // namespace Vesk::UI::Gallery

namespace Vesk::Db {

using UI::Gallery::GalleryMedia;
using UI::Gallery::GallerySession;
using UI::Gallery::GalleryType;

namespace {
// fromRow() reads these columns by position, 0 for the id to 4 for the type, so the order here and
// there must change together.
const char* const kMediaColumns =
    "SELECT \"GalleryMedia\".\"id\", \"GalleryMedia\".\"media\", \"GalleryMedia\".\"description\", "
    "\"GalleryMedia\".\"backgroundfile\", \"GalleryMedia\".\"type\" FROM \"GalleryMedia\"";
}

QString Traits<GalleryMedia>::querySql()
{
    return QString::fromLatin1(kMediaColumns);
}

QString Traits<GalleryMedia>::findSql()
{
    return QString::fromLatin1(kMediaColumns) + QStringLiteral(" WHERE \"GalleryMedia\".\"id\"=?");
}

std::shared_ptr<GalleryMedia> Traits<GalleryMedia>::fromRow(Database& db, const Row& row)
{
    const int id = row.value(0).toInt();
    GallerySession* session = GallerySession::current();
    if (session) {
        // The first object loaded for an id wins: the rest of the row is not read.
        if (auto cached = session->media.value(id))
            return cached;
    }
    // Uses new because the constructor is protected: this struct is a friend, but make_shared is
    // not.
    std::shared_ptr<GalleryMedia> media(new GalleryMedia);
    media->m_id = id;
    media->m_media = row.value(1).toString();
    media->m_description = row.value(2).toString();
    media->m_backgroundFile = row.value(3).toString();
    media->m_type = GalleryType(row.value(4).toInt());
    media->init(CallbackEvent::PostLoad, db);
    // Kept only after init() has returned, so a load that throws leaves nothing in the session.
    if (session)
        session->media.insert(id, media);
    return media;
}

QString Traits<GalleryMedia>::insertSql()
{
    return QStringLiteral("INSERT INTO \"GalleryMedia\" (\"id\", \"media\", \"description\", \"backgroundfile\", "
                          "\"type\") VALUES (?, ?, ?, ?, ?)");
}

QVariantList Traits<GalleryMedia>::insertValues(const GalleryMedia& media)
{
    // The order must match the columns named in insertSql().
    return {media.m_id, media.m_media, media.m_description, media.m_backgroundFile, int(media.m_type)};
}

void Traits<GalleryMedia>::setId(GalleryMedia& media, qint64 id)
{
    media.m_id = int(id);
}

} // namespace Vesk::Db
