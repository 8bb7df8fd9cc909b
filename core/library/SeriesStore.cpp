/*
 * Reads and writes the library's series, volumes, file records, field values, favourites and
 * recent list in one shared database. Reads of whole rows start from two column lists whose order
 * the row converters rely on. Volumes enter through recordVolume, which updates the series row,
 * rewrites the series' field values from the XML and then writes the volume, either with a file or
 * as a bare description; the two description functions filter their input before it gets there.
 * Links and creators are parsed again from a volume's saved XML on each call.
 */
#include "core/library/SeriesStore.h"

#include "core/document/Metadata.h"
#include "core/library/CollectionStore.h"
#include "core/library/FieldName.h"
#include "core/library/IndexStateStore.h"
#include "core/library/SeriesFields.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace Vesk::Library {

namespace {

// seriesFromRow reads these columns by position, so a column added or moved here must be changed
// there too. The rowid comes last, at index 8, and only readAll uses it, as the order in which
// series were recorded.
const QString seriesColumns =
    QStringLiteral("SELECT \"id\", \"title\", \"shortTitle\", \"language\", \"serialCount\", \"edition\", "
                   "\"coverPath\", \"favorite\", rowid FROM \"Series\"");
// documentFromRow reads these by position. The last column joins the formats of the volume's file
// records into one string, such as "1,2", which is split there into filesOnDisk; a volume without
// file records gives NULL and so an empty set.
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
    // A NULL date reads as an empty string and becomes an invalid QDate, the counterpart of the
    // NULL that recordVolume writes for an invalid date.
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

// An empty id fails as well, since the pattern asks for at least one character; that is how a
// description without a series is refused in recordDescriptions.
bool isSafeId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z_]+$"));
    return pattern.match(id).hasMatch();
}

// Which file of a volume its "Document" row reports: the book database when
// there is one, since the book page opens a volume as text first and the
// full-text index reads it; otherwise the newest file. The row is left as
// it is for a volume without file records.
void reportPreferredFile(Db::Database& db, const QString& documentId)
{
    // The comparison with the book database's format yields 1 or 0, so sorting it descending puts
    // that file first; then the latest import wins, and the lower format number settles a tie.
    // Without the EXISTS test, a volume that has no file records would get NULL in these four
    // columns, because the subquery would return no row.
    db.execute(QStringLiteral("UPDATE \"Document\" SET (\"format\", \"filePath\", \"importedAt\", "
                              "\"downloaded\") = (SELECT \"format\", \"filePath\", \"importedAt\", 1 "
                              "FROM \"DocumentFile\" WHERE \"documentId\" = ? "
                              "ORDER BY \"format\" = %1 DESC, \"importedAt\" DESC, \"format\" LIMIT 1) "
                              "WHERE \"id\" = ? AND EXISTS (SELECT 1 FROM \"DocumentFile\" "
                              "WHERE \"documentId\" = ?)")
                   .arg(int(Vesk::Document::DocumentFormat::Mbk)),
               {documentId, documentId, documentId});
}

QString orderClause(OrderBy order)
{
    // The rowid settles equal titles, so the order is the same on each call. It also stands for
    // the order of recording, because recordVolume updates an existing series in place and the row
    // keeps its rowid.
    return order == OrderBy::Title ? QStringLiteral(" ORDER BY \"title\", rowid")
                                   : QStringLiteral(" ORDER BY rowid");
}

QStringList firstColumn(const QVector<Db::Row>& rows)
{
    QStringList values;
    for (const Db::Row& row : rows)
        values << row.value(0).toString();
    return values;
}

} // namespace

SeriesStore::SeriesStore(std::shared_ptr<Db::Database> db) : m_db(std::move(db)) {}

std::shared_ptr<Series> SeriesStore::series(const QString& seriesId) const
{
    const auto rows = m_db->select(seriesColumns + QStringLiteral(" WHERE \"id\" = ?"), {seriesId}, 1);
    return rows.isEmpty() ? nullptr : seriesFromRow(rows.first());
}

QVector<std::shared_ptr<Series>> SeriesStore::series(OrderBy order) const
{
    QVector<std::shared_ptr<Series>> result;
    for (const Db::Row& row : m_db->select(seriesColumns + orderClause(order)))
        result << seriesFromRow(row);
    return result;
}

QVector<std::shared_ptr<Series>> SeriesStore::seriesWithValue(int field, const QString& value,
                                                              OrderBy order) const
{
    QVector<std::shared_ptr<Series>> result;
    // The values are matched in a subquery rather than a join, so a series that holds the same
    // value twice in the field is still listed once.
    for (const Db::Row& row :
         m_db->select(seriesColumns +
                          QStringLiteral(" WHERE \"id\" IN (SELECT \"seriesId\" FROM "
                                         "\"SeriesValue\" WHERE \"field\" = ? AND \"value\" = ?)") +
                          orderClause(order),
                      {field, value}))
        result << seriesFromRow(row);
    return result;
}

QStringList SeriesStore::values(const QString& seriesId, int field) const
{
    TransactionManager tm(m_db->begin());
    const QStringList values =
        firstColumn(m_db->select(QStringLiteral("SELECT \"value\" FROM \"SeriesValue\" "
                                                "WHERE \"seriesId\" = ? AND \"field\" = ? "
                                                "ORDER BY \"no\""),
                                 {seriesId, field}));
    tm.commitIfOwner();
    return values;
}

QHash<QString, QStringList> SeriesStore::values(const QStringList& seriesIds, int field) const
{
    // A few hundred series a query: a search's facets name up to every
    // series of the library, and one query each costs more than the rows.
    constexpr int kChunk = 400;
    QHash<QString, QStringList> values;
    TransactionManager tm(m_db->begin());
    // For 900 ids the loop sends three queries, for 400, 400 and 100 ids; mid() cuts the last
    // chunk short by itself. An empty list sends none.
    for (int from = 0; from < seriesIds.size(); from += kChunk) {
        const QStringList chunk = seriesIds.mid(from, kChunk);
        // The field goes first because its placeholder stands before the IN list in the SQL. A
        // full chunk therefore binds 401 parameters, which counts against the database's limit if
        // kChunk is raised.
        QVariantList parameters{field};
        QStringList marks;
        for (const QString& id : chunk) {
            parameters << id;
            marks << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("SELECT \"seriesId\", \"value\" FROM \"SeriesValue\" "
                                           "WHERE \"field\" = ? AND \"seriesId\" IN (%1) "
                                           "ORDER BY \"seriesId\", \"no\"")
                                .arg(marks.join(QLatin1Char(',')));
        // A series without values in this field gets no key in the result, so callers should look
        // ids up with value() or contains().
        for (const Db::Row& row : m_db->select(sql, parameters))
            values[row.value(0).toString()] << row.value(1).toString();
    }
    tm.commitIfOwner();
    return values;
}

// Builds the records with three queries instead of several per series: first the series, then the
// volume totals, then the field values. They share one transaction so that totals and values
// belong to the same list of series.
QVector<SeriesRecord> SeriesStore::readAll() const
{
    TransactionManager tm(m_db->begin());
    QVector<SeriesRecord> records;
    // Maps a series id to its index in records. Indices stay valid while the vector grows, which
    // pointers to its elements would not.
    QHash<QString, int> byId;
    for (const Db::Row& row : m_db->select(seriesColumns + QStringLiteral(" ORDER BY rowid"))) {
        SeriesRecord r;
        r.series = seriesFromRow(row);
        r.order = row.value(8).toInt();
        byId.insert(r.series->id, records.size());
        records << r;
    }
    // The sum counts the volumes on disk, so flags 1, 0 and 1 give 2. The max is 1 as soon as one
    // volume has the PDF format, in its own row or in a file record; a row counts here even if its
    // volume is not downloaded.
    for (const Db::Row& row : m_db->select(
             QStringLiteral("SELECT d.\"seriesId\", sum(d.\"downloaded\"), max(d.\"format\" = %1 OR "
                            "EXISTS (SELECT 1 FROM \"DocumentFile\" f WHERE f.\"documentId\" = d.\"id\" "
                            "AND f.\"format\" = %1)) FROM \"Document\" d GROUP BY d.\"seriesId\"")
                 .arg(int(Vesk::Document::DocumentFormat::Pbk)))) {
        // Volumes whose series has no row of its own are passed over; -1 marks an id that the
        // first query did not return.
        const int i = byId.value(row.value(0).toString(), -1);
        if (i >= 0) {
            records[i].downloadedVolumes = row.value(1).toInt();
            records[i].pdf = row.value(2).toInt() != 0;
        }
    }
    // Sorting by "no" matters: the values are appended as they arrive, so this is what keeps
    // authors and subjects in the order of the metadata.
    for (const Db::Row& row : m_db->select(QStringLiteral("SELECT \"seriesId\", \"field\", \"value\" "
                                                          "FROM \"SeriesValue\" "
                                                          "ORDER BY \"seriesId\", \"field\", \"no\""))) {
        const int i = byId.value(row.value(0).toString(), -1);
        if (i >= 0)
            records[i].values[row.value(1).toInt()] << row.value(2).toString();
    }
    tm.commitIfOwner();
    return records;
}

std::shared_ptr<Document> SeriesStore::volume(const QString& documentId) const
{
    const auto rows = m_db->select(documentColumns + QStringLiteral(" WHERE \"id\" = ?"), {documentId}, 1);
    return rows.isEmpty() ? nullptr : documentFromRow(rows.first());
}

QVector<std::shared_ptr<Document>> SeriesStore::volumes() const
{
    QVector<std::shared_ptr<Document>> result;
    for (const Db::Row& row :
         m_db->select(documentColumns + QStringLiteral(" ORDER BY \"seriesId\", \"serialNo\"")))
        result << documentFromRow(row);
    return result;
}

QVector<std::shared_ptr<Document>> SeriesStore::volumesOf(const QString& seriesId) const
{
    // firstDownloadedVolume, downloadedVolumeId and creators take the first match from this list,
    // so its order decides their answer: the lowest serial number, then the lowest id.
    QVector<std::shared_ptr<Document>> result;
    for (const Db::Row& row : m_db->select(
             documentColumns + QStringLiteral(" WHERE \"seriesId\" = ? ORDER BY \"serialNo\", \"id\""),
             {seriesId}))
        result << documentFromRow(row);
    return result;
}

QStringList SeriesStore::downloadedSeries() const
{
    return firstColumn(m_db->select(QStringLiteral("SELECT DISTINCT \"seriesId\" FROM \"Document\" "
                                                   "WHERE \"downloaded\" = 1 ORDER BY \"seriesId\"")));
}

int SeriesStore::downloadedVolumes(const QString& seriesId) const
{
    const auto rows = m_db->select(
        QStringLiteral("SELECT count(*) FROM \"Document\" WHERE \"seriesId\" = ? AND \"downloaded\" = 1"),
        {seriesId}, 1);
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

int SeriesStore::downloadedVolumes(const QString& seriesId, Vesk::Document::DocumentFormat format) const
{
    // The row names just one file of a volume, so the file records are asked as well. A volume
    // with both a book database and a PDF reports the book database, yet still counts when the PDF
    // format is asked for.
    const auto rows = m_db->select(
        QStringLiteral(
            "SELECT count(*) FROM \"Document\" d WHERE d.\"seriesId\" = ? AND d.\"downloaded\" = 1 "
            "AND (d.\"format\" = ? OR EXISTS (SELECT 1 FROM \"DocumentFile\" f "
            "WHERE f.\"documentId\" = d.\"id\" AND f.\"format\" = ?))"),
        {seriesId, int(format), int(format)}, 1);
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

std::shared_ptr<Document> SeriesStore::firstDownloadedVolume(const QString& seriesId) const
{
    // Goes by the two readable formats instead of the row's downloaded flag alone. The result is
    // null when no volume of the series is on disk in either.
    for (const auto& volume : volumesOf(seriesId))
        if (volume->isDownloaded(Vesk::Document::DocumentFormat::Mbk) ||
            volume->isDownloaded(Vesk::Document::DocumentFormat::Pbk))
            return volume;
    return nullptr;
}

QString SeriesStore::downloadedVolumeId(const QString& seriesId, int number) const
{
    // Several volumes may carry the same number; the one with the lowest id that is on disk is
    // taken. A null string means there is none.
    for (const auto& volume : volumesOf(seriesId))
        if (volume->serialNo == number && (volume->isDownloaded(Vesk::Document::DocumentFormat::Mbk) ||
                                           volume->isDownloaded(Vesk::Document::DocumentFormat::Pbk)))
            return volume->id;
    return QString();
}

QVector<SeriesCreator> SeriesStore::creators(const QString& seriesId) const
{
    // The first volume with saved XML answers for the whole series. Later volumes are not
    // consulted, even if that XML names no creators.
    for (const auto& volume : volumesOf(seriesId))
        if (volume && !volume->info.isEmpty())
            return seriesCreatorsFromMetadata(volume->info);
    return {};
}

QStringList SeriesStore::volumeFiles(const QString& seriesId) const
{
    // UNION drops duplicates, so a path held both by a file record and by the volume's row is
    // listed once. The second half covers volumes that have a path in their row but no file
    // record; NULL and empty paths are left out.
    return firstColumn(
        m_db->select(QStringLiteral("SELECT f.\"filePath\" FROM \"DocumentFile\" f JOIN \"Document\" d "
                                    "ON d.\"id\" = f.\"documentId\" WHERE d.\"seriesId\" = ? "
                                    "UNION SELECT \"filePath\" FROM \"Document\" WHERE \"seriesId\" = ? "
                                    "AND coalesce(\"filePath\", '') <> ''"),
                     {seriesId, seriesId}));
}

QVector<SeriesStore::Link> SeriesStore::links(const QString& seriesId) const
{
    // One volume speaks for the series' links: the one imported last. Import times are in whole
    // seconds, so volumes 1 and 2 of one import can tie, and then the higher number, 2, is used.
    const auto rows = m_db->select(QStringLiteral("SELECT \"info\" FROM \"Document\" WHERE \"seriesId\" = ? "
                                                  "ORDER BY \"importedAt\" DESC, \"serialNo\" DESC"),
                                   {seriesId}, 1);
    QVector<Link> links;
    if (rows.isEmpty())
        return links;
    const auto info =
        Vesk::Document::Metadata::MetaDataParser::parseDocument(rows.first().value(0).toString(), {}, {});
    // A link without a local id points at no series that could be looked up, so it is left out
    // here and the callers need not test for it.
    for (const auto& link : info->getLinkInfos())
        if (!link->linkedLocalId.isEmpty())
            links << Link{link->guidGroup, link->linkName, link->linkType, link->linkedLocalId};
    return links;
}

QStringList SeriesStore::linkedSeries() const
{
    QStringList ids;
    QSet<QString> seen;
    // The ids come out in the order they are first met, going through the series as recorded.
    // Links of a series to itself are skipped. The lookup that drops targets absent from the
    // library is a query, so it stands last in the condition, after the tests that cost little.
    for (const auto& linking : series(OrderBy::Recorded))
        for (const Link& link : links(linking->id))
            if (link.seriesId != linking->id && !seen.contains(link.seriesId) && series(link.seriesId)) {
                seen.insert(link.seriesId);
                ids << link.seriesId;
            }
    return ids;
}

QString SeriesStore::linkTarget(const QString& seriesId, const QString& symbol) const
{
    // The match is exact, case included, and the first link with the symbol wins. The target's id
    // is returned whether or not the library has that series.
    for (const Link& link : links(seriesId))
        if (link.symbol == symbol)
            return link.seriesId;
    return QString();
}

QMultiMap<QString, RelationData> SeriesStore::relations(const QString& seriesId) const
{
    QMultiMap<QString, RelationData> relations;
    for (const Link& link : links(seriesId)) {
        const auto related = series(link.seriesId);
        // A target that is not in the library, or has no title, is shown under the link's own
        // symbol, so a relation is listed even for a book the user does not have.
        const QString title = related && !related->title.isEmpty() ? related->title : link.symbol;
        // Keyed by link type. A QMultiMap returns the values of one key latest first, so within a
        // type the relations come out in the reverse of the metadata's order.
        relations.insert(link.type, RelationData{link.groupId, link.symbol, link.seriesId, title});
    }
    return relations;
}

QMultiMap<QString, QString> SeriesStore::relationTypes(const QString& seriesId) const
{
    QMultiMap<QString, QString> names;
    // Many links share a group and a type; the test on the pair keeps each type once per group,
    // while a group may still have several types.
    for (const Link& link : links(seriesId))
        if (!names.contains(link.groupId, link.type))
            names.insert(link.groupId, link.type);
    return names;
}

bool SeriesStore::setFavorite(const QString& seriesId, bool favorite)
{
    // The result tells whether the series exists, not whether the mark changed: setting a mark
    // that is already set still updates one row, and an unknown id updates none.
    return m_db->execute(QStringLiteral("UPDATE \"Series\" SET \"favorite\" = ? WHERE \"id\" = ?"),
                         {favorite ? 1 : 0, seriesId}) > 0;
}

QStringList SeriesStore::favorites() const
{
    return firstColumn(
        m_db->select(QStringLiteral("SELECT \"id\" FROM \"Series\" WHERE \"favorite\" <> 0 ORDER BY rowid")));
}

void SeriesStore::addToRecent(const QStringList& seriesIds)
{
    TransactionManager tm(m_db->begin());
    // The whole call shares one time, so recent() falls back on the rowid. Replacing a row gives
    // it a new rowid, and for the list A, B the series B, written last, comes first.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const QString& id : seriesIds)
        m_db->execute(QStringLiteral("INSERT OR REPLACE INTO \"Recent\" (\"seriesId\", \"openedAt\") "
                                     "VALUES (?, ?)"),
                      {id, now});
    tm.commitIfOwner();
}

QStringList SeriesStore::recent() const
{
    return firstColumn(m_db->select(QStringLiteral("SELECT \"seriesId\" FROM \"Recent\" "
                                                   "ORDER BY \"openedAt\" DESC, rowid DESC")));
}

void SeriesStore::writeValues(const QString& seriesId, const QString& documentXml)
{
    // The old values go first, so a field missing from the new XML disappears instead of
    // lingering. The series thus carries the values of the volume recorded last. No transaction is
    // opened here; the caller should hold one, or an error midway leaves the series with part of
    // its values.
    m_db->execute(QStringLiteral("DELETE FROM \"SeriesValue\" WHERE \"seriesId\" = ?"), {seriesId});
    const auto fields = seriesFieldsFromMetadata(documentXml);
    // "no" counts from 0 within each field: two authors are stored as 0 and 1, and the reads sort
    // by it to restore their order.
    for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
        for (int no = 0; no < it.value().size(); ++no)
            m_db->execute(QStringLiteral("INSERT INTO \"SeriesValue\" (\"seriesId\", \"field\", \"no\", "
                                         "\"value\") VALUES (?, ?, ?, ?)"),
                          {seriesId, it.key(), no, it.value().at(no)});
}

// Works in two ways. With a file path, the volume becomes downloaded and gets a file record;
// without one, only its description is written, and an existing row keeps its path, downloaded
// flag and import time. Like writeValues it opens no transaction, so its several statements rely
// on the caller's.
void SeriesStore::recordVolume(const Vesk::Document::Metadata::IDocumentInfo& info, const QString& xml,
                               const QString& seriesId, const QString& coverPath, const QString& filePath,
                               Vesk::Document::DocumentFormat fileFormat)
{
    Db::Database& db = *m_db;
    const auto series = info.getSeriesInfo();
    const QLocale::Language language = info.getLanguage();
    const QString title = info.getTitle(Vesk::Document::TitleType::Main);
    // The id is last because the same list serves both statements below: it fills the WHERE of the
    // UPDATE and the last column of the INSERT. An unknown language is stored as NULL; otherwise
    // only the part before "_" is kept, so "fa_IR" becomes "fa".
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
    // Updating first and inserting only when no row matched keeps the rowid of a known series, on
    // which the recorded order rests. INSERT OR REPLACE would move the series to the end.
    if (updated == 0)
        db.execute(QStringLiteral("INSERT INTO \"Series\" (\"title\", \"shortTitle\", \"language\", "
                                  "\"serialCount\", \"edition\", \"coverPath\", \"id\") "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   seriesValues);
    writeValues(seriesId, xml);

    const QVariant modified = info.getModifiedDate().isValid()
                                  ? QVariant(info.getModifiedDate().toString(Qt::ISODate))
                                  : QVariant();
    // The format given by the caller comes first, then the one named in the metadata; when both
    // are None, the volume is taken for a book database.
    const int format = fileFormat != Vesk::Document::DocumentFormat::None ? int(fileFormat)
                       : info.getFormat() == Vesk::Document::DocumentFormat::None
                           ? int(Vesk::Document::DocumentFormat::Mbk)
                           : int(info.getFormat());
    if (!filePath.isEmpty()) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const QString id = info.getId();
        // Has to be read before the row is replaced below. It stays null when the volume was not
        // on disk before, and then no change of format is reported to the index.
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
        // This record must be written before reportPreferredFile runs, since that chooses among
        // the volume's file records and the new file has to be one of them.
        db.execute(QStringLiteral("INSERT OR REPLACE INTO \"DocumentFile\" (\"documentId\", \"format\", "
                                  "\"filePath\", \"importedAt\") VALUES (?, ?, ?, ?)"),
                   {id, format, filePath, now});
        // The row now names the file just imported, which may not be the one to report. If a PDF
        // is added beside a book database, the row goes back to the book database and the index
        // state stays; if a book database joins a PDF, the reported format changes and the volume
        // is indexed again.
        reportPreferredFile(db, id);
        // The index reads the reported file: when that changed format, the
        // volume is indexed again, even if both imports fell in one second.
        const QVariant reportedNow =
            db.select(QStringLiteral("SELECT \"format\" FROM \"Document\" WHERE \"id\" = ?"), {id}, 1)
                .value(0)
                .value(0);
        if (!reportedBefore.isNull() && reportedBefore.toInt() != reportedNow.toInt())
            IndexStateStore(m_db).setNotIndexed(id);
        return;
    }
    // As with the series, the id is last so that one list fits both the UPDATE and the INSERT. The
    // INSERT appends the import time and sets the downloaded flag to 0 in its SQL.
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

int SeriesStore::recordDescriptions(const QStringList& documentXmls,
                                    const std::function<void(const QString&)>& log)
{
    int recorded = 0;
    TransactionManager tm(m_db->begin());
    for (const QString& xml : documentXmls) {
        const auto info = Vesk::Document::Metadata::MetaDataParser::parseDocument(xml, QByteArray(), {});
        const auto series = info->getSeriesInfo();
        const QString seriesId = series ? series->getId() : QString();
        // The check comes before anything is written, and a refused description is logged and
        // skipped without stopping the others. It is not counted in the result.
        if (!isSafeId(info->getId()) || !isSafeId(seriesId)) {
            log(QStringLiteral("Refused a book description: its volume or series id (\"%1\", \"%2\") "
                               "is missing or not made of letters, digits and \"_\"")
                    .arg(info->getId(), seriesId));
            continue;
        }
        // A volume on disk keeps what its own package said of it.
        if (!m_db->select(
                     QStringLiteral("SELECT 1 FROM \"Document\" WHERE \"id\" = ? AND \"downloaded\" = 1"),
                     {info->getId()}, 1)
                 .isEmpty())
            continue;
        // The empty cover path is bound as NULL, so coalesce keeps a cover the series already has;
        // the empty file path selects the branch that writes a description only.
        recordVolume(*info, xml, seriesId, QString(), QString());
        ++recorded;
    }
    tm.commitIfOwner();
    return recorded;
}

int SeriesStore::recordSeriesDescriptions(const QMap<QString, QString>& descriptions,
                                          const std::function<void(const QString&)>& log)
{
    QStringList xmls;
    for (auto it = descriptions.constBegin(); it != descriptions.constEnd(); ++it) {
        const auto info =
            Vesk::Document::Metadata::MetaDataParser::parseDocument(it.value(), QByteArray(), {});
        const auto series = info->getSeriesInfo();
        // The key must equal the series id inside the XML. Otherwise a description filed under one
        // series would overwrite the title and values of another.
        if (!series || series->getId() != it.key()) {
            log(QStringLiteral("Refused the description given for series \"%1\": it describes another")
                    .arg(it.key().left(64)));
            continue;
        }
        // Only series the library has no book of on disk are described
        // anew: what a downloaded book's package said stays.
        if (downloadedVolumes(it.key()) > 0)
            continue;
        xmls << it.value();
    }
    // The texts are parsed again there and their ids checked, so the count returned can be lower
    // than the number passed on.
    return xmls.isEmpty() ? 0 : recordDescriptions(xmls, log);
}

void SeriesStore::remove(const QStringList& seriesIds)
{
    TransactionManager tm(m_db->begin());
    for (const QString& id : seriesIds) {
        // The order matters: file records are found through the rows of "Document", so they must
        // go before those rows do. Only database rows are deleted here, not the files themselves;
        // a caller that needs their paths has to ask volumeFiles first.
        for (const char* sql : {"DELETE FROM \"DocumentFile\" WHERE \"documentId\" IN "
                                "(SELECT \"id\" FROM \"Document\" WHERE \"seriesId\" = ?)",
                                "DELETE FROM \"Document\" WHERE \"seriesId\" = ?",
                                "DELETE FROM \"SeriesValue\" WHERE \"seriesId\" = ?",
                                "DELETE FROM \"Recent\" WHERE \"seriesId\" = ?"})
            m_db->execute(QString::fromLatin1(sql), {id});
        CollectionStore(m_db).forgetSeries(id);
        m_db->execute(QStringLiteral("DELETE FROM \"Series\" WHERE \"id\" = ?"), {id});
    }
    tm.commitIfOwner();
}

} // namespace Vesk::Library
