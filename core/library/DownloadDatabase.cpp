/*
 * Keeps download records in a database file that openDb() opens on first use, checking or creating
 * its table on the way. Reads go through query(), which turns rows into DownloadItem objects,
 * except for the count; persist() and update() write them back. Work is grouped by
 * getTransaction(), whose one shared transaction lets nested calls join the outermost. The object
 * has to be opened before records are read or written, as the constructor only notes the path and
 * the timeout.
 */
#include "core/library/DownloadDatabase.h"

#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Exceptions.h"
#include "platform/db/SchemaCatalog.h"
#include "platform/db/UserDatabase.h"

namespace Vesk::UI {

namespace {

// Registration and creation both use this name, so the table is made only while they agree.
const QString kSchema = QStringLiteral("downloadManager");
// The order matters: persist() binds its seven values in it, and query() reads them back by
// position, 0 for "id" to 6 for "state". A new column has to be added in those places, in
// update(), in the table's definition and in the column check of openDb().
const QString kColumns =
    QStringLiteral("\"id\", \"title\", \"downloadLink\", \"fileName\", \"itemType\", \"itemId\", \"state\"");

// Does its work in pass 1 alone and leaves the other passes without effect. With drop set it only
// removes the table; creating it takes another call without drop.
bool createDownloadItemTable(Db::Database& db, unsigned short pass, bool drop)
{
    if (pass != 1)
        return false;
    if (drop) {
        db.execute(QStringLiteral("DROP TABLE IF EXISTS \"DownloadItem\""));
        return false;
    }
    db.execute(QStringLiteral("CREATE TABLE \"DownloadItem\" ("
                              "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                              "\"title\" TEXT NULL, "
                              "\"downloadLink\" TEXT NULL, "
                              "\"fileName\" TEXT NULL, "
                              "\"itemType\" INTEGER NOT NULL, "
                              "\"itemId\" TEXT NULL, "
                              "\"state\" INTEGER NOT NULL)"));
    // Serves findOpen(), which looks records up by "itemId".
    db.execute(QStringLiteral("CREATE INDEX \"DownloadItem_itemId_i\" ON \"DownloadItem\" (\"itemId\")"));
    return false;
}

// The schema is known from the moment the library is loaded.
const bool g_registered = [] {
    Db::SchemaCatalog::add(kSchema, QStringLiteral("DownloadItem"), &createDownloadItemTable);
    return true;
}();

Db::Column column(const char* name)
{
    return Db::col(QStringLiteral("DownloadItem"), QLatin1String(name));
}

} // namespace

// Naming g_registered here marks the otherwise unread constant as used; its initializer is what
// registers the table.
DownloadDatabase::DownloadDatabase(const QString& path, int busyMs) : m_path(path), m_busyMs(busyMs)
{
    Q_UNUSED(g_registered);
}

DownloadDatabase::~DownloadDatabase()
{
    // Ends the hold on a transaction while m_db is still there.
    m_transaction.reset();
}

bool DownloadDatabase::openDb()
{
    if (m_db)
        return true;
    // The settings are asked only now, so a path given to the constructor never needs them.
    if (m_path.isEmpty())
        m_path = Settings::instance()->getDownloadManagerDBFilePath();
    Db::Database::Options options;
    options.foreignKeys = true;
    options.busyMs = m_busyMs;
    Db::SetAside aside;
    // The callback judges the file: true accepts it, and false reports a table that lacks a needed
    // column. Extra columns do not matter, since the statements name the columns they use.
    m_db = Db::UserDatabase::open(
        m_path, QStringLiteral("Your download list"),
        [](Db::Database& db) {
            // SQLite reads an unknown quoted column name as a text, so a table
            // of another shape would be read without an error: its columns
            // are looked at.
            QStringList columns;
            for (const Db::Row& row : db.select(QStringLiteral("PRAGMA table_info(\"DownloadItem\")")))
                columns << row.value(1).toString();
            // No columns means no table, as in a new file, so the schema is created instead of the
            // file being refused.
            if (columns.isEmpty()) {
                Db::SchemaCatalog::createSchema(db, kSchema, true);
                return true;
            }
            for (const char* name :
                 {"id", "title", "downloadLink", "fileName", "itemType", "itemId", "state"})
                if (!columns.contains(QLatin1String(name)))
                    return false;
            // Every record is read once, so damage shows now.
            db.select(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM \"DownloadItem\""));
            return true;
        },
        options, &aside);
    m_setAside = aside.keptAs;
    return isOpenDb();
}

bool DownloadDatabase::isOpenDb() const
{
    return m_db != nullptr;
}

// The first caller starts the transaction and becomes its owner. A call made while it runs gets a
// manager that does not own it, so commitIfOwner() there leaves the commit to the outer one. This
// lets the scheduler's methods call one another inside a single unit of work.
TransactionManager DownloadDatabase::getTransaction()
{
    if (!m_db)
        throw Db::NotInTransaction();
    if (m_transaction.finalized()) {
        m_transaction.reset(m_db->begin());
        return TransactionManager(m_transaction, true);
    }
    return TransactionManager(m_transaction, false);
}

// The null first value makes SQLite assign the id, which is then copied into the item so that
// later updates find the record. AUTOINCREMENT keeps the ids of earlier records from being given
// out again.
void DownloadDatabase::persist(DownloadItem& item)
{
    m_db->execute(QStringLiteral("INSERT INTO \"DownloadItem\" (") + kColumns +
                      QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {QVariant(), item.m_title, item.m_downloadLink, item.m_fileName, int(item.m_itemType),
                   item.m_itemId, int(item.m_state)});
    item.m_id = int(m_db->connection().lastInsertId());
}

void DownloadDatabase::update(const DownloadItem& item)
{
    // SQLite counts the rows matched, even when the new values equal the old ones. Zero therefore
    // means that the id is missing, not that nothing differed.
    const int changed =
        m_db->execute(QStringLiteral("UPDATE \"DownloadItem\" SET \"title\" = ?, \"downloadLink\" = ?, "
                                     "\"fileName\" = ?, \"itemType\" = ?, \"itemId\" = ?, \"state\" = ? "
                                     "WHERE \"id\" = ?"),
                      {item.m_title, item.m_downloadLink, item.m_fileName, int(item.m_itemType),
                       item.m_itemId, int(item.m_state), item.m_id});
    if (changed == 0)
        throw Db::ObjectNotPersistent();
}

DownloadItem DownloadDatabase::load(int id)
{
    const QVector<DownloadItem> items = query(column("id") == id);
    if (items.isEmpty())
        throw Db::ObjectNotPersistent();
    return items.first();
}

// The id and the type together name the content, so a book and a PDF with the same itemId are
// separate downloads. Completed and cancelled records are not found, which allows the same content
// to be downloaded again.
std::optional<DownloadItem> DownloadDatabase::findOpen(const QString& itemId, Vesk::DownloadItemType type)
{
    const QVector<DownloadItem> items = query(column("itemId") == itemId && column("itemType") == int(type) &&
                                              stateIn(DownloadItem::openStates()));
    if (items.isEmpty())
        return std::nullopt;
    return items.first();
}

QVector<DownloadItem> DownloadDatabase::inState(DownloadItem::State state)
{
    return query(column("state") == int(state));
}

QVector<DownloadItem> DownloadDatabase::all()
{
    return query(Db::Query());
}

// Lets the database count instead of loading the records; the condition is built as in inState().
DownloadItem_count DownloadDatabase::countInState(DownloadItem::State state)
{
    const Db::Query condition = column("state") == int(state);
    const QVector<Db::Row> rows = m_db->select(
        condition.statement(QStringLiteral("SELECT count(\"DownloadItem\".\"id\") FROM \"DownloadItem\""),
                            QStringLiteral(" ")),
        condition.values(), 1);
    DownloadItem_count count;
    count.count = rows.isEmpty() ? 0 : rows.first().value(0).toInt();
    return count;
}

Db::Query DownloadDatabase::stateIn(const QList<DownloadItem::State>& states)
{
    QVariantList values;
    for (DownloadItem::State state : states)
        values << int(state);
    return column("state").in(values);
}

// Throws when the list is not open, so the reading methods built on it need no check of their own.
// An empty condition, as all() passes, selects every record. Columns that are NULL come back as
// empty strings.
QVector<DownloadItem> DownloadDatabase::query(const Db::Query& condition)
{
    if (!m_db)
        throw Db::NotInTransaction();
    const QVector<Db::Row> rows = m_db->select(
        condition.statement(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM \"DownloadItem\""),
                            QStringLiteral(" ")),
        condition.values());
    QVector<DownloadItem> items;
    items.reserve(rows.size());
    for (const Db::Row& row : rows) {
        DownloadItem item;
        item.m_id = row.value(0).toInt();
        item.m_title = row.value(1).toString();
        item.m_downloadLink = row.value(2).toString();
        item.m_fileName = row.value(3).toString();
        item.m_itemType = Vesk::DownloadItemType(row.value(4).toInt());
        item.m_itemId = row.value(5).toString();
        item.m_state = DownloadItem::State(row.value(6).toInt());
        items << item;
    }
    return items;
}

} // namespace Vesk::UI
