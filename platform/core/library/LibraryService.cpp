/*
 * Keeps the catalogue of series and volumes in an SQLite file and fills it from book packages.
 * import() passes each file through importPackage(), which gives PackageImporter record() as the
 * callback that writes the rows; after a success the cached document is dropped, and the
 * controller is told once per batch. The lookups query through database(), which opens the file
 * and creates the tables on first use. A failure to open therefore reaches them as an exception,
 * while open() turns it into false and a log entry.
 */
#include "platform/core/library/LibraryService.h"

#include "platform/core/controller/ApplicationController.h"
#include "platform/core/document/IDocumentFactory.h"
#include "platform/core/document/Metadata.h"
#include "platform/core/library/BookPackage.h"
#include "platform/core/settings/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QMetaObject>
#include <QMutex>
#include <QTextStream>

namespace Vesk::Library {

namespace {
// g_mutex guards slot() and g_dbMutex the opening of m_db, so a slow first open does not hold up
// getInstance().
QMutex g_mutex;
QMutex g_dbMutex;
std::shared_ptr<LibraryService>& slot()
{
    static std::shared_ptr<LibraryService> service;
    return service;
}

// The schema's version is kept in user_version, so that later versions can
// add to it.
constexpr int schemaVersion = 1;

// Runs inside the transaction that database() has begun. IF NOT EXISTS lets it pass over tables
// that are already there, and the version is written last, after everything it vouches for.
void createSchema(Db::Database& db)
{
    db.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Series\" ("
                       "\"id\" TEXT NOT NULL PRIMARY KEY, \"title\" TEXT, \"shortTitle\" TEXT, "
                       "\"language\" TEXT, \"serialCount\" INTEGER NOT NULL DEFAULT 0, \"edition\" TEXT, "
                       "\"coverPath\" TEXT)"));
    db.execute(
        QStringLiteral("CREATE TABLE IF NOT EXISTS \"Document\" ("
                       "\"id\" TEXT NOT NULL PRIMARY KEY, \"seriesId\" TEXT NOT NULL, "
                       "\"serialNo\" INTEGER NOT NULL DEFAULT 0, \"format\" INTEGER NOT NULL, "
                       "\"filePath\" TEXT, \"downloaded\" INTEGER NOT NULL DEFAULT 0, "
                       "\"dataVersion\" INTEGER NOT NULL DEFAULT 0, \"modifiedDate\" TEXT, "
                       "\"pageCount\" INTEGER NOT NULL DEFAULT 0, \"info\" TEXT, \"importedAt\" INTEGER)"));
    // Serves the lookups that filter by series, which would otherwise scan the whole table.
    db.execute(
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"Document_SeriesId\" ON \"Document\" (\"seriesId\")"));
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion));
}

// The row readers below fetch columns by position: the order in these two SELECT lists and the
// numbers in seriesFromRow() and documentFromRow() must change together.
const QString seriesColumns = QStringLiteral("SELECT \"id\", \"title\", \"shortTitle\", \"language\", "
                                             "\"serialCount\", \"edition\", \"coverPath\" FROM \"Series\"");
const QString documentColumns =
    QStringLiteral("SELECT \"id\", \"seriesId\", \"serialNo\", \"format\", \"filePath\", \"downloaded\", "
                   "\"dataVersion\", \"modifiedDate\", \"pageCount\", \"info\" FROM \"Document\"");

std::shared_ptr<Series> seriesFromRow(const Db::Row& row)
{
    auto s = std::make_shared<Series>();
    s->id = row.value(0).toString();
    s->title = row.value(1).toString();
    s->shortTitle = row.value(2).toString();
    s->language = row.value(3).toString();
    s->serialCount = row.value(4).toInt();
    s->edition = row.value(5).toString();
    s->coverPath = row.value(6).toString();
    return s;
}

std::shared_ptr<Document> documentFromRow(const Db::Row& row)
{
    auto d = std::make_shared<Document>();
    d->id = row.value(0).toString();
    d->seriesId = row.value(1).toString();
    d->serialNo = row.value(2).toInt();
    d->format = row.value(3).toInt();
    d->filePath = row.value(4).toString();
    d->downloaded = row.value(5).toInt() != 0;
    d->dataVersion = row.value(6).toInt();
    // A NULL date reads as an empty string and so becomes an invalid QDate, the counterpart of
    // record() storing NULL for an invalid one.
    d->modifiedDate = QDate::fromString(row.value(7).toString(), Qt::ISODate);
    d->pageCount = row.value(8).toInt();
    d->info = row.value(9).toString();
    return d;
}

// A null QString binds NULL; the columns that must not be NULL get "".
QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}
} // namespace

// The caller gets a plain pointer without ownership. setInstance() may release the service behind
// it, so it should not be kept across a replacement.
LibraryService* LibraryService::getInstance()
{
    QMutexLocker lock(&g_mutex);
    if (!slot())
        slot() = std::make_shared<LibraryService>();
    return slot().get();
}

void LibraryService::setInstance(std::shared_ptr<LibraryService> service)
{
    QMutexLocker lock(&g_mutex);
    // Setting null is allowed: the next getInstance() then creates a fresh service.
    slot() = std::move(service);
}

LibraryService::LibraryService() = default;
LibraryService::~LibraryService() = default;

QString LibraryService::databasePath()
{
    // The name is appended without a separator, so the user data path has to end with one.
    return Settings::getUserDataPath() + QStringLiteral("library.db");
}

std::shared_ptr<Db::Database> LibraryService::database() const
{
    // Held until the tables exist, so that two threads asking at once do not both open and set up
    // the file.
    QMutexLocker lock(&g_dbMutex);
    if (!m_db) {
        auto db = Db::Database::open(databasePath(), Db::Database::ReadWrite | Db::Database::Create);
        TransactionManager tm(db->begin());
        const int version = db->select(QStringLiteral("PRAGMA user_version")).value(0).value(0).toInt();
        // A new file reports version 0, which is below 1, and gets the tables; a file at version 1
        // or higher is left as it is.
        if (version < schemaVersion)
            createSchema(*db);
        tm.commitIfOwner();
        // Stored only after the commit: if anything above throws, m_db stays null and the next
        // call starts over.
        m_db = db;
    }
    return m_db;
}

bool LibraryService::open()
{
    try {
        database();
        return true;
    } catch (const std::exception& e) {
        logImport(QStringLiteral("The library cannot be opened: %1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

void LibraryService::import(const QStringList& files)
{
    bool changed = false;
    for (const QString& file : files) {
        const ImportResult result = importPackage(file);
        // The import is called on a line of its own, not behind the ||, so one success does not
        // skip the files that follow.
        changed = changed || result.ok;
    }
    if (changed) {
        // The controller lives on the GUI thread; an import may not.
        QMetaObject::invokeMethod(ApplicationController::instance(),
                                  &ApplicationController::libraryDataUpdated, Qt::AutoConnection);
    }
}

ImportResult LibraryService::importPackage(const QString& file)
{
    // The callback receives the path to store for the volume and a place to put the reason for a
    // refusal.
    const ImportResult result =
        PackageImporter::import(file, [this](const BookPackage& package, const QString& path,
                                             QString* error) { return record(package, path, error); });
    if (result.ok) {
        // A volume that was open before is read again from its new file.
        Vesk::Document::IDocumentFactory::instance()->removeDocumentFromCache(
            result.documentId, Vesk::Document::DocumentFormat::Mbk);
        logImport(QStringLiteral("Imported %1 (%2)").arg(file, result.documentId));
    } else {
        logImport(QStringLiteral("Refused %1: %2").arg(file, result.message));
    }
    return result;
}

// The databasePath parameter is the path stored for the volume and hides the method of that name,
// which gives the catalogue's own path. The error text is set only when the ids differ; failures
// thrown by the database pass through to the caller.
bool LibraryService::record(const BookPackage& package, const QString& databasePath, QString* error)
{
    const PackageDescription& description = package.description();
    const auto info = Vesk::Document::Metadata::MetaDataParser::parseDocument(
        description.documentXml, QByteArray(), QMap<QString, unsigned int>());
    // Checked before the database is touched, so a package whose metadata and description disagree
    // leaves no rows behind.
    if (info->getId() != description.documentId) {
        *error = QStringLiteral("its metadata names another volume");
        return false;
    }
    const auto series = info->getSeriesInfo();
    // Without a cover the path stays empty and is bound as NULL below, which makes coalesce() keep
    // the stored one.
    const QString coverPath =
        package.hasCover() ? Settings::getBookCoverImage(description.seriesId, false) : QString();
    const QLocale::Language language = info->getLanguage();

    auto db = database();
    TransactionManager tm(db->begin());
    // One list serves both statements: six column values, then the id, which is last in the
    // UPDATE's WHERE and in the INSERT's columns. The language is cut to its code, so German,
    // named "de_DE", is stored as "de"; an unspecified language becomes NULL.
    const QVariantList seriesValues{info->getTitle(Vesk::Document::TitleType::Main),
                                    info->getTitle(Vesk::Document::TitleType::Short),
                                    language == QLocale::AnyLanguage
                                        ? QVariant()
                                        : QVariant(QLocale(language).name().section(QLatin1Char('_'), 0, 0)),
                                    series ? series->getSerialCount() : 0,
                                    info->getEdition(),
                                    coverPath.isEmpty() ? QVariant() : QVariant(coverPath),
                                    description.seriesId};
    // A cover stays when a later volume of the series comes without one.
    const int updated = db->execute(
        QStringLiteral("UPDATE \"Series\" SET \"title\" = ?, \"shortTitle\" = ?, \"language\" = ?, "
                       "\"serialCount\" = ?, \"edition\" = ?, \"coverPath\" = coalesce(?, \"coverPath\") "
                       "WHERE \"id\" = ?"),
        seriesValues);
    // SQLite counts matched rows even if their values stay the same, so 0 means that the series is
    // new. INSERT OR REPLACE would not do here: it deletes the old row, and the cover path with
    // it.
    if (updated == 0)
        db->execute(QStringLiteral("INSERT INTO \"Series\" (\"title\", \"shortTitle\", \"language\", "
                                   "\"serialCount\", \"edition\", \"coverPath\", \"id\") "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    seriesValues);
    // Replacing is right for a volume, as every column gets a new value: importing it again leaves
    // one row with the latest data. The fixed 1 marks it as downloaded, which
    // getDownloadedSeries() and the volume count rely on.
    db->execute(
        QStringLiteral("INSERT OR REPLACE INTO \"Document\" (\"id\", \"seriesId\", \"serialNo\", \"format\", "
                       "\"filePath\", \"downloaded\", \"dataVersion\", \"modifiedDate\", \"pageCount\", "
                       "\"info\", \"importedAt\") VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
        {description.documentId, description.seriesId, info->getSerialNo(),
         int(Vesk::Document::DocumentFormat::Mbk), databasePath, info->getDataVersion(),
         info->getModifiedDate().isValid() ? QVariant(info->getModifiedDate().toString(Qt::ISODate))
                                           : QVariant(),
         info->getPageCount(), text(description.documentXml), QDateTime::currentSecsSinceEpoch()});
    // Series and volume are written in the same transaction, so that a volume is not committed
    // without its series.
    tm.commitIfOwner();
    return true;
}

QStringList LibraryService::notIndexedDocuments() const
{
    return {};
}

void LibraryService::logImport(const QString& text)
{
    // The text goes in as an argument, not as the format, because a file name may contain a
    // percent sign.
    qInfo("%s", qPrintable(text));
    QFile log(Settings::getUserDataPath() + QStringLiteral("import.log"));
    // If the log file cannot be opened, the entry is left out there and the import goes on; the
    // message above has already been issued.
    if (log.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&log) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << text << '\n';
}

std::shared_ptr<Series> LibraryService::getSeries(const QString& seriesId) const
{
    auto db = database();
    const auto rows = db->select(seriesColumns + QStringLiteral(" WHERE \"id\" = ?"), {seriesId}, 1);
    // An unknown id gives a null pointer, which callers have to test for.
    return rows.isEmpty() ? nullptr : seriesFromRow(rows.first());
}

std::shared_ptr<Document> LibraryService::getDocument(const QString& documentId) const
{
    auto db = database();
    const auto rows = db->select(documentColumns + QStringLiteral(" WHERE \"id\" = ?"), {documentId}, 1);
    return rows.isEmpty() ? nullptr : documentFromRow(rows.first());
}

QVector<std::shared_ptr<Document>> LibraryService::getDocumentsBySeries(const QString& seriesId) const
{
    auto db = database();
    QVector<std::shared_ptr<Document>> result;
    // The id settles the order of volumes with equal serial numbers: (2, b), (1, c), (1, a) come
    // out as a, c, b.
    for (const Db::Row& row :
         db->select(documentColumns + QStringLiteral(" WHERE \"seriesId\" = ? ORDER BY \"serialNo\", \"id\""),
                    {seriesId}))
        result << documentFromRow(row);
    return result;
}

QStringList LibraryService::getDownloadedSeries() const
{
    auto db = database();
    QStringList result;
    // DISTINCT lists a series once, however many of its volumes are downloaded.
    for (const Db::Row& row : db->select(QStringLiteral("SELECT DISTINCT \"seriesId\" FROM \"Document\" "
                                                        "WHERE \"downloaded\" = 1 ORDER BY \"seriesId\"")))
        result << row.value(0).toString();
    return result;
}

bool LibraryService::isDocumentDownloaded(const QString& documentId) const
{
    const auto document = getDocument(documentId);
    // An unknown volume gives null and so counts as not downloaded.
    return document && document->downloaded;
}

int LibraryService::getNumberOfDownloadedVolumesBySeriesId(const QString& seriesId) const
{
    auto db = database();
    const auto rows = db->select(
        QStringLiteral("SELECT count(*) FROM \"Document\" WHERE \"seriesId\" = ? AND \"downloaded\" = 1"),
        {seriesId}, 1);
    // count(*) yields a row even when nothing matches, so an unknown series gives 0 through that
    // row.
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

Indexer* Indexer::libraryIndexerInstance()
{
    // Created on first use and not deleted, so it stays valid while other static objects are
    // destroyed at exit.
    static Indexer* indexer = new Indexer();
    return indexer;
}

Indexer* Indexer::searchIndexerInstance()
{
    // A separate object from the library's indexer, with the same lifetime.
    static Indexer* indexer = new Indexer();
    return indexer;
}

} // namespace Vesk::Library
