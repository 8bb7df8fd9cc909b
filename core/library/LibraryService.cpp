#include "core/library/LibraryService.h"

#include "core/library/Booklet.h"

#include "core/base/Guard.h"
#include "core/base/Progress.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/Metadata.h"
#include "core/document/PhraseIndex.h"
#include "core/i18n/Translation.h"
#include "core/library/BookPackage.h"
#include "core/library/DomainModel.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryModel.h"
#include "core/library/SeriesFields.h"
#include "core/library/StoreSync.h"
#include "core/settings/Settings.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/db/UserDatabase.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <algorithm>
#include <QMetaObject>
#include <QMutex>
#include <QRegularExpression>
#include <QTextStream>
#include <QThreadPool>

namespace Vesk::Library {

namespace {
QMutex g_mutex;
QMutex g_dbMutex;
std::shared_ptr<LibraryService>& slot()
{
    static std::shared_ptr<LibraryService> service;
    return service;
}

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

bool isSafeId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z_]+$"));
    return pattern.match(id).hasMatch();
}

// The series' field values as its newest volume's metadata gives them.
void writeSeriesValues(Db::Database& db, const QString& seriesId, const QString& documentXml)
{
    db.execute(QStringLiteral("DELETE FROM \"SeriesValue\" WHERE \"seriesId\" = ?"), {seriesId});
    const auto fields = seriesFieldsFromMetadata(documentXml);
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        for (int no = 0; no < it.value().size(); ++no)
            db.execute(QStringLiteral("INSERT INTO \"SeriesValue\" (\"seriesId\", \"field\", \"no\", "
                                      "\"value\") VALUES (?, ?, ?, ?)"),
                       {seriesId, it.key(), no, it.value().at(no)});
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
        writeSeriesValues(db, it.key(), it.value());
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

const QString seriesColumns =
    QStringLiteral("SELECT \"id\", \"title\", \"shortTitle\", \"language\", \"serialCount\", \"edition\", "
                   "\"coverPath\", \"favorite\", rowid FROM \"Series\"");
const QString documentColumns =
    QStringLiteral("SELECT \"id\", \"seriesId\", \"serialNo\", \"format\", \"filePath\", \"downloaded\", "
                   "\"dataVersion\", \"modifiedDate\", \"pageCount\", \"info\", \"title\", "
                   "(SELECT group_concat(f.\"format\") FROM \"DocumentFile\" f "
                   "WHERE f.\"documentId\" = \"Document\".\"id\") FROM \"Document\"");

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
    s->favorite = row.value(7).toInt() != 0;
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
    d->modifiedDate = QDate::fromString(row.value(7).toString(), Qt::ISODate);
    d->pageCount = row.value(8).toInt();
    d->info = row.value(9).toString();
    d->title = row.value(10).toString();
    for (const QString& format : row.value(11).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
        d->filesOnDisk.insert(format.toInt());
    return d;
}

// A null QString binds NULL; the columns that must not be NULL get "".
QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}
} // namespace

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
    slot() = std::move(service);
}

LibraryService::LibraryService() = default;
LibraryService::~LibraryService() = default;

QString LibraryService::databasePath()
{
    return Settings::getUserDataPath() + QStringLiteral("library.db");
}

std::shared_ptr<Db::Database> LibraryService::database() const
{
    std::shared_ptr<Db::Database> opened;
    {
        QMutexLocker lock(&g_dbMutex);
        if (m_db)
            return m_db;
        m_db = Db::UserDatabase::open(databasePath(), QStringLiteral("Your library"), [](Db::Database& db) {
            const int version = db.select(QStringLiteral("PRAGMA user_version")).value(0).value(0).toInt();
            if (version < schemaVersion)
                createSchema(db, version);
            return hasSchema(db);
        });
        opened = m_db;
    }
    // Before the library is first read, an import that a killed run left
    // half done is undone. Outside the lock: an import that runs meanwhile
    // records through this function, and undoes it itself.
    for (const QString& line : PackageImporter::recoverInterrupted())
        const_cast<LibraryService*>(this)->logImport(line);
    return opened;
}

QString LibraryService::pageMarksPath()
{
    return Settings::getUserDataPath() + QStringLiteral("pagemarks.db");
}

PageMarkStore& LibraryService::pageMarks() const
{
    QMutexLocker lock(&g_dbMutex);
    if (!m_pageMarks)
        m_pageMarks = std::make_unique<PageMarkStore>(pageMarksPath());
    return *m_pageMarks;
}

void LibraryService::addPageMark(const QString& documentId, int sectionNumber, const QString& sectionTitle,
                                 const QString& pageNumber, const QString& text)
{
    if (pageMarks().add(PageMark(documentId, sectionNumber, sectionTitle, pageNumber, text)))
        emit addedPageMark(documentId);
}

void LibraryService::removePageMark(const QString& documentId, int sectionNumber, const QString& pageNumber,
                                    bool notify, bool init)
{
    if (pageMarks().remove(documentId, sectionNumber, pageNumber) && notify)
        emit removedPageMark(documentId, init);
}

QVector<PageMark> LibraryService::getPageMarks(const QString& documentId) const
{
    return pageMarks().marks(documentId);
}

bool LibraryService::isPageMarked(const QString& documentId, int sectionNumber,
                                  const QString& pageNumber) const
{
    return pageMarks().contains(documentId, sectionNumber, pageNumber);
}

bool LibraryService::open(bool* inUse)
{
    if (inUse)
        *inUse = false;
    try {
        database();
        return true;
    } catch (const Db::DatabaseException& e) {
        if (inUse)
            *inUse = Db::UserDatabase::isInUse(e.code());
        logImport(QStringLiteral("The library cannot be opened: %1").arg(QString::fromUtf8(e.what())));
        return false;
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
        changed = changed || result.ok;
    }
    if (changed) {
        // The controller lives on the GUI thread; an import may not.
        QMetaObject::invokeMethod(ApplicationController::instance(),
                                  &ApplicationController::libraryDataUpdated, Qt::AutoConnection);
    }
}

namespace {
// Imports of downloads wait for each other, so two books never write the
// library at once.
QThreadPool& downloadImports()
{
    static QThreadPool pool;
    static const bool once = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(once);
    return pool;
}
} // namespace

void LibraryService::importCompletedDownloads()
{
    static QMutex mutex;
    static bool subscribed = false;
    QMutexLocker lock(&mutex);
    if (subscribed)
        return;
    subscribed = true;
    auto* controller = ApplicationController::instance();
    QObject::connect(controller, &ApplicationController::downloadCompleted, controller,
                     [](DownloadItemType type, const QString&, const QString& file) {
                         if (type != DownloadItemType::Book && type != DownloadItemType::SampleBook &&
                             type != DownloadItemType::PDFBook)
                             return;
                         LibraryService* library = getInstance();
                         downloadImports().start(
                             [library, file] { guarded("An import", [&] { library->import({file}); }); });
                     });
    // An import the end of the program would cut short could leave a book
    // half in place: the application object waits for it as it goes.
    qAddPostRoutine([] { waitForDownloadImports(); });
}

void LibraryService::importSyncedBooks()
{
    static QMutex mutex;
    static bool subscribed = false;
    QMutexLocker lock(&mutex);
    if (subscribed)
        return;
    subscribed = true;
    qRegisterMetaType<std::shared_ptr<QAbstractItemModel>>("std::shared_ptr<QAbstractItemModel>");
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
    auto* controller = ApplicationController::instance();
    // Books a sync hands over are recorded by their descriptions alone: new
    // series and volumes come in as not downloaded, volumes on disk stay.
    // The descriptions of series that come with them are kept the same way.
    QObject::connect(controller, &ApplicationController::importBookInfoModel, controller,
                     [](std::shared_ptr<QAbstractItemModel> model, const QMap<QString, QString>& descriptions) {
                         QStringList xmls;
                         std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
                             for (int row = 0; row < model->rowCount(parent); ++row) {
                                 const QModelIndex index = model->index(row, 0, parent);
                                 const QString xml = index.data(SyncInfoRole).toString();
                                 if (!xml.isEmpty())
                                     xmls << xml;
                                 collect(index);
                             }
                         };
                         if (model)
                             collect(QModelIndex());
                         if (!xmls.isEmpty())
                             getInstance()->importBookInfo(xmls);
                         getInstance()->importBookDescriptions(descriptions);
                         emit getInstance()->syncedBooksRecorded(model);
                     });
    // Series opened anywhere count as recently opened, once however many
    // pages there are.
    QObject::connect(controller, &ApplicationController::openSeries, controller,
                     [](const QStringList& ids) { getInstance()->addToRecent(ids); });
    QObject::connect(controller, &ApplicationController::importBookInfoXmls, controller,
                     [](const QStringList& xmls, const QMap<QString, QString>& descriptions,
                        const QMap<QString, QString>&, const QStringList&) {
                         if (!xmls.isEmpty())
                             getInstance()->importBookInfo(xmls);
                         getInstance()->importBookDescriptions(descriptions);
                     });
}

int LibraryService::importBookDescriptions(const QMap<QString, QString>& descriptions)
{
    QStringList xmls;
    for (auto it = descriptions.constBegin(); it != descriptions.constEnd(); ++it) {
        const auto info = Vesk::Document::Metadata::MetaDataParser::parseDocument(it.value(), QByteArray(), {});
        const auto series = info->getSeriesInfo();
        if (!series || series->getId() != it.key()) {
            logImport(QStringLiteral("Refused the description given for series \"%1\": it describes another")
                          .arg(it.key().left(64)));
            continue;
        }
        // Only series the library has no book of on disk are described
        // anew: what a downloaded book's package said stays.
        if (getNumberOfDownloadedVolumesBySeriesId(it.key()) > 0)
            continue;
        xmls << it.value();
    }
    return xmls.isEmpty() ? 0 : importBookInfo(xmls);
}

bool LibraryService::waitForDownloadImports(int msecs)
{
    return downloadImports().waitForDone(msecs);
}

void LibraryService::importInBackground(const QStringList& files, Progress* progress,
                                        std::function<void(const QVector<ImportResult>&)> done)
{
    Progress* watched = progress;
    downloadImports().start([files, watched, done] {
        QVector<ImportResult> results;
        LibraryService* library = getInstance();
        if (watched)
            watched->setRange(files.size(), files.size());
        for (int i = 0; i < files.size(); ++i) {
            if (watched) {
                watched->setLabelText(vesk::tr("Importing %1").arg(QFileInfo(files.at(i)).fileName()));
                watched->setValue(i, i);
            }
            ImportResult result;
            result.message = vesk::tr("The book could not be imported.");
            guarded("An import", [&] { result = library->importPackage(files.at(i)); });
            results << result;
        }
        if (watched) {
            watched->setValue(files.size(), files.size());
            watched->finish();
        }
        QMetaObject::invokeMethod(ApplicationController::instance(), [results, done] {
            for (const ImportResult& result : results) {
                if (result.ok) {
                    emit ApplicationController::instance()->libraryDataUpdated();
                    break;
                }
            }
            if (done)
                done(results);
        });
    });
}

namespace {

// The phrase-index store and its pages live on the controller's thread; an
// unreadable source says so there, in a box.
void onControllerThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(ApplicationController::instance(), std::move(work), Qt::AutoConnection);
}

} // namespace

void LibraryService::addPhraseIndices(const QString& documentId)
{
    const QString folder = Settings::getPhraseIndexSourcePath(documentId);
    if (!QDir(folder).exists())
        return;
    onControllerThread([documentId, folder] {
        LibraryService* library = getInstance();
        const auto store = Vesk::Document::PhraseIndex::IFactory::instance(0);
        const auto volume = library->getDocument(documentId);
        if (!store || !volume || volume->info.isEmpty())
            return;
        const auto info =
            Vesk::Document::Metadata::MetaDataParser::parseDocument(volume->info, QByteArray(), {});
        try {
            store->importBook(folder, *info);
        } catch (const std::exception& e) {
            library->logImport(QStringLiteral("The phrase indices of %1 were not imported: %2")
                                   .arg(documentId, QString::fromUtf8(e.what())));
        }
    });
}

void LibraryService::removePhraseIndices(const QStringList& seriesIds)
{
    onControllerThread([seriesIds] {
        const auto store = Vesk::Document::PhraseIndex::IFactory::instance(0);
        if (!store)
            return;
        try {
            store->removeBooks(seriesIds);
        } catch (const std::exception& e) {
            getInstance()->logImport(QStringLiteral("The phrase indices of removed books stay: %1")
                                         .arg(QString::fromUtf8(e.what())));
        }
    });
}

ImportResult LibraryService::importPackage(const QString& file)
{
    const ImportResult result =
        PackageImporter::import(file, [this](const BookPackage& package, const QString& path,
                                             QString* error) { return record(package, path, error); });
    for (const QString& line : result.recovered)
        logImport(line);
    if (result.ok) {
        // A volume that was open before is read again from its new file.
        for (const auto format : {Vesk::Document::DocumentFormat::Mbk, Vesk::Document::DocumentFormat::Pbk})
            Vesk::Document::IDocumentFactory::instance()->removeDocumentFromCache(result.documentId, format);
        logImport(QStringLiteral("Imported %1 (%2)").arg(file, result.documentId));
        addPhraseIndices(result.documentId);
    } else if (result.detail.isEmpty()) {
        logImport(QStringLiteral("Refused %1: %2").arg(file, result.message));
    } else {
        logImport(QStringLiteral("Refused %1: %2 (%3)").arg(file, result.message, result.detail));
    }
    return result;
}

namespace {

// Which file of a volume its "Document" row reports: the book database when
// there is one, since the book page opens a volume as text first and the
// full-text index reads it; otherwise the newest file. The row is left as
// it is for a volume without file records.
void reportPreferredFile(Db::Database& db, const QString& documentId)
{
    db.execute(QStringLiteral("UPDATE \"Document\" SET (\"format\", \"filePath\", \"importedAt\", "
                              "\"downloaded\") = (SELECT \"format\", \"filePath\", \"importedAt\", 1 "
                              "FROM \"DocumentFile\" WHERE \"documentId\" = ? "
                              "ORDER BY \"format\" = %1 DESC, \"importedAt\" DESC, \"format\" LIMIT 1) "
                              "WHERE \"id\" = ? AND EXISTS (SELECT 1 FROM \"DocumentFile\" "
                              "WHERE \"documentId\" = ?)")
                   .arg(int(Vesk::Document::DocumentFormat::Mbk)),
               {documentId, documentId, documentId});
}

// Records a volume and its series from the volume's metadata. A volume on
// disk is recorded with its file, in the format of that file; one known by
// its metadata alone keeps what an earlier record said about its file.
void recordVolume(Db::Database& db, const Vesk::Document::Metadata::IDocumentInfo& info, const QString& xml,
                  const QString& seriesId, const QString& coverPath, const QString& filePath,
                  Vesk::Document::DocumentFormat fileFormat = Vesk::Document::DocumentFormat::None)
{
    const auto series = info.getSeriesInfo();
    const QLocale::Language language = info.getLanguage();
    const QString title = info.getTitle(Vesk::Document::TitleType::Main);
    const QVariantList seriesValues{title,
                                    info.getTitle(Vesk::Document::TitleType::Short),
                                    language == QLocale::AnyLanguage
                                        ? QVariant()
                                        : QVariant(QLocale(language).name().section(QLatin1Char('_'), 0, 0)),
                                    series ? series->getSerialCount() : 0,
                                    info.getEdition(),
                                    coverPath.isEmpty() ? QVariant() : QVariant(coverPath),
                                    seriesId};
    // A cover and the favourite mark stay when a later volume comes.
    const int updated = db.execute(
        QStringLiteral("UPDATE \"Series\" SET \"title\" = ?, \"shortTitle\" = ?, \"language\" = ?, "
                       "\"serialCount\" = ?, \"edition\" = ?, \"coverPath\" = coalesce(?, \"coverPath\") "
                       "WHERE \"id\" = ?"),
        seriesValues);
    if (updated == 0)
        db.execute(QStringLiteral("INSERT INTO \"Series\" (\"title\", \"shortTitle\", \"language\", "
                                  "\"serialCount\", \"edition\", \"coverPath\", \"id\") "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   seriesValues);
    writeSeriesValues(db, seriesId, xml);

    const QVariant modified = info.getModifiedDate().isValid()
                                  ? QVariant(info.getModifiedDate().toString(Qt::ISODate))
                                  : QVariant();
    const int format = fileFormat != Vesk::Document::DocumentFormat::None ? int(fileFormat)
                       : info.getFormat() == Vesk::Document::DocumentFormat::None
                           ? int(Vesk::Document::DocumentFormat::Mbk)
                           : int(info.getFormat());
    if (!filePath.isEmpty()) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QString id = info.getId();
        const QVariant reportedBefore =
            db.select(QStringLiteral("SELECT \"format\" FROM \"Document\" WHERE \"id\" = ? AND "
                                     "\"downloaded\" = 1"),
                      {id}, 1)
                .value(0)
                .value(0);
        db.execute(
            QStringLiteral("INSERT OR REPLACE INTO \"Document\" (\"id\", \"seriesId\", \"serialNo\", "
                           "\"format\", \"filePath\", \"downloaded\", \"dataVersion\", \"modifiedDate\", "
                           "\"pageCount\", \"info\", \"importedAt\", \"title\") "
                           "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
            {id, seriesId, info.getSerialNo(), format, filePath, info.getDataVersion(), modified,
             info.getPageCount(), text(xml), now, title});
        db.execute(QStringLiteral("INSERT OR REPLACE INTO \"DocumentFile\" (\"documentId\", \"format\", "
                                  "\"filePath\", \"importedAt\") VALUES (?, ?, ?, ?)"),
                   {id, format, filePath, now});
        reportPreferredFile(db, id);
        // The index reads the reported file: when that changed format, the
        // volume is indexed again, even if both imports fell in one second.
        const QVariant reportedNow =
            db.select(QStringLiteral("SELECT \"format\" FROM \"Document\" WHERE \"id\" = ?"), {id}, 1)
                .value(0)
                .value(0);
        if (!reportedBefore.isNull() && reportedBefore.toInt() != reportedNow.toInt())
            db.execute(QStringLiteral("DELETE FROM \"IndexedDocument\" WHERE \"documentId\" = ?"), {id});
        return;
    }
    const QVariantList values{seriesId,    info.getSerialNo(),  format,    info.getDataVersion(),
                              modified,    info.getPageCount(), text(xml), title,
                              info.getId()};
    if (db.execute(QStringLiteral("UPDATE \"Document\" SET \"seriesId\" = ?, \"serialNo\" = ?, "
                                  "\"format\" = ?, \"dataVersion\" = ?, \"modifiedDate\" = ?, "
                                  "\"pageCount\" = ?, \"info\" = ?, \"title\" = ? WHERE \"id\" = ?"),
                   values) == 0)
        db.execute(QStringLiteral(
                       "INSERT INTO \"Document\" (\"seriesId\", \"serialNo\", \"format\", "
                       "\"dataVersion\", \"modifiedDate\", \"pageCount\", \"info\", \"title\", "
                       "\"id\", \"downloaded\", \"importedAt\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
                   values + QVariantList{QDateTime::currentSecsSinceEpoch()});
}

} // namespace

bool LibraryService::record(const BookPackage& package, const QString& bookPath, QString* error)
{
    const PackageDescription& description = package.description();
    const auto info = Vesk::Document::Metadata::MetaDataParser::parseDocument(
        description.documentXml, QByteArray(), QMap<QString, unsigned int>());
    if (info->getId() != description.documentId) {
        *error = QStringLiteral("its metadata names another volume");
        return false;
    }
    const QString coverPath =
        package.hasCover() ? Settings::getBookCoverImage(description.seriesId, false) : QString();
    auto db = database();
    TransactionManager tm(db->begin());
    recordVolume(*db, *info, description.documentXml, description.seriesId, coverPath, bookPath,
                 package.isPdfBook() ? Vesk::Document::DocumentFormat::Pbk
                                     : Vesk::Document::DocumentFormat::Mbk);
    tm.commitIfOwner();
    return true;
}

int LibraryService::importBookInfo(const QStringList& documentXmls)
{
    int recorded = 0;
    {
        auto db = database();
        TransactionManager tm(db->begin());
        for (const QString& xml : documentXmls) {
            const auto info = Vesk::Document::Metadata::MetaDataParser::parseDocument(xml, QByteArray(), {});
            const auto series = info->getSeriesInfo();
            const QString seriesId = series ? series->getId() : QString();
            if (!isSafeId(info->getId()) || !isSafeId(seriesId)) {
                logImport(
                    QStringLiteral("Refused a book description: its volume or series id (\"%1\", \"%2\") "
                                   "is missing or not made of letters, digits and \"_\"")
                        .arg(info->getId(), seriesId));
                continue;
            }
            // A volume on disk keeps what its own package said of it.
            if (!db->select(QStringLiteral("SELECT 1 FROM \"Document\" WHERE \"id\" = ? AND \"downloaded\" = 1"),
                            {info->getId()}, 1)
                     .isEmpty())
                continue;
            recordVolume(*db, *info, xml, seriesId, QString(), QString());
            ++recorded;
        }
        tm.commitIfOwner();
    }
    if (recorded > 0)
        QMetaObject::invokeMethod(ApplicationController::instance(),
                                  &ApplicationController::libraryDataUpdated, Qt::AutoConnection);
    return recorded;
}

namespace {
// Volumes the full-text index takes: book databases and PDF books on disk.
const QString indexableDocuments =
    QStringLiteral(
        "SELECT \"id\", \"importedAt\" FROM \"Document\" WHERE \"downloaded\" = 1 AND \"format\" IN (%1, %2)")
        .arg(int(Vesk::Document::DocumentFormat::Mbk))
        .arg(int(Vesk::Document::DocumentFormat::Pbk));
} // namespace

QStringList LibraryService::notIndexedDocuments() const
{
    auto db = database();
    const auto rows = db->select(
        QStringLiteral("SELECT d.\"id\" FROM (%1) d LEFT JOIN \"IndexedDocument\" i ON i.\"documentId\" = d.\"id\" "
                       "WHERE i.\"documentId\" IS NULL OR i.\"importedAt\" IS NOT d.\"importedAt\" "
                       "ORDER BY d.\"importedAt\", d.\"id\"")
            .arg(indexableDocuments));
    QStringList ids;
    for (const Db::Row& row : rows)
        ids << row.value(0).toString();
    return ids;
}

QStringList LibraryService::staleIndexedDocuments() const
{
    auto db = database();
    const auto rows = db->select(
        QStringLiteral("SELECT \"documentId\" FROM \"IndexedDocument\" WHERE \"documentId\" NOT IN "
                       "(SELECT \"id\" FROM (%1))")
            .arg(indexableDocuments));
    QStringList ids;
    for (const Db::Row& row : rows)
        ids << row.value(0).toString();
    return ids;
}

bool LibraryService::isDocumentIndexed(const QString& documentId) const
{
    auto db = database();
    return !db->select(QStringLiteral("SELECT 1 FROM (%1) d JOIN \"IndexedDocument\" i ON i.\"documentId\" = "
                                      "d.\"id\" AND i.\"importedAt\" IS d.\"importedAt\" "
                                      "WHERE d.\"id\" = ? AND i.\"failed\" = 0")
                           .arg(indexableDocuments),
                       {documentId}, 1)
                .isEmpty();
}

bool LibraryService::areAllBooksIndexed() const
{
    return notIndexedDocuments().isEmpty();
}

void LibraryService::setDocumentIndexed(const QString& documentId, bool failed)
{
    auto db = database();
    db->execute(QStringLiteral("INSERT OR REPLACE INTO \"IndexedDocument\" (\"documentId\", \"importedAt\", "
                               "\"failed\") SELECT ?, \"importedAt\", ? FROM \"Document\" WHERE \"id\" = ?"),
                {documentId, failed ? 1 : 0, documentId});
}

void LibraryService::setDocumentNotIndexed(const QString& documentId)
{
    auto db = database();
    if (documentId.isNull())
        db->execute(QStringLiteral("DELETE FROM \"IndexedDocument\""));
    else
        db->execute(QStringLiteral("DELETE FROM \"IndexedDocument\" WHERE \"documentId\" = ?"), {documentId});
}

bool LibraryService::hasIndexedDocuments() const
{
    auto db = database();
    return !db->select(QStringLiteral("SELECT 1 FROM \"IndexedDocument\" WHERE \"failed\" = 0"), {}, 1).isEmpty();
}

void LibraryService::logImport(const QString& text)
{
    qInfo("%s", qPrintable(text));
    QFile log(Settings::getUserDataPath() + QStringLiteral("import.log"));
    if (log.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&log) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << text << '\n';
}

std::shared_ptr<Series> LibraryService::getSeries(const QString& seriesId) const
{
    auto db = database();
    const auto rows = db->select(seriesColumns + QStringLiteral(" WHERE \"id\" = ?"), {seriesId}, 1);
    return rows.isEmpty() ? nullptr : seriesFromRow(rows.first());
}

std::shared_ptr<Document> LibraryService::getDocument(const QString& documentId) const
{
    auto db = database();
    const auto rows = db->select(documentColumns + QStringLiteral(" WHERE \"id\" = ?"), {documentId}, 1);
    return rows.isEmpty() ? nullptr : documentFromRow(rows.first());
}

QVector<std::shared_ptr<Series>> LibraryService::getSeries(OrderBy order) const
{
    auto db = database();
    QVector<std::shared_ptr<Series>> result;
    const QString orderBy = order == OrderBy::Title ? QStringLiteral(" ORDER BY \"title\", rowid")
                                                    : QStringLiteral(" ORDER BY rowid");
    for (const Db::Row& row : db->select(seriesColumns + orderBy))
        result << seriesFromRow(row);
    return result;
}

QVector<std::shared_ptr<Series>> LibraryService::seriesWithValue(int field, const QString& value,
                                                                  OrderBy order) const
{
    auto db = database();
    QVector<std::shared_ptr<Series>> result;
    const QString orderBy = order == OrderBy::Title ? QStringLiteral(" ORDER BY \"title\", rowid")
                                                    : QStringLiteral(" ORDER BY rowid");
    for (const Db::Row& row : db->select(seriesColumns +
                                             QStringLiteral(" WHERE \"id\" IN (SELECT \"seriesId\" FROM "
                                                            "\"SeriesValue\" WHERE \"field\" = ? AND \"value\" = ?)") +
                                             orderBy,
                                         {field, value}))
        result << seriesFromRow(row);
    return result;
}

QVector<std::shared_ptr<Series>> LibraryService::getSeriesByAuthor(const QString& author, OrderBy order) const
{
    return seriesWithValue(int(FieldName::Authors), author, order);
}

QVector<std::shared_ptr<Series>> LibraryService::getSeriesByLanguage(const QString& language) const
{
    return seriesWithValue(int(FieldName::Language), language, OrderBy::Recorded);
}

QVector<std::shared_ptr<Series>> LibraryService::getSeriesBySubject(const QString& subject) const
{
    return seriesWithValue(int(FieldName::Subject), subject, OrderBy::Recorded);
}

QStringList LibraryService::getLanguages(const QString& seriesId) const
{
    return getSeriesValues(seriesId, int(FieldName::Language));
}

std::shared_ptr<Booklet> LibraryService::getBooklet(const QString&) const
{
    return nullptr;
}

QVector<std::shared_ptr<Document>> LibraryService::getDocumentsBySeries(const QString& seriesId) const
{
    auto db = database();
    QVector<std::shared_ptr<Document>> result;
    for (const Db::Row& row :
         db->select(documentColumns + QStringLiteral(" WHERE \"seriesId\" = ? ORDER BY \"serialNo\", \"id\""),
                    {seriesId}))
        result << documentFromRow(row);
    return result;
}

QVector<std::shared_ptr<Document>> LibraryService::getDocuments() const
{
    auto db = database();
    QVector<std::shared_ptr<Document>> result;
    for (const Db::Row& row : db->select(documentColumns + QStringLiteral(" ORDER BY \"seriesId\", \"serialNo\"")))
        result << documentFromRow(row);
    return result;
}

std::shared_ptr<Document> LibraryService::getFirstDownloadedDocument(const QString& seriesId) const
{
    for (const auto& volume : getDocumentsBySeries(seriesId))
        if (volume->isDownloaded(Vesk::Document::DocumentFormat::Mbk) ||
            volume->isDownloaded(Vesk::Document::DocumentFormat::Pbk))
            return volume;
    return nullptr;
}

QString LibraryService::getDocumentIdBySeriesAndVolume(const QString& seriesId, int volume) const
{
    for (const auto& document : getDocumentsBySeries(seriesId))
        if (document->serialNo == volume && (document->isDownloaded(Vesk::Document::DocumentFormat::Mbk) ||
                                             document->isDownloaded(Vesk::Document::DocumentFormat::Pbk)))
            return document->id;
    return QString();
}

QString LibraryService::getSeriesTitleInProject(const QString& seriesId) const
{
    const auto series = getSeries(seriesId);
    return series ? series->title : QString();
}

QVector<LibraryService::Link> LibraryService::relationLinks(const QString& seriesId) const
{
    auto db = database();
    const auto rows = db->select(QStringLiteral("SELECT \"info\" FROM \"Document\" WHERE \"seriesId\" = ? "
                                                "ORDER BY \"importedAt\" DESC, \"serialNo\" DESC"),
                                 {seriesId}, 1);
    QVector<Link> links;
    if (rows.isEmpty())
        return links;
    const auto info =
        Vesk::Document::Metadata::MetaDataParser::parseDocument(rows.first().value(0).toString(), {}, {});
    for (const auto& link : info->getLinkInfos())
        if (!link->linkedLocalId.isEmpty())
            links << Link{link->guidGroup, link->linkName, link->linkType, link->linkedLocalId};
    return links;
}

bool LibraryService::hasDocumentRelation(const QString& seriesId) const
{
    return !relationLinks(seriesId).isEmpty();
}

QVector<std::shared_ptr<Booklet>> LibraryService::getBookletsOfDocument(const QString&) const
{
    return {};
}

QString LibraryService::getRelationSeriesId(const QString& seriesId, const QString& symbol) const
{
    for (const Link& link : relationLinks(seriesId))
        if (link.symbol == symbol)
            return link.seriesId;
    return QString();
}

QMultiMap<QString, RelationData> LibraryService::getDocumentRelationData(const QString& seriesId) const
{
    QMultiMap<QString, RelationData> relations;
    for (const Link& link : relationLinks(seriesId)) {
        const auto related = getSeries(link.seriesId);
        const QString title = related && !related->title.isEmpty() ? related->title : link.symbol;
        relations.insert(link.type, RelationData{link.groupId, link.symbol, link.seriesId, title});
    }
    return relations;
}

QMultiMap<QString, QString> LibraryService::getDocumentRelationTypeNames(const QString& seriesId) const
{
    QMultiMap<QString, QString> names;
    for (const Link& link : relationLinks(seriesId))
        if (!names.contains(link.groupId, link.type))
            names.insert(link.groupId, link.type);
    return names;
}

QStringList LibraryService::getDownloadedSeries() const
{
    auto db = database();
    QStringList result;
    for (const Db::Row& row : db->select(QStringLiteral("SELECT DISTINCT \"seriesId\" FROM \"Document\" "
                                                        "WHERE \"downloaded\" = 1 ORDER BY \"seriesId\"")))
        result << row.value(0).toString();
    return result;
}

bool LibraryService::isDocumentDownloaded(const QString& documentId) const
{
    const auto document = getDocument(documentId);
    return document && document->downloaded;
}

int LibraryService::getNumberOfDownloadedVolumesBySeriesId(const QString& seriesId) const
{
    auto db = database();
    const auto rows = db->select(
        QStringLiteral("SELECT count(*) FROM \"Document\" WHERE \"seriesId\" = ? AND \"downloaded\" = 1"),
        {seriesId}, 1);
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

int LibraryService::getNumberOfDownloadedVolumesBySeriesId(const QString& seriesId,
                                                           Vesk::Document::DocumentFormat format) const
{
    auto db = database();
    const auto rows = db->select(
        QStringLiteral(
            "SELECT count(*) FROM \"Document\" d WHERE d.\"seriesId\" = ? AND d.\"downloaded\" = 1 "
            "AND (d.\"format\" = ? OR EXISTS (SELECT 1 FROM \"DocumentFile\" f "
            "WHERE f.\"documentId\" = d.\"id\" AND f.\"format\" = ?))"),
        {seriesId, int(format), int(format)}, 1);
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

QString LibraryService::getSeriesCoverImage(const QString& key) const
{
    const QString defaultCover = Settings::getDefaultBookCoverImage();
    if (key == defaultCover)
        return key;
    const QString cover = Settings::getBookCoverImage(key, false);
    return !cover.isEmpty() && QFileInfo(cover).isFile() ? cover : defaultCover;
}

QVector<QUrl> LibraryService::getSeriesCoverImages(const QString& key) const
{
    QVector<QUrl> images{QUrl::fromLocalFile(getSeriesCoverImage(key))};
    const QString folder = Settings::getBookImagesFolder(key);
    if (folder.isEmpty())
        return images;
    QStringList filters;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        filters << QStringLiteral("*.") + QString::fromLatin1(format);
    QCollator collator;
    collator.setNumericMode(true);
    QStringList names = QDir(folder).entryList(filters, QDir::Files | QDir::Readable);
    std::sort(names.begin(), names.end(), collator);
    for (const QString& name : names)
        images << QUrl::fromLocalFile(QDir(folder).filePath(name));
    return images;
}

bool LibraryService::isFavorite(const QString& seriesId) const
{
    const auto series = getSeries(seriesId);
    return series && series->favorite;
}

bool LibraryService::setFavorite(const QString& seriesId, bool favorite)
{
    auto db = database();
    return db->execute(QStringLiteral("UPDATE \"Series\" SET \"favorite\" = ? WHERE \"id\" = ?"),
                       {favorite ? 1 : 0, seriesId}) > 0;
}

void LibraryService::addToRecent(const QStringList& seriesIds)
{
    auto db = database();
    TransactionManager tm(db->begin());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const QString& id : seriesIds)
        db->execute(QStringLiteral("INSERT OR REPLACE INTO \"Recent\" (\"seriesId\", \"openedAt\") "
                                   "VALUES (?, ?)"),
                    {id, now});
    tm.commitIfOwner();
}

QStringList LibraryService::getRecentSeries() const
{
    auto db = database();
    QStringList result;
    for (const Db::Row& row : db->select(QStringLiteral("SELECT \"seriesId\" FROM \"Recent\" "
                                                        "ORDER BY \"openedAt\" DESC, rowid DESC")))
        result << row.value(0).toString();
    return result;
}

std::shared_ptr<Domain> LibraryService::getDomainAll() const
{
    QStringList ids;
    for (const auto& series : getSeries(OrderBy::Recorded))
        ids << series->id;
    return std::make_shared<Domain>(AllDomainId, QStringLiteral("All Books"), DomainType::All, ids);
}

std::shared_ptr<Domain> LibraryService::getDomainFavorite() const
{
    auto db = database();
    QStringList ids;
    for (const Db::Row& row :
         db->select(QStringLiteral("SELECT \"id\" FROM \"Series\" WHERE \"favorite\" <> 0 ORDER BY rowid")))
        ids << row.value(0).toString();
    return std::make_shared<Domain>(FavoriteDomainId, QStringLiteral("Favorites"), DomainType::Favorite, ids);
}

QStringList LibraryService::getRelatedBookIds() const
{
    QStringList ids;
    QSet<QString> seen;
    for (const auto& series : getSeries(OrderBy::Recorded))
        for (const Link& link : relationLinks(series->id))
            if (link.seriesId != series->id && !seen.contains(link.seriesId) && getSeries(link.seriesId)) {
                seen.insert(link.seriesId);
                ids << link.seriesId;
            }
    return ids;
}

std::shared_ptr<Domain> LibraryService::getDomainRelated() const
{
    return std::make_shared<Domain>(RelatedDomainId, QStringLiteral("Related Books"), DomainType::Related,
                                    getRelatedBookIds());
}

std::shared_ptr<Domain> LibraryService::getDomainById(int id) const
{
    switch (id) {
    case AllDomainId:
        return getDomainAll();
    case FavoriteDomainId:
        return getDomainFavorite();
    case RelatedDomainId:
        return getDomainRelated();
    case UserDomainsNodeId:
        return std::make_shared<Domain>(UserDomainsNodeId, QStringLiteral("My Collections"), DomainType::Node,
                                        QStringList());
    default:
        break;
    }
    for (const auto& domain : getUserDomains())
        if (domain->getId() == id)
            return domain;
    return nullptr;
}

QVector<std::shared_ptr<Domain>> LibraryService::getUserDomains() const
{
    auto db = database();
    TransactionManager tm(db->begin());
    QMap<int, QStringList> ids;
    for (const Db::Row& row : db->select(QStringLiteral("SELECT \"domainId\", \"seriesId\" FROM \"DomainBook\" "
                                                        "ORDER BY rowid")))
        ids[row.value(0).toInt()] << row.value(1).toString();
    QVector<std::shared_ptr<Domain>> domains;
    for (const Db::Row& row : db->select(QStringLiteral("SELECT \"id\", \"title\" FROM \"Domain\" ORDER BY \"id\""))) {
        const int id = row.value(0).toInt();
        domains << std::make_shared<Domain>(id, row.value(1).toString(), DomainType::User, ids.value(id));
    }
    tm.commitIfOwner();
    return domains;
}

std::shared_ptr<Domain> LibraryService::getUserDomainByTitle(const QString& title) const
{
    for (const auto& domain : getUserDomains())
        if (domain->getTitle() == title)
            return domain;
    return nullptr;
}

namespace {
void insertDomainBooks(Db::Database& db, int domainId, const QStringList& seriesIds)
{
    for (const QString& id : seriesIds)
        db.execute(QStringLiteral("INSERT OR IGNORE INTO \"DomainBook\" (\"domainId\", \"seriesId\") VALUES (?, ?)"),
                   {domainId, id});
}

bool titleTaken(Db::Database& db, const QString& title, int exceptId)
{
    return !db.select(QStringLiteral("SELECT 1 FROM \"Domain\" WHERE \"title\" = ? AND \"id\" <> ?"),
                      {title, exceptId}, 1)
                .isEmpty();
}
} // namespace

std::shared_ptr<Domain> LibraryService::addUserDomain(const QString& title, const QStringList& seriesIds)
{
    const QString name = title.trimmed();
    if (name.isEmpty())
        return nullptr;
    int id = 0;
    {
        auto db = database();
        TransactionManager tm(db->begin());
        if (titleTaken(*db, name, -1))
            return nullptr;
        id = std::max(FirstUserDomainId - 1,
                      db->select(QStringLiteral("SELECT max(\"id\") FROM \"Domain\"")).value(0).value(0).toInt()) +
             1;
        db->execute(QStringLiteral("INSERT INTO \"Domain\" (\"id\", \"title\") VALUES (?, ?)"), {id, name});
        insertDomainBooks(*db, id, seriesIds);
        tm.commitIfOwner();
    }
    auto domain = getDomainById(id);
    if (auto* model = qobject_cast<DomainModel*>(m_domainModel.get()))
        model->appendUserDomain(*domain);
    return domain;
}

bool LibraryService::addBookToDomain(int domainId, const QStringList& seriesIds)
{
    auto db = database();
    TransactionManager tm(db->begin());
    if (db->select(QStringLiteral("SELECT 1 FROM \"Domain\" WHERE \"id\" = ?"), {domainId}, 1).isEmpty())
        return false;
    insertDomainBooks(*db, domainId, seriesIds);
    tm.commitIfOwner();
    return true;
}

bool LibraryService::renameDomain(int domainId, const QString& title)
{
    const QString name = title.trimmed();
    if (name.isEmpty())
        return false;
    auto db = database();
    TransactionManager tm(db->begin());
    if (titleTaken(*db, name, domainId))
        return false;
    const bool renamed =
        db->execute(QStringLiteral("UPDATE \"Domain\" SET \"title\" = ? WHERE \"id\" = ?"), {name, domainId}) > 0;
    tm.commitIfOwner();
    if (renamed)
        if (auto* model = qobject_cast<DomainModel*>(m_domainModel.get()))
            model->setTitle(domainId, name);
    return renamed;
}

bool LibraryService::deleteDomain(const QString& title)
{
    const auto domain = getUserDomainByTitle(title);
    if (!domain)
        return false;
    {
        auto db = database();
        TransactionManager tm(db->begin());
        db->execute(QStringLiteral("DELETE FROM \"DomainBook\" WHERE \"domainId\" = ?"), {domain->getId()});
        db->execute(QStringLiteral("DELETE FROM \"Domain\" WHERE \"id\" = ?"), {domain->getId()});
        tm.commitIfOwner();
    }
    if (auto* model = qobject_cast<DomainModel*>(m_domainModel.get())) {
        const QModelIndex index = model->indexOfDomain(domain->getId());
        if (index.isValid())
            model->removeRow(index.row(), index.parent());
    }
    return true;
}

bool LibraryService::deleteBookFromDomain(int domainId, const QString& seriesId)
{
    auto db = database();
    return db->execute(QStringLiteral("DELETE FROM \"DomainBook\" WHERE \"domainId\" = ? AND \"seriesId\" = ?"),
                       {domainId, seriesId}) > 0;
}

std::shared_ptr<QAbstractItemModel> LibraryService::getDomainModel()
{
    if (!m_domainModel)
        m_domainModel = std::make_shared<DomainModel>(this);
    return m_domainModel;
}

QModelIndex LibraryService::getDomainIndex(const std::shared_ptr<Domain>& domain)
{
    if (!domain)
        return {};
    auto model = getDomainModel();
    return static_cast<DomainModel*>(model.get())->indexOfDomain(domain->getId());
}

void LibraryService::reloadDomains()
{
    static_cast<DomainModel*>(getDomainModel().get())->reload();
}

QStringList LibraryService::volumeFiles(const QString& seriesId) const
{
    auto db = database();
    QStringList files;
    for (const Db::Row& row :
         db->select(QStringLiteral("SELECT f.\"filePath\" FROM \"DocumentFile\" f JOIN \"Document\" d "
                                   "ON d.\"id\" = f.\"documentId\" WHERE d.\"seriesId\" = ? "
                                   "UNION SELECT \"filePath\" FROM \"Document\" WHERE \"seriesId\" = ? "
                                   "AND coalesce(\"filePath\", '') <> ''"),
                    {seriesId, seriesId}))
        files << row.value(0).toString();
    return files;
}

bool LibraryService::deleteBooks(const QStringList& seriesIds, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The files go aside first and come back when anything fails, so that
    // records and files change together.
    QStringList files;
    for (const QString& id : seriesIds) {
        for (const QString& file : volumeFiles(id))
            if (QFileInfo::exists(file))
                files << file;
        const auto series = getSeries(id);
        if (series && !series->coverPath.isEmpty() && QFileInfo::exists(series->coverPath))
            files << series->coverPath;
    }
    files.removeDuplicates();
    QStringList moved;
    auto restore = [&moved] {
        for (const QString& file : moved)
            QFile::rename(file + QStringLiteral(".deleting"), file);
    };
    for (const QString& file : files) {
        const QString aside = file + QStringLiteral(".deleting");
        QFile::remove(aside);
        if (!QFile::rename(file, aside)) {
            restore();
            return fail(QStringLiteral("%1 cannot be removed").arg(file));
        }
        moved << file;
    }
    try {
        auto db = database();
        TransactionManager tm(db->begin());
        for (const QString& id : seriesIds) {
            for (const char* sql : {"DELETE FROM \"DocumentFile\" WHERE \"documentId\" IN "
                                    "(SELECT \"id\" FROM \"Document\" WHERE \"seriesId\" = ?)",
                                    "DELETE FROM \"Document\" WHERE \"seriesId\" = ?",
                                    "DELETE FROM \"SeriesValue\" WHERE \"seriesId\" = ?",
                                    "DELETE FROM \"Recent\" WHERE \"seriesId\" = ?",
                                    "DELETE FROM \"DomainBook\" WHERE \"seriesId\" = ?",
                                    "DELETE FROM \"Series\" WHERE \"id\" = ?"})
                db->execute(QString::fromLatin1(sql), {id});
        }
        tm.commitIfOwner();
    } catch (const std::exception& e) {
        restore();
        return fail(QString::fromUtf8(e.what()));
    }
    for (const QString& file : moved)
        if (!QFile::remove(file + QStringLiteral(".deleting")))
            logImport(QStringLiteral("A removed book left %1 behind").arg(file + QStringLiteral(".deleting")));
    removePhraseIndices(seriesIds);
    QMetaObject::invokeMethod(ApplicationController::instance(), &ApplicationController::libraryDataUpdated,
                              Qt::AutoConnection);
    return true;
}

QVector<SeriesCreator> LibraryService::getSeriesCreators(const QString& seriesId) const
{
    for (const auto& volume : getDocumentsBySeries(seriesId))
        if (volume && !volume->info.isEmpty())
            return seriesCreatorsFromMetadata(volume->info);
    return {};
}

QStringList LibraryService::getSeriesValues(const QString& seriesId, int field) const
{
    auto db = database();
    TransactionManager tm(db->begin());
    QStringList values;
    for (const Db::Row& row : db->select(QStringLiteral("SELECT \"value\" FROM \"SeriesValue\" "
                                                        "WHERE \"seriesId\" = ? AND \"field\" = ? ORDER BY \"no\""),
                                         {seriesId, field}))
        values << row.value(0).toString();
    tm.commitIfOwner();
    return values;
}

QVector<LibraryService::SeriesRecord> LibraryService::readLibrary() const
{
    auto db = database();
    TransactionManager tm(db->begin());
    QVector<SeriesRecord> records;
    QHash<QString, int> byId;
    for (const Db::Row& row : db->select(seriesColumns + QStringLiteral(" ORDER BY rowid"))) {
        SeriesRecord r;
        r.series = seriesFromRow(row);
        r.order = row.value(8).toInt();
        byId.insert(r.series->id, records.size());
        records << r;
    }
    for (const Db::Row& row : db->select(
             QStringLiteral("SELECT d.\"seriesId\", sum(d.\"downloaded\"), max(d.\"format\" = %1 OR "
                            "EXISTS (SELECT 1 FROM \"DocumentFile\" f WHERE f.\"documentId\" = d.\"id\" "
                            "AND f.\"format\" = %1)) FROM \"Document\" d GROUP BY d.\"seriesId\"")
                 .arg(int(Vesk::Document::DocumentFormat::Pbk)))) {
        const int i = byId.value(row.value(0).toString(), -1);
        if (i >= 0) {
            records[i].downloadedVolumes = row.value(1).toInt();
            records[i].pdf = row.value(2).toInt() != 0;
        }
    }
    for (const Db::Row& row : db->select(QStringLiteral("SELECT \"seriesId\", \"field\", \"value\" "
                                                        "FROM \"SeriesValue\" "
                                                        "ORDER BY \"seriesId\", \"field\", \"no\""))) {
        const int i = byId.value(row.value(0).toString(), -1);
        if (i >= 0)
            records[i].values[row.value(1).toInt()] << row.value(2).toString();
    }
    tm.commitIfOwner();
    return records;
}

std::shared_ptr<QAbstractItemModel> LibraryService::getLibraryModel()
{
    if (!m_libraryModel) {
        auto model = std::make_shared<LibraryModel>(this);
        // After the data changed the model reads it again, then the views
        // hear that the service has new data.
        QObject::connect(ApplicationController::instance(), &ApplicationController::libraryDataUpdated,
                         model.get(), [m = model.get()] {
                             m->reload();
                             emit ApplicationController::instance()->libraryServiceUpdated();
                         });
        m_libraryModel = model;
    }
    return m_libraryModel;
}

} // namespace Vesk::Library
