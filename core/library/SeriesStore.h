#pragma once

#include "core/document/Types.h"
#include "core/library/LibraryRecords.h"
#include "core/library/SeriesFields.h"
#include "platform/os/Export.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

namespace Vesk::Db {
class Database;
}

namespace Vesk::Document::Metadata {
class IDocumentInfo;
}

namespace Vesk::Library {

// The series and volumes of the library's database (tables "Series",
// "Document", "DocumentFile", "SeriesValue" and "Recent"): what imports
// record and what the pages read. It holds no state but its database, which
// must have the library's schema (prepareLibrarySchema); any thread.
class VESK_EXPORT SeriesStore
{
public:
    explicit SeriesStore(std::shared_ptr<Db::Database> db);

    std::shared_ptr<Series> series(const QString& seriesId) const;
    QVector<std::shared_ptr<Series>> series(OrderBy order) const;
    // The series with this value among those of a field (FieldName).
    QVector<std::shared_ptr<Series>> seriesWithValue(int field, const QString& value, OrderBy order) const;
    // The values of one field (FieldName) of a series, in their order.
    QStringList values(const QString& seriesId, int field) const;
    // The same for several series at once, by series id; a series without
    // values is left out.
    QHash<QString, QStringList> values(const QStringList& seriesIds, int field) const;
    // Every series with its counts and field values, in the order recorded.
    QVector<SeriesRecord> readAll() const;

    std::shared_ptr<Document> volume(const QString& documentId) const;
    // Every volume, by series and number.
    QVector<std::shared_ptr<Document>> volumes() const;
    QVector<std::shared_ptr<Document>> volumesOf(const QString& seriesId) const;
    // Series with at least one volume on disk.
    QStringList downloadedSeries() const;
    int downloadedVolumes(const QString& seriesId) const;
    // Volumes on disk in this format, whichever file the volume reports.
    int downloadedVolumes(const QString& seriesId, Vesk::Document::DocumentFormat format) const;
    // The first volume by number on disk as a book database or a PDF book;
    // null when there is none.
    std::shared_ptr<Document> firstDownloadedVolume(const QString& seriesId) const;
    // The id of the volume of that number on disk as either; empty when
    // there is none.
    QString downloadedVolumeId(const QString& seriesId, int number) const;
    // The creators as the first volume with metadata names them.
    QVector<SeriesCreator> creators(const QString& seriesId) const;
    // The files the volumes of a series have on disk, of every format.
    QStringList volumeFiles(const QString& seriesId) const;

    // A link of a series' newest volume's metadata that leads to a series.
    struct Link
    {
        QString groupId, symbol, type, seriesId;
    };
    QVector<Link> links(const QString& seriesId) const;
    // The series of the library that another series of it links to, in
    // the order of the linking series.
    QStringList linkedSeries() const;
    // The series a link of the series with this symbol leads to; empty
    // when there is none.
    QString linkTarget(const QString& seriesId, const QString& symbol) const;
    // The related series by relation type, titled by their own title or
    // else the link's symbol.
    QMultiMap<QString, RelationData> relations(const QString& seriesId) const;
    // The relation types of the links, by group.
    QMultiMap<QString, QString> relationTypes(const QString& seriesId) const;

    // False when there is no such series.
    bool setFavorite(const QString& seriesId, bool favorite);
    QStringList favorites() const;
    // Records series as opened now.
    void addToRecent(const QStringList& seriesIds);
    // The latest opened first.
    QStringList recent() const;

    // Records a volume and its series from the volume's metadata. A volume
    // on disk (`filePath` given) is recorded with that file in `fileFormat`;
    // one known by its metadata alone keeps what an earlier record said of
    // its file. A cover and the favourite mark stay when a later volume
    // comes; a volume whose reported file changed format is to be indexed
    // again.
    void recordVolume(const Vesk::Document::Metadata::IDocumentInfo& info, const QString& xml,
                      const QString& seriesId, const QString& coverPath, const QString& filePath,
                      Vesk::Document::DocumentFormat fileFormat = Vesk::Document::DocumentFormat::None);
    // Records volumes by their metadata alone, in one transaction: new ones
    // as not downloaded; volumes on disk stay as they are. A description
    // whose ids could not name a file is refused and told to `log`. Returns
    // how many were recorded.
    int recordDescriptions(const QStringList& documentXmls, const std::function<void(const QString&)>& log);
    // Descriptions by the id of their series: one of another series is
    // refused and logged, a series with a volume on disk left as it is.
    int recordSeriesDescriptions(const QMap<QString, QString>& descriptions,
                                 const std::function<void(const QString&)>& log);
    // The series' field values as this metadata gives them, in place of
    // those it had.
    void writeValues(const QString& seriesId, const QString& documentXml);
    // Removes the records of series and their volumes, and the series from
    // the recent ones and from every collection, in one transaction.
    void remove(const QStringList& seriesIds);

private:
    std::shared_ptr<Db::Database> m_db;
};

} // namespace Vesk::Library
