/*
 * Keeps the user's page marks in an SQLite table, one row per document, section and page. Each
 * public method gets the shared connection from database(), which opens the file on first use and
 * hands checkSchema to the opening, then runs a single statement. Strings go through text() on the
 * way into a statement, so that writing and looking up agree on the key.
 */
#include "core/library/PageMarks.h"

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/db/UserDatabase.h"

namespace Vesk::Library {

namespace {

constexpr int schemaVersion = 1;

bool checkSchema(Db::Database& db)
{
    // SQLite reports 0 for a file that never set user_version, so a new file takes the branch
    // below (0 < 1), while one already at 1 skips it.
    const int version = db.select(QStringLiteral("PRAGMA user_version")).value(0).value(0).toInt();
    if (version < schemaVersion) {
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"PageMark\" ("
                                  "\"documentId\" TEXT NOT NULL, "
                                  "\"sectionNumber\" INTEGER NOT NULL, "
                                  "\"pageNumber\" TEXT NOT NULL, "
                                  "\"sectionTitle\" TEXT NOT NULL, "
                                  "\"text\" TEXT NOT NULL, "
                                  "PRIMARY KEY (\"documentId\", \"sectionNumber\", \"pageNumber\"))"));
        // Set after the table is made: if creation throws, the version stays 0 and the next
        // opening tries again.
        db.execute(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
    }
    if (!Db::hasTables(db, {QStringLiteral("PageMark")}))
        return false;
    // A read of the whole table finds a damaged file now, not at the first mark.
    db.select(QStringLiteral("SELECT count(*) FROM \"PageMark\""));
    return true;
}

QVariant text(const QString& value)
{
    // A null string bound as NULL would break the NOT NULL columns, and in a WHERE clause "= NULL"
    // matches no row.
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

} // namespace

PageMarkStore::PageMarkStore(QString path) : m_path(std::move(path)) {}

std::shared_ptr<Db::Database> PageMarkStore::database() const
{
    // The lock covers the opening only; callers run their statements after it is released.
    QMutexLocker lock(&m_mutex);
    if (!m_db)
        m_db = Db::UserDatabase::open(m_path, QStringLiteral("Your page marks"), &checkSchema);
    return m_db;
}

bool PageMarkStore::add(const PageMark& mark)
{
    auto db = database();
    // Title and text are outside the key: marking section 3, page "12" twice returns true, then
    // false, and the first row stays unchanged.
    return db->execute(
               QStringLiteral("INSERT OR IGNORE INTO \"PageMark\" (\"documentId\", \"sectionNumber\", "
                              "\"pageNumber\", \"sectionTitle\", \"text\") VALUES (?, ?, ?, ?, ?)"),
               {text(mark.getDocumentId()), mark.getSectionNumber(), text(mark.getPageNumber()),
                text(mark.getSectionTitle()), text(mark.getText())}) > 0;
}

bool PageMarkStore::remove(const QString& documentId, int sectionNumber, const QString& pageNumber)
{
    auto db = database();
    return db->execute(QStringLiteral("DELETE FROM \"PageMark\" WHERE \"documentId\" = ? AND "
                                      "\"sectionNumber\" = ? AND \"pageNumber\" = ?"),
                       {text(documentId), sectionNumber, text(pageNumber)}) > 0;
}

QVector<PageMark> PageMarkStore::marks(const QString& documentId) const
{
    auto db = database();
    QVector<PageMark> result;
    // Ordering by rowid gives the marks in the order they were added; the columns are read by
    // position below.
    const auto rows =
        db->select(QStringLiteral("SELECT \"sectionNumber\", \"sectionTitle\", \"pageNumber\", "
                                  "\"text\" FROM \"PageMark\" WHERE \"documentId\" = ? ORDER BY rowid"),
                   {text(documentId)});
    for (const Db::Row& row : rows)
        result << PageMark(documentId, row.value(0).toInt(), row.value(1).toString(), row.value(2).toString(),
                           row.value(3).toString());
    return result;
}

bool PageMarkStore::contains(const QString& documentId, int sectionNumber, const QString& pageNumber) const
{
    auto db = database();
    return !db->select(QStringLiteral("SELECT 1 FROM \"PageMark\" WHERE \"documentId\" = ? AND "
                                      "\"sectionNumber\" = ? AND \"pageNumber\" = ?"),
                       {text(documentId), sectionNumber, text(pageNumber)}, 1)
                .isEmpty();
}

} // namespace Vesk::Library
