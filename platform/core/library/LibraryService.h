#pragma once

#include "platform/core/library/PackageImporter.h"
#include "platform/os/Export.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVector>

#include <memory>

namespace Vesk::Db {
class Database;
}

namespace Vesk::Library {

// A series of the library: a book of one or more volumes.
struct VESK_EXPORT Series
{
    QString id;
    QString title; // main title in the book's own language
    QString shortTitle;
    QString language;    // language code of the text, such as "fa"
    int serialCount = 0; // volumes of the series
    QString edition;
    QString coverPath; // empty while the series has no cover
};

// A volume of a series as the library knows it.
struct VESK_EXPORT Document
{
    QString id;
    QString seriesId;
    int serialNo = 0;
    int format = 0; // Vesk::Document::DocumentFormat
    QString filePath;
    bool downloaded = false;
    int dataVersion = 0;
    QDate modifiedDate;
    int pageCount = 0;
    // The volume's metadata as its package described it.
    QString info;
};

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
    // cannot be opened. Every other member opens it on demand.
    bool open();
    static QString databasePath();

    // Imports book packages given by path; each outcome goes to the import log.
    virtual void import(const QStringList& files);
    // Imports one package: checked, unpacked and recorded, or refused with a
    // message and nothing changed.
    ImportResult importPackage(const QString& file);
    // Documents imported but not yet in the search index.
    virtual QStringList notIndexedDocuments() const;
    // Appends a line to the import log ("import.log" in the user's data folder).
    void logImport(const QString& text);

    std::shared_ptr<Series> getSeries(const QString& seriesId) const;
    std::shared_ptr<Document> getDocument(const QString& documentId) const;
    // The volumes of a series by their number.
    QVector<std::shared_ptr<Document>> getDocumentsBySeries(const QString& seriesId) const;
    // Series with at least one downloaded volume.
    QStringList getDownloadedSeries() const;
    bool isDocumentDownloaded(const QString& documentId) const;
    int getNumberOfDownloadedVolumesBySeriesId(const QString& seriesId) const;

private:
    std::shared_ptr<Db::Database> database() const;
    bool record(const BookPackage& package, const QString& databasePath, QString* error);

    mutable std::shared_ptr<Db::Database> m_db;
};

// A background indexer of the library.
class VESK_EXPORT Indexer : public QThread
{
    Q_OBJECT
public:
    static Indexer* libraryIndexerInstance();
    static Indexer* searchIndexerInstance();

protected:
    void run() override {}
};

} // namespace Vesk::Library
