#pragma once

#include "core/base/Types.h"
#include "core/document/Types.h"
#include "platform/os/Export.h"

#include <QDate>
#include <QMap>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

// The records the library keeps, as its stores and its service hand them out.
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
    bool favorite = false;

    QString getId() const { return id; }
    QString getTitle() const { return title; }
    int getSerialCount() const { return serialCount; }
};

// A volume of a series as the library knows it.
struct VESK_EXPORT Document
{
    QString id;
    QString seriesId;
    int serialNo = 0;
    // The format and file the volume opens in first: of a volume on disk in
    // two formats, its book database.
    int format = 0; // Vesk::Document::DocumentFormat
    QString filePath;
    // Every format the volume is on disk in.
    QSet<int> filesOnDisk;
    bool downloaded = false;
    int dataVersion = 0;
    QDate modifiedDate;
    int pageCount = 0;
    // The volume's metadata as its package described it.
    QString info;
    QString title;

    QString getId() const { return id; }
    QString getTitle() const { return title; }
    int getSerialNo() const { return serialNo; }
    // The id of the volume's series.
    QString getSeries() const { return seriesId; }
    // The formats the volume is known in.
    QSet<Vesk::Document::DocumentFormat> getFormats() const
    {
        QSet<Vesk::Document::DocumentFormat> formats{static_cast<Vesk::Document::DocumentFormat>(format)};
        for (const int f : filesOnDisk)
            formats.insert(static_cast<Vesk::Document::DocumentFormat>(f));
        return formats;
    }
    bool isDownloaded(Vesk::Document::DocumentFormat f) const
    {
        return downloaded && (int(f) == format || filesOnDisk.contains(int(f)));
    }
    // What the download manager fetches for a volume of a format; a format it
    // cannot fetch gives kind 0, which the manager refuses.
    static DownloadItemType toDownloadItemType(Vesk::Document::DocumentFormat f)
    {
        switch (f) {
        case Vesk::Document::DocumentFormat::Mbk:
            return DownloadItemType::Book;
        case Vesk::Document::DocumentFormat::Pbk:
            return DownloadItemType::PDFBook;
        default:
            return static_cast<DownloadItemType>(0);
        }
    }
};

// A book related to a series, as a link of the series' metadata names it.
struct VESK_EXPORT RelationData
{
    QString groupId;  // the link's group
    QString symbol;   // the related book's symbol in the links of the text
    QString seriesId; // the related series
    QString title;    // what the reader sees: the related series' title, else its symbol

    bool operator==(const RelationData& other) const
    {
        return groupId == other.groupId && symbol == other.symbol && seriesId == other.seriesId &&
               title == other.title;
    }
};

// Kinds of collection.
enum class DomainType
{
    All = 0,
    Favorite = 2,
    Related = 3,
    Node = 6,
    User = 7
};

// A collection of series.
class VESK_EXPORT Domain
{
public:
    Domain(int id, QString title, DomainType type, QStringList ids)
        : m_id(id), m_title(std::move(title)), m_type(type), m_ids(std::move(ids))
    {}
    int getId() const { return m_id; }
    QString getTitle() const { return m_title; }
    DomainType getType() const { return m_type; }
    QStringList getIds() const { return m_ids; }

private:
    int m_id;
    QString m_title;
    DomainType m_type;
    QStringList m_ids;
};

// Orders in which series are listed.
enum class OrderBy
{
    Recorded = 0, // as they came into the library
    Title = 1
};

// The values of every series for the library model, read in one pass.
struct VESK_EXPORT SeriesRecord
{
    std::shared_ptr<Series> series;
    int order = 0;
    int downloadedVolumes = 0;
    bool pdf = false;
    QMap<int, QStringList> values; // by FieldName
};

} // namespace Vesk::Library

Q_DECLARE_METATYPE(Vesk::Library::DomainType)
