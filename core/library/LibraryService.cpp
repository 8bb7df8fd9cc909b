/*
 * Gives the program one entry to the library: queries and changes go to short-lived stores built
 * over one shared database, opened on first use. A package passes through importPackage, which has
 * record write the volume, then drops its cached documents and hands its phrase indices to the
 * controller's thread. Imports, recorded descriptions and deletions are announced by the
 * controller's libraryDataUpdated; the library model reloads on it and then emits
 * libraryServiceUpdated. Work may come from several threads, so the instance, the opening of the
 * databases and the set of awaited phrase indices each have a mutex.
 */
#include "core/library/LibraryService.h"

#include "core/library/Booklet.h"

#include "core/base/Guard.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/Metadata.h"
#include "core/document/PhraseIndex.h"
#include "core/library/BookPackage.h"
#include "core/library/CollectionStore.h"
#include "core/library/DomainModel.h"
#include "core/library/FieldName.h"
#include "core/library/ImportQueue.h"
#include "core/library/IndexStateStore.h"
#include "core/library/LibraryModel.h"
#include "core/library/LibrarySchema.h"
#include "core/library/PhraseIndexImports.h"
#include "core/library/SeriesFields.h"
#include "core/library/SeriesStore.h"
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
#include <QMetaObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QUrl>

#include <algorithm>

namespace Vesk::Library {

namespace {
// Guards the instance slot alone, so that getInstance does not wait while a database is being
// opened.
QMutex g_mutex;
// Guards the making of m_db and m_pageMarks on first use. It is not recursive: nothing that runs
// under it may call database() or pageMarks() again.
QMutex g_dbMutex;
// A static inside a function is made at its first use, so it does not depend on the order in which
// globals are set up.
std::shared_ptr<LibraryService>& slot()
{
    static std::shared_ptr<LibraryService> service;
    return service;
}
} // namespace

// The pointer is not shared ownership: it holds good as long as the slot keeps this service, that
// is, until setInstance puts another in.
LibraryService* LibraryService::getInstance()
{
    QMutexLocker lock(&g_mutex);
    if (!slot())
        slot() = std::make_shared<LibraryService>();
    return slot().get();
}

// A null service empties the slot, and the next getInstance makes a new one. The service replaced
// here may be destroyed while the lock is held, so its destructor must not call getInstance.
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

// Opens the database at the first call and hands out the same one afterwards. Just the call that
// opened it goes on to the recovery below; the others return from inside the lock.
std::shared_ptr<Db::Database> LibraryService::database() const
{
    std::shared_ptr<Db::Database> opened;
    {
        QMutexLocker lock(&g_dbMutex);
        if (m_db)
            return m_db;
        // When opening throws, m_db stays empty, so the next call tries again.
        m_db = Db::UserDatabase::open(databasePath(), QStringLiteral("Your library"), &prepareLibrarySchema);
        opened = m_db;
    }
    // Before the library is first read, an import that a killed run left
    // half done is undone. Outside the lock: an import that runs meanwhile
    // records through this function, and undoes it itself.
    for (const QString& line : PackageImporter::recoverInterrupted())
        const_cast<LibraryService*>(this)->logImport(line);
    // The local copy is returned because m_db may be read under the lock alone.
    return opened;
}

QString LibraryService::pageMarksPath()
{
    return Settings::getUserDataPath() + QStringLiteral("pagemarks.db");
}

// The lock covers the making of the store, not the calls made on the reference that is returned.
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
    // Listeners are told only when the store reports that it added the mark.
    if (pageMarks().add(PageMark(documentId, sectionNumber, sectionTitle, pageNumber, text)))
        emit addedPageMark(documentId);
}

void LibraryService::removePageMark(const QString& documentId, int sectionNumber, const QString& pageNumber,
                                    bool notify, bool init)
{
    // The removal stands first in the condition so that it happens even when notify is false; the
    // other way round, a silent removal would remove nothing.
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

// Opens the library for the sake of the attempt and turns exceptions into a result. inUse may be
// null; otherwise it is cleared first, so that it is true only after a failure whose code means
// the file is in use.
bool LibraryService::open(bool* inUse)
{
    if (inUse)
        *inUse = false;
    try {
        database();
        // A database exception carries the code that tells a file in use from other failures. The
        // general handler below has no such code and leaves inUse false.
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
        // The import has run before this test, so an earlier success does not keep later files
        // from being imported, and a later refusal does not undo the flag.
        changed = changed || result.ok;
    }
    // One announcement serves the whole list: with three files of which one is accepted, the model
    // is told once, and with none accepted not at all.
    if (changed) {
        // The controller lives on the GUI thread; an import may not.
        QMetaObject::invokeMethod(ApplicationController::instance(),
                                  &ApplicationController::libraryDataUpdated, Qt::AutoConnection);
    }
}

// May be called repeatedly and from any thread: the lock and the flag make sure that the signal is
// connected once per process. A second connection would import each finished download twice.
void LibraryService::importCompletedDownloads()
{
    static QMutex mutex;
    static bool subscribed = false;
    QMutexLocker lock(&mutex);
    if (subscribed)
        return;
    subscribed = true;
    auto* controller = ApplicationController::instance();
    // With the controller as context, the handler runs on the controller's thread even when the
    // signal comes from another one.
    QObject::connect(controller, &ApplicationController::downloadCompleted, controller,
                     [](DownloadItemType type, const QString&, const QString& file) {
                         // Downloads of other types are not books and are left alone.
                         if (type != DownloadItemType::Book && type != DownloadItemType::SampleBook &&
                             type != DownloadItemType::PDFBook)
                             return;
                         // The service is looked up when the download ends, not when the
                         // connection is made. The queued task keeps the plain pointer, so that
                         // service has to stay until the task has run.
                         LibraryService* library = getInstance();
                         ImportQueue::shared().add(
                             [library, file] { guarded("An import", [&] { library->import({file}); }); });
                     });
    // An import the end of the program would cut short could leave a book
    // half in place: the application object waits for it as it goes.
    qAddPostRoutine([] { waitForDownloadImports(); });
}

// Connects the controller's sync and opening signals to the library, once per process like
// importCompletedDownloads.
void LibraryService::importSyncedBooks()
{
    static QMutex mutex;
    static bool subscribed = false;
    QMutexLocker lock(&mutex);
    if (subscribed)
        return;
    subscribed = true;
    // A signal that crosses threads is queued with copies of its arguments, and Qt can copy them
    // only when their types are registered.
    qRegisterMetaType<std::shared_ptr<QAbstractItemModel>>("std::shared_ptr<QAbstractItemModel>");
    qRegisterMetaType<QMap<QString, QString>>("QMap<QString,QString>");
    auto* controller = ApplicationController::instance();
    // Books a sync hands over are recorded by their descriptions alone: new
    // series and volumes come in as not downloaded, volumes on disk stay.
    // The descriptions of series that come with them are kept the same way.
    QObject::connect(controller, &ApplicationController::importBookInfoModel, controller,
                     [](std::shared_ptr<QAbstractItemModel> model, const QMap<QString, QString>& descriptions) {
                         QStringList xmls;
                         // Walks the tree depth first. It is a std::function rather than auto
                         // because the lambda has to call itself by name.
                         std::function<void(const QModelIndex&)> collect = [&](const QModelIndex& parent) {
                             for (int row = 0; row < model->rowCount(parent); ++row) {
                                 const QModelIndex index = model->index(row, 0, parent);
                                 // The description sits in column 0. A row without one is still
                                 // searched for children, so grouping rows do not hide the books
                                 // below them.
                                 const QString xml = index.data(SyncInfoRole).toString();
                                 if (!xml.isEmpty())
                                     xmls << xml;
                                 collect(index);
                             }
                         };
                         // Without a model there are no books to collect, but the series'
                         // descriptions are still recorded and the signal below is still sent,
                         // with the null model.
                         if (model)
                             collect(QModelIndex());
                         if (!xmls.isEmpty())
                             getInstance()->importBookInfo(xmls);
                         getInstance()->importBookDescriptions(descriptions);
                         // Sent after both recordings, so that whoever answers it finds the new
                         // records in the library.
                         emit getInstance()->syncedBooksRecorded(model);
                     });
    // Series opened anywhere count as recently opened, once however many
    // pages there are.
    QObject::connect(controller, &ApplicationController::openSeries, controller,
                     [](const QStringList& ids) { getInstance()->addToRecent(ids); });
    // The same recording for descriptions that come as plain lists. The last two arguments are not
    // used, and with no model at hand syncedBooksRecorded is not sent.
    QObject::connect(controller, &ApplicationController::importBookInfoXmls, controller,
                     [](const QStringList& xmls, const QMap<QString, QString>& descriptions,
                        const QMap<QString, QString>&, const QStringList&) {
                         if (!xmls.isEmpty())
                             getInstance()->importBookInfo(xmls);
                         getInstance()->importBookDescriptions(descriptions);
                     });
}

// What the store reports while recording goes to the import log; the number it returns decides in
// announced whether the change is made known.
int LibraryService::importBookDescriptions(const QMap<QString, QString>& descriptions)
{
    return announced(
        SeriesStore(database()).recordSeriesDescriptions(descriptions, [this](const QString& line) {
            logImport(line);
        }));
}

int LibraryService::importBookInfo(const QStringList& documentXmls)
{
    return announced(SeriesStore(database()).recordDescriptions(documentXmls, [this](const QString& line) {
        logImport(line);
    }));
}

// Passes the number through, so that a caller can return it directly. Zero means that nothing was
// recorded, and then the models are spared a reload. From the controller's own thread the signal
// goes out at once, from another one it is queued.
int LibraryService::announced(int recorded)
{
    if (recorded > 0)
        QMetaObject::invokeMethod(ApplicationController::instance(),
                                  &ApplicationController::libraryDataUpdated, Qt::AutoConnection);
    return recorded;
}

bool LibraryService::waitForDownloadImports(int msecs)
{
    return ImportQueue::shared().waitForDone(msecs);
}

// Each file is imported by the instance current when its turn comes, not by the one this was
// called on. done may be empty.
void LibraryService::importInBackground(const QStringList& files, Progress* progress,
                                        std::function<void(const QVector<ImportResult>&)> done)
{
    ImportQueue::shared().addFiles(
        files, [](const QString& file) { return getInstance()->importPackage(file); }, progress,
        ApplicationController::instance(),
        [done](const QVector<ImportResult>& results) {
            // The first success is enough: five files with two accepted give one announcement. It
            // goes out before done is called.
            for (const ImportResult& result : results) {
                if (result.ok) {
                    emit ApplicationController::instance()->libraryDataUpdated();
                    break;
                }
            }
            if (done)
                done(results);
        });
}

namespace {

// The phrase-index store and its pages live on the controller's thread; an
// unreadable source says so there, in a box.
void onControllerThread(std::function<void()> work)
{
    // On the controller's thread the work runs before this returns; from any other thread it is
    // queued and the caller goes on without waiting, so the work must own what it uses.
    QMetaObject::invokeMethod(ApplicationController::instance(), std::move(work), Qt::AutoConnection);
}

// The documents kept of a volume whose file goes or is replaced are closed
// while nothing else holds them, so that none stays open on the old file,
// and dropped: the next request reads the file the library has then.
void releaseVolumeDocuments(const QString& documentId)
{
    // Both formats are gone through, as a volume can be on disk in both at once. Each has its own
    // try, so trouble with one does not keep the other from being dropped.
    const auto& factory = Vesk::Document::IDocumentFactory::instance();
    for (const auto format : {Vesk::Document::DocumentFormat::Mbk, Vesk::Document::DocumentFormat::Pbk}) {
        try {
            // Asked first, so that a document is not made merely to be closed again.
            if (Vesk::Document::IDocumentFactory::isCached(documentId, format))
                if (const auto document = factory->createReusableDocument(documentId, format))
                    document->close();
        } catch (const std::exception&) {
            // A document that cannot say what it is stays open; it is dropped all the same.
        }
        factory->removeDocumentFromCache(documentId, format);
    }
}

// A removed volume's research databases only place the user's notes in the
// book; the notes keep their places themselves, and a volume imported again
// gets its databases made anew from them. They go with the volume, and its
// folder with them once nothing else is left there.
void removeResearchFolder(const QString& documentId)
{
    // An empty path has to stop here, since QDir takes it for the current directory.
    const QString folder = Vesk::Settings::getResearchFolder(documentId);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Matches names such as "v2_5.db", "v-3_12-4.db" and "v2_5.db-wal", but not "notes.db". The
    // endings after ".db" are those of the files SQLite keeps beside a database.
    static const QRegularExpression database(QStringLiteral("^v-?[0-9]+_[0-9-]*\\.db(-journal|-wal|-shm)?$"));
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (database.match(name).hasMatch())
            dir.remove(name);
    // rmdir refuses a folder that is not empty, which is what keeps the folder when other files
    // are left in it.
    dir.rmdir(folder);
}

} // namespace

namespace {

// Guards the set below, which importing threads add to and the controller's thread takes from.
QMutex g_phraseIndicesMutex;
// Volumes whose phrase indices an import handed to the controller's thread
// and that the store has not taken in since.
QSet<QString>& phraseIndicesDue()
{
    static QSet<QString> due;
    return due;
}

// Controller thread only.
bool g_phraseIndexImportsHeld = false;
// Work put off while imports are held, in the order it arrived. It is used without a lock and so
// belongs to the controller's thread, like the flag.
QVector<std::function<void()>>& heldPhraseIndexWork()
{
    static QVector<std::function<void()>> work;
    return work;
}

// Runs on the controller's thread, now or, while held, on release.
void onPhraseIndexStore(std::function<void()> work)
{
    // The flag is read inside the posted work, on the controller's thread. A hold that begins
    // between the posting and the delivery therefore still counts.
    onControllerThread([work = std::move(work)] {
        if (g_phraseIndexImportsHeld)
            heldPhraseIndexWork().append(work);
        else
            work();
    });
}

} // namespace

// Holds are not counted: after two of them, a single release lets the work go.
void holdPhraseIndexImports()
{
    g_phraseIndexImportsHeld = true;
}

void releasePhraseIndexImports()
{
    if (!g_phraseIndexImportsHeld)
        return;
    // The flag goes down and the list is emptied before any step runs. A step that brings new work
    // then has it run at once instead of adding it to the list being walked.
    g_phraseIndexImportsHeld = false;
    const QVector<std::function<void()>> work = std::exchange(heldPhraseIndexWork(), {});
    for (const auto& step : work)
        step();
}

// Called for a volume whose indices have been taken in by another way. Work still waiting for it
// finds the id gone and does nothing.
void LibraryService::phraseIndicesTaken(const QString& documentId)
{
    QMutexLocker lock(&g_phraseIndicesMutex);
    phraseIndicesDue().remove(documentId);
}

// Runs on the importing thread up to the posting; the store itself is touched in the posted work
// alone. A volume without a folder of phrase indices needs nothing.
void LibraryService::addPhraseIndices(const QString& documentId)
{
    const QString folder = Settings::getPhraseIndexSourcePath(documentId);
    if (!QDir(folder).exists())
        return;
    {
        // The volume is entered before the work is posted. On the controller's thread the work
        // runs at once and would otherwise find no entry and return.
        QMutexLocker lock(&g_phraseIndicesMutex);
        phraseIndicesDue().insert(documentId);
    }
    onPhraseIndexStore([documentId, folder] {
        {
            // The folder is the installation's: taken in once since the
            // import, it has nothing new (the first start's store, made
            // while the window is built, reads the sample book this way).
            QMutexLocker lock(&g_phraseIndicesMutex);
            // remove tells whether the id was still there. After two quick imports of one volume
            // the first work takes the id and imports, and the second returns. The lock ends with
            // this block, as phraseIndicesTaken needs the same mutex.
            if (!phraseIndicesDue().remove(documentId))
                return;
        }
        LibraryService* library = getInstance();
        const auto store = Vesk::Document::PhraseIndex::IFactory::instance(0);
        // Read from the library only now, so a volume deleted while the work waited is not found
        // and is passed over.
        const auto volume = library->getDocument(documentId);
        if (!store || !volume || volume->info.isEmpty())
            return;
        const auto info =
            Vesk::Document::Metadata::MetaDataParser::parseDocument(volume->info, QByteArray(), {});
        // A failure is logged and goes no further: the book itself is already in the library and
        // stays there.
        try {
            store->importBook(folder, *info);
        } catch (const std::exception& e) {
            library->logImport(QStringLiteral("The phrase indices of %1 were not imported: %2")
                                   .arg(documentId, QString::fromUtf8(e.what())));
        }
    });
}

// Takes the same way as the additions, so while imports are held a removal waits in the list
// behind the work that came before it. A failure leaves the old indices in place and is logged.
void LibraryService::removePhraseIndices(const QStringList& seriesIds)
{
    onPhraseIndexStore([seriesIds] {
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

// Common to all ways of importing a package. PackageImporter deals with the files and calls record
// for the database part; the result says whether the package was taken in, and every outcome is
// logged.
ImportResult LibraryService::importPackage(const QString& file)
{
    const ImportResult result =
        PackageImporter::import(file, [this](const BookPackage& package, const QString& path,
                                             QString* error) { return record(package, path, error); });
    // Logged whatever became of this package, since these lines tell of earlier interrupted
    // imports.
    for (const QString& line : result.recovered)
        logImport(line);
    if (result.ok) {
        // A volume that was open before is read again from its new file.
        releaseVolumeDocuments(result.documentId);
        logImport(QStringLiteral("Imported %1 (%2)").arg(file, result.documentId));
        addPhraseIndices(result.documentId);
    } else if (result.detail.isEmpty()) {
        logImport(QStringLiteral("Refused %1: %2").arg(file, result.message));
    } else {
        logImport(QStringLiteral("Refused %1: %2 (%3)").arg(file, result.message, result.detail));
    }
    return result;
}

// Writes the volume of a package into the database. A refusal is returned as false with the reason
// in error, which must not be null; database errors leave as exceptions.
bool LibraryService::record(const BookPackage& package, const QString& bookPath, QString* error)
{
    const PackageDescription& description = package.description();
    const auto info = Vesk::Document::Metadata::MetaDataParser::parseDocument(
        description.documentXml, QByteArray(), QMap<QString, unsigned int>());
    // The package and the metadata inside it must name the same volume, or the record would be
    // written under another id than the one the importer goes by.
    if (info->getId() != description.documentId) {
        *error = QStringLiteral("its metadata names another volume");
        return false;
    }
    // An empty path tells the store that the package brought no cover.
    const QString coverPath =
        package.hasCover() ? Settings::getBookCoverImage(description.seriesId, false) : QString();
    auto db = database();
    // The commit is the last step, so when recordVolume throws it is not reached.
    TransactionManager tm(db->begin());
    SeriesStore(db).recordVolume(*info, description.documentXml, description.seriesId, coverPath, bookPath,
                                 package.isPdfBook() ? Vesk::Document::DocumentFormat::Pbk
                                                     : Vesk::Document::DocumentFormat::Mbk);
    tm.commitIfOwner();
    return true;
}

QStringList LibraryService::notIndexedDocuments() const
{
    // Like the calls that follow, this keeps nothing here: the state of the index is read from the
    // database each time.
    return IndexStateStore(database()).notIndexed();
}

QStringList LibraryService::staleIndexedDocuments() const
{
    return IndexStateStore(database()).stale();
}

bool LibraryService::isDocumentIndexed(const QString& documentId) const
{
    return IndexStateStore(database()).isIndexed(documentId);
}

bool LibraryService::areAllBooksIndexed() const
{
    // True as well when the library has no volume to index.
    return notIndexedDocuments().isEmpty();
}

void LibraryService::setDocumentIndexed(const QString& documentId, bool failed)
{
    IndexStateStore(database()).setIndexed(documentId, failed);
}

void LibraryService::setDocumentMissingModule(const QString& documentId)
{
    IndexStateStore(database()).setModuleMissing(documentId);
}

void LibraryService::retryDocumentsMissingModules()
{
    IndexStateStore(database()).retryModuleMissing();
}

void LibraryService::setDocumentNotIndexed(const QString& documentId)
{
    IndexStateStore(database()).setNotIndexed(documentId);
}

bool LibraryService::hasIndexedDocuments() const
{
    return IndexStateStore(database()).hasIndexed();
}

void LibraryService::logImport(const QString& text)
{
    // The text is passed as an argument, because a percent sign in a file name would be taken for
    // a placeholder in the format itself.
    qInfo("%s", qPrintable(text));
    QFile log(Settings::getUserDataPath() + QStringLiteral("import.log"));
    // Opened for each line and closed again on return. When the file cannot be opened the line is
    // missing there, but it has already gone to the program's log output.
    if (log.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&log) << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << text << '\n';
}

std::shared_ptr<Series> LibraryService::getSeries(const QString& seriesId) const
{
    return SeriesStore(database()).series(seriesId);
}

QVector<std::shared_ptr<Series>> LibraryService::getSeries(OrderBy order) const
{
    return SeriesStore(database()).series(order);
}

std::shared_ptr<Document> LibraryService::getDocument(const QString& documentId) const
{
    return SeriesStore(database()).volume(documentId);
}

QVector<std::shared_ptr<Series>> LibraryService::getSeriesByAuthor(const QString& author, OrderBy order) const
{
    // The field goes to the store as its number, the same number the library model uses for the
    // column.
    return SeriesStore(database()).seriesWithValue(int(FieldName::Authors), author, order);
}

QVector<std::shared_ptr<Series>> LibraryService::getSeriesByLanguage(const QString& language) const
{
    return SeriesStore(database()).seriesWithValue(int(FieldName::Language), language, OrderBy::Recorded);
}

QVector<std::shared_ptr<Series>> LibraryService::getSeriesBySubject(const QString& subject) const
{
    return SeriesStore(database()).seriesWithValue(int(FieldName::Subject), subject, OrderBy::Recorded);
}

QStringList LibraryService::getLanguages(const QString& seriesId) const
{
    return getSeriesValues(seriesId, int(FieldName::Language));
}

QVector<std::shared_ptr<Document>> LibraryService::getDocuments() const
{
    return SeriesStore(database()).volumes();
}

QVector<std::shared_ptr<Document>> LibraryService::getDocumentsBySeries(const QString& seriesId) const
{
    return SeriesStore(database()).volumesOf(seriesId);
}

std::shared_ptr<Document> LibraryService::getFirstDownloadedDocument(const QString& seriesId) const
{
    return SeriesStore(database()).firstDownloadedVolume(seriesId);
}

QString LibraryService::getDocumentIdBySeriesAndVolume(const QString& seriesId, int volume) const
{
    return SeriesStore(database()).downloadedVolumeId(seriesId, volume);
}

QString LibraryService::getSeriesTitleInProject(const QString& seriesId) const
{
    const auto series = getSeries(seriesId);
    // An unknown series gives an empty title rather than an error.
    return series ? series->title : QString();
}

QStringList LibraryService::getDownloadedSeries() const
{
    return SeriesStore(database()).downloadedSeries();
}

bool LibraryService::isDocumentDownloaded(const QString& documentId) const
{
    const auto document = getDocument(documentId);
    // False both for a volume the library does not know and for one it knows by description alone.
    return document && document->downloaded;
}

int LibraryService::getNumberOfDownloadedVolumesBySeriesId(const QString& seriesId) const
{
    return SeriesStore(database()).downloadedVolumes(seriesId);
}

int LibraryService::getNumberOfDownloadedVolumesBySeriesId(const QString& seriesId,
                                                           Vesk::Document::DocumentFormat format) const
{
    return SeriesStore(database()).downloadedVolumes(seriesId, format);
}

// The key is a series id or the path of the default cover itself, which is returned as it came. A
// series without a cover file on disk gets the default cover, so the caller has a path either way.
QString LibraryService::getSeriesCoverImage(const QString& key) const
{
    const QString defaultCover = Settings::getDefaultBookCoverImage();
    if (key == defaultCover)
        return key;
    const QString cover = Settings::getBookCoverImage(key, false);
    return !cover.isEmpty() && QFileInfo(cover).isFile() ? cover : defaultCover;
}

// The cover comes first, the real one or the default, so the list has at least one entry; the
// pictures in the book's image folder follow.
QVector<QUrl> LibraryService::getSeriesCoverImages(const QString& key) const
{
    QVector<QUrl> images{QUrl::fromLocalFile(getSeriesCoverImage(key))};
    const QString folder = Settings::getBookImagesFolder(key);
    if (folder.isEmpty())
        return images;
    // One pattern for each format Qt can read here, such as "*.png", so that other files in the
    // folder are not offered as pictures.
    QStringList filters;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        filters << QStringLiteral("*.") + QString::fromLatin1(format);
    // Numeric mode compares runs of digits as numbers: "2.png" comes before "10.png".
    QCollator collator;
    collator.setNumericMode(true);
    QStringList names = QDir(folder).entryList(filters, QDir::Files | QDir::Readable);
    std::sort(names.begin(), names.end(), collator);
    for (const QString& name : names)
        images << QUrl::fromLocalFile(QDir(folder).filePath(name));
    return images;
}

bool LibraryService::hasDocumentRelation(const QString& seriesId) const
{
    return !SeriesStore(database()).links(seriesId).isEmpty();
}

QString LibraryService::getRelationSeriesId(const QString& seriesId, const QString& symbol) const
{
    return SeriesStore(database()).linkTarget(seriesId, symbol);
}

QVector<std::shared_ptr<Booklet>> LibraryService::getBookletsOfDocument(const QString&) const
{
    return {};
}

std::shared_ptr<Booklet> LibraryService::getBooklet(const QString&) const
{
    return nullptr;
}

QMultiMap<QString, RelationData> LibraryService::getDocumentRelationData(const QString& seriesId) const
{
    return SeriesStore(database()).relations(seriesId);
}

QMultiMap<QString, QString> LibraryService::getDocumentRelationTypeNames(const QString& seriesId) const
{
    return SeriesStore(database()).relationTypes(seriesId);
}

bool LibraryService::isFavorite(const QString& seriesId) const
{
    const auto series = getSeries(seriesId);
    // An unknown series counts as not marked.
    return series && series->favorite;
}

// Sends no signal. LibraryModel::setData calls this and renews its row itself; a change made from
// elsewhere shows in that model after its next reload.
bool LibraryService::setFavorite(const QString& seriesId, bool favorite)
{
    return SeriesStore(database()).setFavorite(seriesId, favorite);
}

void LibraryService::addToRecent(const QStringList& seriesIds)
{
    SeriesStore(database()).addToRecent(seriesIds);
}

QStringList LibraryService::getRecentSeries() const
{
    return SeriesStore(database()).recent();
}

std::shared_ptr<Domain> LibraryService::getDomainAll() const
{
    return CollectionStore(database()).all();
}

std::shared_ptr<Domain> LibraryService::getDomainFavorite() const
{
    return CollectionStore(database()).favorites();
}

std::shared_ptr<Domain> LibraryService::getDomainRelated() const
{
    return CollectionStore(database()).related();
}

QStringList LibraryService::getRelatedBookIds() const
{
    return SeriesStore(database()).linkedSeries();
}

std::shared_ptr<Domain> LibraryService::getDomainById(int id) const
{
    return CollectionStore(database()).byId(id);
}

QVector<std::shared_ptr<Domain>> LibraryService::getUserDomains() const
{
    return CollectionStore(database()).userCollections();
}

std::shared_ptr<Domain> LibraryService::getUserDomainByTitle(const QString& title) const
{
    return CollectionStore(database()).userCollection(title);
}

// The collections model, once made, follows the changes made here.
std::shared_ptr<Domain> LibraryService::addUserDomain(const QString& title, const QStringList& seriesIds)
{
    const int id = CollectionStore(database()).add(title, seriesIds);
    // An id of 0 means that the store made no collection.
    if (id == 0)
        return nullptr;
    auto domain = getDomainById(id);
    // The cast gives null while no model has been made, and there is then nothing to bring up to
    // date.
    if (auto* model = qobject_cast<DomainModel*>(m_domainModel.get()))
        model->appendUserDomain(*domain);
    return domain;
}

bool LibraryService::addBookToDomain(int domainId, const QStringList& seriesIds)
{
    return CollectionStore(database()).addSeries(domainId, seriesIds);
}

bool LibraryService::renameDomain(int domainId, const QString& title)
{
    const bool renamed = CollectionStore(database()).rename(domainId, title);
    // The model follows only a change the store accepted, and gets the title without blanks at its
    // ends.
    if (renamed)
        if (auto* model = qobject_cast<DomainModel*>(m_domainModel.get()))
            model->setTitle(domainId, title.trimmed());
    return renamed;
}

bool LibraryService::deleteDomain(const QString& title)
{
    // The title leads to the id, by which both the store and the model are then addressed.
    const auto domain = getUserDomainByTitle(title);
    if (!domain)
        return false;
    CollectionStore(database()).remove(domain->getId());
    if (auto* model = qobject_cast<DomainModel*>(m_domainModel.get())) {
        const QModelIndex index = model->indexOfDomain(domain->getId());
        // The model may have no row for the collection, and an invalid index has row -1.
        if (index.isValid())
            model->removeRow(index.row(), index.parent());
    }
    return true;
}

bool LibraryService::deleteBookFromDomain(int domainId, const QString& seriesId)
{
    return CollectionStore(database()).removeSeries(domainId, seriesId);
}

// The model is made at the first request and then kept. No lock guards the pointer, so requests
// belong on one thread.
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
    // The plain cast holds because getDomainModel puts nothing but a DomainModel there.
    return static_cast<DomainModel*>(model.get())->indexOfDomain(domain->getId());
}

void LibraryService::reloadDomains()
{
    // Makes the model when there is none yet.
    static_cast<DomainModel*>(getDomainModel().get())->reload();
}

// Works in three stages: the files are renamed, the records are removed, and then the renamed
// files are deleted. Until the records are gone every failure puts the files back and returns
// false; after that the deletion stands, and leftovers are merely logged.
bool LibraryService::deleteBooks(const QStringList& seriesIds, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    // The files go aside first and come back when anything fails, so that
    // records and files change together.
    QStringList files, volumes;
    // Volumes and paths are gathered now, because the records that name them will be gone later.
    // Files already missing are left out, as renaming them would fail and stop the whole deletion.
    for (const QString& id : seriesIds) {
        for (const auto& volume : SeriesStore(database()).volumesOf(id))
            volumes << volume->id;
        for (const QString& file : SeriesStore(database()).volumeFiles(id))
            if (QFileInfo::exists(file))
                files << file;
        const auto series = getSeries(id);
        if (series && !series->coverPath.isEmpty() && QFileInfo::exists(series->coverPath))
            files << series->coverPath;
    }
    // A file named twice would be renamed the first time and not found the second, which would
    // count as a failure.
    files.removeDuplicates();
    QStringList moved;
    // The list is captured by reference, so restore sees the files moved up to the moment it is
    // called. If the third of three cannot be moved, the first two get their names back.
    auto restore = [&moved] {
        for (const QString& file : moved)
            QFile::rename(file + QStringLiteral(".deleting"), file);
    };
    for (const QString& file : files) {
        const QString aside = file + QStringLiteral(".deleting");
        // QFile::rename does not overwrite, so a file left under this name by an earlier deletion
        // would block it.
        QFile::remove(aside);
        if (!QFile::rename(file, aside)) {
            restore();
            return fail(QStringLiteral("%1 cannot be removed").arg(file));
        }
        moved << file;
    }
    try {
        SeriesStore(database()).remove(seriesIds);
    } catch (const std::exception& e) {
        restore();
        return fail(QString::fromUtf8(e.what()));
    }
    // Done only after the records are gone, so that a failure above leaves the open documents and
    // the research databases as they were.
    for (const QString& volume : qAsConst(volumes)) {
        releaseVolumeDocuments(volume);
        removeResearchFolder(volume);
    }
    // A file that cannot be deleted now keeps its ".deleting" name; the books are out of the
    // library all the same.
    for (const QString& file : moved)
        if (!QFile::remove(file + QStringLiteral(".deleting")))
            logImport(QStringLiteral("A removed book left %1 behind").arg(file + QStringLiteral(".deleting")));
    removePhraseIndices(seriesIds);
    auto* controller = ApplicationController::instance();
    // The ids are copied into the call, which may run after this function has returned.
    // booksDeleted is sent ahead of libraryDataUpdated, so listeners learn which books went before
    // the library model reads again.
    QMetaObject::invokeMethod(
        controller, [controller, seriesIds] { emit controller->booksDeleted(seriesIds); }, Qt::AutoConnection);
    QMetaObject::invokeMethod(controller, &ApplicationController::libraryDataUpdated, Qt::AutoConnection);
    return true;
}

QVector<SeriesCreator> LibraryService::getSeriesCreators(const QString& seriesId) const
{
    return SeriesStore(database()).creators(seriesId);
}

QStringList LibraryService::getSeriesValues(const QString& seriesId, int field) const
{
    return SeriesStore(database()).values(seriesId, field);
}

QHash<QString, QStringList> LibraryService::getSeriesValues(const QStringList& seriesIds, int field) const
{
    return SeriesStore(database()).values(seriesIds, field);
}

// Reads afresh at each call; LibraryModel::reload is built on it.
QVector<LibraryService::SeriesRecord> LibraryService::readLibrary() const
{
    return SeriesStore(database()).readAll();
}

std::shared_ptr<QAbstractItemModel> LibraryService::getLibraryModel()
{
    if (!m_libraryModel) {
        // The constructor already reads the library. If that throws, m_libraryModel stays empty
        // and the next request tries again.
        auto model = std::make_shared<LibraryModel>(this);
        // After the data changed the model reads it again, then the views
        // hear that the service has new data. Changes that come together
        // (an import's, a sync's, and whoever answers them) are read once,
        // when the events queued with the first of them have been handled.
        auto pending = std::make_shared<bool>(false);
        // The model is the context, so the connection ends with it. The handler holds a plain
        // pointer, since a shared one would let the connection keep the model alive.
        QObject::connect(ApplicationController::instance(), &ApplicationController::libraryDataUpdated,
                         model.get(), [m = model.get(), pending] {
                             if (*pending)
                                 return;
                             *pending = true;
                             QMetaObject::invokeMethod(
                                 m,
                                 [m, pending] {
                                     *pending = false;
                                     // The flag is down by now, so a change announced during the
                                     // reload queues another one instead of being missed.
                                     m->reload();
                                     // Sent after the reload, so that views which answer it
                                     // already see the new rows.
                                     emit ApplicationController::instance()->libraryServiceUpdated();
                                 },
                                 Qt::QueuedConnection);
                         });
        m_libraryModel = model;
    }
    return m_libraryModel;
}

} // namespace Vesk::Library
