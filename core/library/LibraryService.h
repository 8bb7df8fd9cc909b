#pragma once

#include "core/base/Types.h"
#include "core/document/Types.h"
#include "core/library/CollectionStore.h"
#include "core/library/LibraryRecords.h"
#include "core/library/PackageImporter.h"
#include "core/library/PageMarks.h"
#include "core/library/SeriesFields.h"
#include "platform/os/Export.h"

#include <QDate>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVector>

#include <functional>
#include <memory>

class QAbstractItemModel;
class QModelIndex;

namespace Vesk {
class FacetModel;
class Progress;

// The index whose documents the hits given to the library's facets are:
// their numbers are rows of that index.
enum class FacetIndexType
{
    Documents = 0, // the books' full-text index
    Subjects = 1   // the subject index: its documents carry their own facet values
};
} // namespace Vesk

namespace Vesk::Db {
class Database;
}

namespace Vesk::Library {

class Booklet;

// The user's library: the series and volumes imported from book packages.
// Its records live in a database of its own, "library.db" in the user's data
// folder. Reads are safe from any thread; imports run on the caller's thread
// and announce their result on the controller's `libraryDataUpdated`.
class VESK_EXPORT LibraryService : public QObject
{
    Q_OBJECT
public:
    static LibraryService* getInstance();
    // Replaces the process-wide service (tests); null restores the default.
    static void setInstance(std::shared_ptr<LibraryService> service);

    LibraryService();
    ~LibraryService() override;

    // Opens (and on first use creates) the library's database; false when it
    // cannot be opened. `inUse`, when given, learns whether that was because
    // another program holds the file's lock past the wait. Every other
    // member opens it on demand.
    bool open(bool* inUse = nullptr);
    static QString databasePath();

    // Imports book packages given by path; each outcome goes to the import log.
    virtual void import(const QStringList& files);
    // From now on imports every book the controller's `downloadCompleted`
    // announces, one after another on a thread of their own. Once is enough;
    // further calls change nothing.
    static void importCompletedDownloads();
    // From now on records the books that a sync hands over (the
    // controller's importBookInfoModel, then syncedBooksRecorded), the
    // descriptions of books the store names (importBookInfoXmls) and the
    // series opened anywhere as recent (openSeries). Once is enough;
    // further calls change nothing.
    static void importSyncedBooks();
    // Waits until the imports of completed downloads have ended (at most
    // `msecs`, or for ever with -1); false when some are still running.
    static bool waitForDownloadImports(int msecs = -1);
    // Imports one package: checked, unpacked and recorded, or refused with a
    // message and nothing changed. The phrase indices the installation has
    // for the volume go to the phrase-index store (on the controller's
    // thread).
    ImportResult importPackage(const QString& file);
    // Says that the phrase-index store has just taken in the volume's
    // indices from the installation's folder on the controller's thread (a
    // store made afresh reads the volumes already in the library): an
    // import's handing over of the same folder, not run yet, is then left
    // out rather than done twice.
    static void phraseIndicesTaken(const QString& documentId);
    // Imports packages the user chose, one after another on the thread the
    // imports of downloads use, so that two imports never write the library
    // at once. `progress` (may be null; it must live until `done` is
    // called) follows them and is finished at the end; `done` gets each
    // file's outcome, in order, on the controller's thread.
    static void importInBackground(const QStringList& files, Progress* progress,
                                   std::function<void(const QVector<ImportResult>&)> done);
    // Book databases imported but not yet in the full-text index, or
    // imported again since they were indexed; oldest import first.
    virtual QStringList notIndexedDocuments() const;
    // Volumes in the full-text index that are no longer in the library.
    QStringList staleIndexedDocuments() const;
    // The volume's text, as it was last imported, is in the full-text index.
    bool isDocumentIndexed(const QString& documentId) const;
    bool areAllBooksIndexed() const;
    // Records a volume as indexed as it is now (or as unreadable, `failed`).
    void setDocumentIndexed(const QString& documentId, bool failed = false);
    // Records a volume as kept out of the index by a missing module, to be
    // tried again at the next start (retryDocumentsMissingModules).
    void setDocumentMissingModule(const QString& documentId);
    void retryDocumentsMissingModules();
    // Forgets that a volume is indexed; a null id forgets every volume.
    void setDocumentNotIndexed(const QString& documentId);
    // Some volume is recorded as readable in the index.
    bool hasIndexedDocuments() const;
    // Appends a line to the import log ("import.log" in the user's data folder).
    void logImport(const QString& text);

    // Records volumes known by their metadata alone (the "document" element
    // of a package's description) without their books: new volumes are not
    // downloaded, volumes on disk stay as they are. Descriptions that cannot
    // be read, or whose ids could not name a file, are refused and logged.
    // Returns how many volumes were recorded.
    int importBookInfo(const QStringList& documentXmls);
    // Records descriptions of volumes by the id of their series, as the
    // store gives them for series new to the library. A description of
    // another series is refused and logged; a series with a volume on disk
    // is left as it is. Returns how many volumes were recorded.
    int importBookDescriptions(const QMap<QString, QString>& descriptions);

    // The index a kind of hits numbers the rows of. In the book index the
    // SeriesId column names each hit's series; the book search and the
    // subject search set their indexes here.
    static void setFacetIndex(FacetIndexType type, QAbstractItemModel* index);
    // Fills the facet models of a search with the values of its hits.
    // Documents: the hits' series, each item counted once per hit:
    // "Series" lists series ids, "Author" the series' authors, "Language" a
    // series' language codes joined with "," and "subject" its subjects,
    // which getDocumentsBySeries, getSeriesByAuthor, getSeriesByLanguage
    // and getSeriesBySubject take back. Subjects: each model lists the
    // values of the field it is named after in the hits' documents
    // (DocumentRole), counted once per hit, most frequent first. Models of
    // other names are left as they are. Stops between hits and between
    // series when `interrupted` says so. Any thread.
    static QVector<FacetModel*> getFacet(FacetIndexType type, const QList<int>& hits,
                                         const QVector<FacetModel*>& models,
                                         const std::function<bool()>& interrupted);

    std::shared_ptr<Series> getSeries(const QString& seriesId) const;
    QVector<std::shared_ptr<Series>> getSeries(OrderBy order) const;
    std::shared_ptr<Document> getDocument(const QString& documentId) const;
    // The series with this author among their authors (field Authors).
    QVector<std::shared_ptr<Series>> getSeriesByAuthor(const QString& author, OrderBy order) const;
    // The series written in this language (a code such as "fa"), among others.
    QVector<std::shared_ptr<Series>> getSeriesByLanguage(const QString& language) const;
    // The series with this subject among their subjects.
    QVector<std::shared_ptr<Series>> getSeriesBySubject(const QString& subject) const;
    // The language codes of a series, in the order its metadata gives them.
    QStringList getLanguages(const QString& seriesId) const;
    // Every volume of the library.
    QVector<std::shared_ptr<Document>> getDocuments() const;
    // The volumes of a series by their number.
    QVector<std::shared_ptr<Document>> getDocumentsBySeries(const QString& seriesId) const;
    // The first volume of a series, by number, that is downloaded as a book
    // database or as a PDF book; null when there is none.
    std::shared_ptr<Document> getFirstDownloadedDocument(const QString& seriesId) const;
    // The id of the downloaded volume of that number of a series; empty when
    // the library does not have it.
    QString getDocumentIdBySeriesAndVolume(const QString& seriesId, int volume) const;
    // The series' title as the library shows it; empty for an unknown series.
    QString getSeriesTitleInProject(const QString& seriesId) const;
    // Series with at least one downloaded volume.
    QStringList getDownloadedSeries() const;
    bool isDocumentDownloaded(const QString& documentId) const;
    int getNumberOfDownloadedVolumesBySeriesId(const QString& seriesId) const;
    int getNumberOfDownloadedVolumesBySeriesId(const QString& seriesId,
                                               Vesk::Document::DocumentFormat format) const;

    // The cover picture to show for a series id: its cover when it has one,
    // else the default cover. A key that is itself the default cover's path
    // gives that path. Safe from any thread.
    QString getSeriesCoverImage(const QString& key) const;
    // Every picture of a series: its cover (as getSeriesCoverImage gives
    // it), then the pictures of its books in its pictures folder, by name.
    QVector<QUrl> getSeriesCoverImages(const QString& key) const;

    // Relations of a series to other series, from the links its newest
    // volume's metadata holds; links without a related series are none.
    bool hasDocumentRelation(const QString& seriesId) const;
    // The series that a link of the series with this symbol leads to; empty
    // when it has no such link.
    QString getRelationSeriesId(const QString& seriesId, const QString& symbol) const;
    // The booklets cut from a volume. The library keeps no booklets of its
    // own yet, so there are none unless a service in its place has them.
    virtual QVector<std::shared_ptr<Booklet>> getBookletsOfDocument(const QString& documentId) const;
    // A booklet by its id; null when the id is none (as yet always).
    virtual std::shared_ptr<Booklet> getBooklet(const QString& bookletId) const;
    // The related books by relation type.
    QMultiMap<QString, RelationData> getDocumentRelationData(const QString& seriesId) const;
    // The relation type of each group of links, by group.
    QMultiMap<QString, QString> getDocumentRelationTypeNames(const QString& seriesId) const;

    bool isFavorite(const QString& seriesId) const;
    // Marks a series as a favourite or not; false when there is no such series.
    bool setFavorite(const QString& seriesId, bool favorite);
    // Records series as opened now.
    void addToRecent(const QStringList& seriesIds);
    // The recently opened series, the latest first.
    QStringList getRecentSeries() const;

    // Ids of the library's own collections; the user's start at FirstUserDomainId.
    static constexpr int AllDomainId = CollectionStore::AllId;
    static constexpr int FavoriteDomainId = CollectionStore::FavoriteId;
    static constexpr int RelatedDomainId = CollectionStore::RelatedId;
    static constexpr int UserDomainsNodeId = CollectionStore::UserNodeId;
    static constexpr int FirstUserDomainId = CollectionStore::FirstUserId;

    // The collection of every series of the library.
    std::shared_ptr<Domain> getDomainAll() const;
    // The series marked as favourites.
    std::shared_ptr<Domain> getDomainFavorite() const;
    // The series of the library that another series of it links to.
    std::shared_ptr<Domain> getDomainRelated() const;
    QStringList getRelatedBookIds() const;
    // Any collection by id; null when there is none.
    std::shared_ptr<Domain> getDomainById(int id) const;
    // The user's collections in the order they were made.
    QVector<std::shared_ptr<Domain>> getUserDomains() const;
    std::shared_ptr<Domain> getUserDomainByTitle(const QString& title) const;
    // Makes a collection of the user's with these series. Null when the
    // title is blank or another of the user's collections has it.
    std::shared_ptr<Domain> addUserDomain(const QString& title, const QStringList& seriesIds = {});
    // Adds series to a collection of the user's; those it holds already stay
    // where they are. False when there is no such collection.
    bool addBookToDomain(int domainId, const QStringList& seriesIds);
    // False when the title is blank or taken, or there is no such collection.
    bool renameDomain(int domainId, const QString& title);
    // Removes the user's collection with this title (titles are unique among
    // them); its entry leaves the collections model. The series stay.
    bool deleteDomain(const QString& title);
    bool deleteBookFromDomain(int domainId, const QString& seriesId);

    // The collections as a tree (DomainModel), made on first use on the GUI
    // thread and kept by the service.
    std::shared_ptr<QAbstractItemModel> getDomainModel();
    QModelIndex getDomainIndex(const std::shared_ptr<Domain>& domain);
    void reloadDomains();

    // Removes series from the library: their records and the files of their
    // volumes and covers, all or none. False, with nothing changed and the
    // reason in `error`, when a file cannot be removed or the records cannot
    // be written.
    bool deleteBooks(const QStringList& seriesIds, QString* error = nullptr);

    // The library model: one row per series, one column per field
    // (FieldName), the series item in SeriesItemRole, the favourite flag in
    // FavoriteRole (writable) and a sort key in SortRole. Made on first use
    // on the GUI thread and kept by the service; it reloads when the
    // library's data changes, and then the controller's
    // `libraryServiceUpdated` follows.
    std::shared_ptr<QAbstractItemModel> getLibraryModel();

    // The values of every series for the library model, read in one pass.
    using SeriesRecord = Library::SeriesRecord;
    QVector<SeriesRecord> readLibrary() const;
    // The creators of a series as its first volume with metadata names them.
    QVector<SeriesCreator> getSeriesCreators(const QString& seriesId) const;
    // The values of one field (FieldName) of a series, in their order.
    QStringList getSeriesValues(const QString& seriesId, int field) const;
    // The same for several series at once, by series id.
    QHash<QString, QStringList> getSeriesValues(const QStringList& seriesIds, int field) const;

    // The reader's page marks (PageMarkStore). The store's errors are thrown
    // on; nothing is announced for a change that was not made.
    static QString pageMarksPath();
    // Announces addedPageMark when the mark is new.
    void addPageMark(const QString& documentId, int sectionNumber, const QString& sectionTitle,
                     const QString& pageNumber, const QString& text);
    // With `notify`, announces removedPageMark with `init` when a mark was
    // removed; `init` tells the views whether to rebuild their lists.
    void removePageMark(const QString& documentId, int sectionNumber, const QString& pageNumber, bool notify,
                        bool init);
    QVector<PageMark> getPageMarks(const QString& documentId) const;
    bool isPageMarked(const QString& documentId, int sectionNumber, const QString& pageNumber) const;

signals:
    void addedPageMark(QString documentId);
    void removedPageMark(QString documentId, bool init);
    // The books a sync handed over are recorded: what follows a sync (the
    // library page's offer to download) continues from here.
    void syncedBooksRecorded(std::shared_ptr<QAbstractItemModel> model);

private:
    // The library's database, opened on first use; the stores beside the
    // service (SeriesStore, CollectionStore, IndexStateStore) do its reads
    // and writes over it.
    std::shared_ptr<Db::Database> database() const;
    bool record(const BookPackage& package, const QString& databasePath, QString* error);
    // Announces libraryDataUpdated when `recorded` is not 0, and gives it back.
    int announced(int recorded);
    // The phrase-index store follows the library: a volume's indices come
    // with it (where the installation has them), a series' go with it.
    void addPhraseIndices(const QString& documentId);
    void removePhraseIndices(const QStringList& seriesIds);

    mutable std::shared_ptr<Db::Database> m_db;
    std::shared_ptr<QAbstractItemModel> m_libraryModel;
    std::shared_ptr<QAbstractItemModel> m_domainModel;
    PageMarkStore& pageMarks() const;
    mutable std::unique_ptr<PageMarkStore> m_pageMarks;
};

} // namespace Vesk::Library
