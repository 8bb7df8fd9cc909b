#include "core/library/LibrarySchema.h"

#include "core/document/Metadata.h"
#include "core/library/SeriesStore.h"
#include "platform/db/Database.h"
#include "platform/db/UserDatabase.h"

#include <QMap>

namespace Vesk::Library {

namespace {

// The schema's version is kept in user_version, so that later versions can
// add to it. 2: favourites, volume titles, the series' field values and the
// recently opened series. 3: the volumes in the full-text index and the
// user's collections. 4: a file record for each format a volume is on disk
// in.
constexpr int schemaVersion = 4;

void createValueTables(Db::Database& db);
void createIndexTables(Db::Database& db);

void createTables(Db::Database& db)
{
    db.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Series\" ("
                       "\"id\" TEXT NOT NULL PRIMARY KEY, \"title\" TEXT, \"shortTitle\" TEXT, "
                       "\"language\" TEXT, \"serialCount\" INTEGER NOT NULL DEFAULT 0, \"edition\" TEXT, "
                       "\"coverPath\" TEXT, \"favorite\" INTEGER NOT NULL DEFAULT 0)"));
    db.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Document\" ("
                       "\"id\" TEXT NOT NULL PRIMARY KEY, \"seriesId\" TEXT NOT NULL, "
                       "\"serialNo\" INTEGER NOT NULL DEFAULT 0, \"format\" INTEGER NOT NULL, "
                       "\"filePath\" TEXT, \"downloaded\" INTEGER NOT NULL DEFAULT 0, "
                       "\"dataVersion\" INTEGER NOT NULL DEFAULT 0, \"modifiedDate\" TEXT, "
                       "\"pageCount\" INTEGER NOT NULL DEFAULT 0, \"info\" TEXT, \"importedAt\" INTEGER, "
                       "\"title\" TEXT)"));
    db.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Document_SeriesId\" ON \"Document\" (\"seriesId\")"));
    createValueTables(db);
}

// Tables that came with version 2.
void createValueTables(Db::Database& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"SeriesValue\" ("
                              "\"seriesId\" TEXT NOT NULL, \"field\" INTEGER NOT NULL, "
                              "\"no\" INTEGER NOT NULL, \"value\" TEXT NOT NULL, "
                              "PRIMARY KEY (\"seriesId\", \"field\", \"no\"))"));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Recent\" ("
                              "\"seriesId\" TEXT NOT NULL PRIMARY KEY, \"openedAt\" INTEGER NOT NULL)"));
}

// A volume is indexed as it was imported at `importedAt`: a newer import of
// it is indexed again. `failed` marks a volume whose text could not be read,
// so that it is not tried again on every start.
void createIndexTables(Db::Database& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"IndexedDocument\" ("
                              "\"documentId\" TEXT NOT NULL PRIMARY KEY, \"importedAt\" INTEGER, "
                              "\"failed\" INTEGER NOT NULL DEFAULT 0)"));
}

// A volume can be on disk as a book database and as a PDF book at once; each
// file has its own record, and a new import of one format replaces only
// that one. The "Document" row keeps reporting one file (format, path,
// import time) for the code that knows one file per volume: see
// reportPreferredFile.
void createFileTables(Db::Database& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"DocumentFile\" ("
                              "\"documentId\" TEXT NOT NULL, \"format\" INTEGER NOT NULL, "
                              "\"filePath\" TEXT NOT NULL, \"importedAt\" INTEGER, "
                              "PRIMARY KEY (\"documentId\", \"format\"))"));
}

// Up to version 3 a volume had the one file its row names.
void upgradeToFileRecords(Db::Database& db)
{
    createFileTables(db);
    db.execute(QStringLiteral("INSERT OR IGNORE INTO \"DocumentFile\" (\"documentId\", \"format\", "
                              "\"filePath\", \"importedAt\") SELECT \"id\", \"format\", \"filePath\", "
                              "\"importedAt\" FROM \"Document\" WHERE \"downloaded\" = 1 AND "
                              "coalesce(\"filePath\", '') <> ''"));
}

// Version 1 knew series and volumes only: their values are read from the
// metadata the volumes keep.
void upgradeFromVersion1(Db::Database& db)
{
    db.execute(QStringLiteral("ALTER TABLE \"Series\" ADD COLUMN \"favorite\" INTEGER NOT NULL DEFAULT 0"));
    db.execute(QStringLiteral("ALTER TABLE \"Document\" ADD COLUMN \"title\" TEXT"));
    createValueTables(db);
    const auto rows = db.select(QStringLiteral("SELECT \"id\", \"seriesId\", \"info\" FROM \"Document\" "
                                               "ORDER BY \"seriesId\", \"importedAt\", \"serialNo\""));
    QMap<QString, QString> newestInfo;
    for (const Db::Row& row : rows) {
        const QString xml = row.value(2).toString();
        const auto info = Vesk::Document::Metadata::MetaDataParser::parseDocument(xml, QByteArray(), {});
        db.execute(QStringLiteral("UPDATE \"Document\" SET \"title\" = ? WHERE \"id\" = ?"),
                   {info->getTitle(Vesk::Document::TitleType::Main), row.value(0).toString()});
        newestInfo.insert(row.value(1).toString(), xml);
    }
    for (auto it = newestInfo.constBegin(); it != newestInfo.constEnd(); ++it)
        SeriesStore(db.shared_from_this()).writeValues(it.key(), it.value());
}

// Tables that came with version 3.
void createDomainTables(Db::Database& db)
{
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"Domain\" ("
                              "\"id\" INTEGER NOT NULL PRIMARY KEY, \"title\" TEXT NOT NULL UNIQUE)"));
    db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS \"DomainBook\" ("
                              "\"domainId\" INTEGER NOT NULL, \"seriesId\" TEXT NOT NULL, "
                              "PRIMARY KEY (\"domainId\", \"seriesId\"))"));
}

void createSchema(Db::Database& db, int version)
{
    if (version == 1)
        upgradeFromVersion1(db);
    else if (version == 0)
        createTables(db);
    createIndexTables(db);
    createDomainTables(db);
    upgradeToFileRecords(db);
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
}

// Every table and column the library reads and writes, as the current
// version makes them: a file that lost one of them to damage is set aside
// at opening rather than failing on a later read.
bool hasSchema(Db::Database& db)
{
    static const QList<QPair<QString, QStringList>> tables = {
        {QStringLiteral("Series"),
         {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("shortTitle"),
          QStringLiteral("language"), QStringLiteral("serialCount"), QStringLiteral("edition"),
          QStringLiteral("coverPath"), QStringLiteral("favorite")}},
        {QStringLiteral("Document"),
         {QStringLiteral("id"), QStringLiteral("seriesId"), QStringLiteral("serialNo"),
          QStringLiteral("format"), QStringLiteral("filePath"), QStringLiteral("downloaded"),
          QStringLiteral("dataVersion"), QStringLiteral("modifiedDate"), QStringLiteral("pageCount"),
          QStringLiteral("info"), QStringLiteral("importedAt"), QStringLiteral("title")}},
        {QStringLiteral("SeriesValue"),
         {QStringLiteral("seriesId"), QStringLiteral("field"), QStringLiteral("no"),
          QStringLiteral("value")}},
        {QStringLiteral("Recent"), {QStringLiteral("seriesId"), QStringLiteral("openedAt")}},
        {QStringLiteral("IndexedDocument"),
         {QStringLiteral("documentId"), QStringLiteral("importedAt"), QStringLiteral("failed")}},
        {QStringLiteral("DocumentFile"),
         {QStringLiteral("documentId"), QStringLiteral("format"), QStringLiteral("filePath"),
          QStringLiteral("importedAt")}},
        {QStringLiteral("Domain"), {QStringLiteral("id"), QStringLiteral("title")}},
        {QStringLiteral("DomainBook"), {QStringLiteral("domainId"), QStringLiteral("seriesId")}},
    };
    for (const auto& table : tables)
        if (!Db::hasColumns(db, table.first, table.second))
            return false;
    return true;
}

} // namespace

bool prepareLibrarySchema(Db::Database& db)
{
    const int version = db.select(QStringLiteral("PRAGMA user_version")).value(0).value(0).toInt();
    if (version < schemaVersion)
        createSchema(db, version);
    return hasSchema(db);
}

} // namespace Vesk::Library
