/*
 * Turns a stretch of a book's text into a stored research and back, and maps researches and the
 * ResearchDBInfo row to SQL. A Research copies its position out of a Range in two forms: item
 * serial numbers with offsets, used for ordering and for rebuilding the range, and section title,
 * page number and offset, used for addresses. Rows are loaded without their document, so
 * setDocument must be called before getRange, the neighbour lookups or remove can do anything. In
 * the mapping part, column lists, row indexes and bound values depend on one shared order.
 */
#include "document/odb/Research.h"

#include "document/odb/DocItem.h"
#include "document/odb/Document.h"
#include "document/odb/Mapping.h"
#include "document/odb/Range.h"

namespace Vesk::Document::ODB {

// Breaks the flag set into its single bits and matches the type column against that list, since a
// stored research has one type. For example, types 5 gives the list 1, 4. With no flags set the
// result is an empty query, which adds no condition on the type.
Db::Query researchTypeFilter(IResearch::Types types)
{
    const quint32 value = quint32(int(types));
    if (value == 0)
        return {};
    QVariantList bits;
    // The counter is wider than the value on purpose. With 32 bits, a value that has its top bit
    // set would let the shift wrap to 0, and the loop would never end.
    for (quint64 bit = 1; bit <= value; bit <<= 1)
        if (value & bit)
            bits << qint64(bit);
    return col("Research", "type").in(bits);
}

Research::Research(Type type, const QString& data, const Range& range) : type(type), data(data)
{
    const auto startItem = range.getStartItem();
    const auto endItem = range.getEndItem();
    // A range without items stores serial number 0 here. Range::createResearch refuses such ranges
    // before it gets this far.
    startItemSerialNo = startItem ? startItem->getSerialNo() : 0;
    endItemSerialNo = endItem ? endItem->getSerialNo() : 0;
    startOffsetInItem = range.getStartOffset();
    endOffsetInItem = range.getEndOffset();
    // The addresses are worked out now and stored as text and numbers, so getStartAddress and
    // getEndAddress later need no lookup in the book.
    const Address start(range.getStartBoundary());
    const Address end(range.getEndBoundary());
    startSectionTitle = start.getSectionTitle();
    endSectionTitle = end.getSectionTitle();
    startPageNumber = start.getPageNumber();
    endPageNumber = end.getPageNumber();
    startOffsetInPage = start.getOffset();
    endOffsetInPage = end.getOffset();
}

Research::~Research() = default;

QString Research::getId() const
{
    return QString::number(id);
}

// Without a document the address still carries title, page and offset, only with a null book id.
Address Research::getStartAddress() const
{
    return Address(document ? document->getId() : QString(), startSectionTitle, startPageNumber,
                   startOffsetInPage);
}

Address Research::getEndAddress() const
{
    return Address(document ? document->getId() : QString(), endSectionTitle, endPageNumber, endOffsetInPage);
}

// Rebuilds the range from the item anchor; the stored titles and page numbers play no part.
// Returns null when there is no document, no open database or no matching item.
std::shared_ptr<IRange> Research::getRange() const
{
    if (!document)
        return nullptr;
    // A document hands out researches only once it has been opened.
    auto db = document->getMainDB();
    if (!db)
        return nullptr;
    // Joins the thread's reading of the book when there is one.
    TransactionManager tm(db->begin());
    // The stored serial numbers are used directly as the key by which DocItem rows are found.
    auto start = Db::find<DocItem>(tm.database(), startItemSerialNo);
    auto end = Db::find<DocItem>(tm.database(), endItemSerialNo);
    if (!start || !end)
        return nullptr; // the anchor does not fit the book
    // The offsets are passed on as stored, without a check against the item lengths. The Range
    // constructor expects both items to be in the same story.
    return std::make_shared<Range>(start, startOffsetInItem, end, endOffsetInItem);
}

std::shared_ptr<const IDocument> Research::getDocument() const
{
    return document;
}

void Research::setDocument(std::shared_ptr<const Document> value)
{
    document = std::move(value);
}

// Finds the closest research in book order, comparing start item, then start offset, then id. The
// id settles ties: with A (item 5, offset 10, id 3), B (5, 10, id 7) and C (6, 0, id 1), going
// forward from A gives B, then C. Without it, B would be skipped.
std::shared_ptr<IResearch> Research::neighbour(Types types, bool forward) const
{
    if (!document)
        return nullptr;
    auto tm = document->researchTransaction();
    if (!tm)
        return nullptr;
    const auto startItem = col("Research", "startItemSerialNo");
    const auto startOffset = col("Research", "startOffsetInItem");
    const auto key = col("Research", "id");
    Db::Query position;
    const char* direction;
    if (forward) {
        position = startItem > startItemSerialNo ||
                   (startItem == startItemSerialNo && startOffset > startOffsetInItem) ||
                   (startItem == startItemSerialNo && startOffset == startOffsetInItem && key > id);
        direction = "ASC";
    } else {
        position = startItem < startItemSerialNo ||
                   (startItem == startItemSerialNo && startOffset < startOffsetInItem) ||
                   (startItem == startItemSerialNo && startOffset == startOffsetInItem && key < id);
        direction = "DESC";
    }
    // The sort must use the same three columns as the position test, all in the direction of
    // travel, so that the first row is the nearest one.
    const Db::Query condition = (position && researchTypeFilter(types)) + "ORDER BY" + startItem + direction +
                                "," + startOffset + direction + "," + key + direction;
    auto found = Db::queryOne<Research>(tm->database(), condition);
    // A loaded row does not know its document. Passing it on lets a caller keep stepping from the
    // result.
    if (found)
        found->setDocument(document);
    return found;
}

std::shared_ptr<IResearch> Research::getNext(Types types) const
{
    return neighbour(types, true);
}

std::shared_ptr<IResearch> Research::getPrevious(Types types) const
{
    return neighbour(types, false);
}

// Deletes the row but leaves this object as it was. Its position fields stay filled, so getNext
// and getPrevious still work from the old place.
void Research::remove()
{
    if (!document)
        return;
    auto tm = document->researchTransaction();
    if (!tm)
        return;
    Db::eraseQuery<Research>(tm->database(), col("Research", "id") == id);
    tm->commitIfOwner();
}

// --- ResearchDBInfo ------------------------------------------------------------

void ResearchDBInfo::setSyncLastTime(const QDateTime& time)
{
    syncLastTime = time;
    // Without a database the new time is kept in memory only.
    if (auto* db = getDB())
        Db::update(*db, *this);
}

// If there are several rows, the one with the lowest id counts.
std::shared_ptr<ResearchDBInfo> ResearchDBInfo::getInstance(Db::Database& db)
{
    return Db::queryOne<ResearchDBInfo>(db, Db::Query("ORDER BY") + col("ResearchDBInfo", "id"));
}

} // namespace Vesk::Document::ODB

// --- mapping ---------------------------------------------------------------------

namespace Vesk::Db {

using Document::ODB::Research;
using Document::ODB::ResearchDBInfo;

namespace {
// The order here fixes the indexes that fromRow reads: id is 0, startItemSerialNo is 9,
// endOffsetInItem is 12. A new column has to be added in both places.
const char* const researchColumns = "\"Research\".\"id\", \"Research\".\"type\", \"Research\".\"data\", "
                                    "\"Research\".\"startSectionTitle\", \"Research\".\"endSectionTitle\", "
                                    "\"Research\".\"startPageNumber\", \"Research\".\"endPageNumber\", "
                                    "\"Research\".\"startOffsetInPage\", \"Research\".\"endOffsetInPage\", "
                                    "\"Research\".\"startItemSerialNo\", \"Research\".\"endItemSerialNo\", "
                                    "\"Research\".\"startOffsetInItem\", \"Research\".\"endOffsetInItem\"";
} // namespace

// Ends after the table name so that a condition or an ORDER BY can follow.
QString Traits<Research>::querySql()
{
    return QStringLiteral("SELECT ") + QLatin1String(researchColumns) + QStringLiteral(" FROM \"Research\"");
}

QString Traits<Research>::findSql()
{
    return querySql() + QStringLiteral(" WHERE \"Research\".\"id\"=?");
}

std::shared_ptr<Research> Traits<Research>::fromRow(Database& db, const Row& row)
{
    std::shared_ptr<Research> r(new Research);
    r->id = row.value(0).toInt();
    r->type = static_cast<Research::Type>(row.value(1).toInt());
    r->data = row.value(2).toString();
    r->startSectionTitle = row.value(3).toString();
    r->endSectionTitle = row.value(4).toString();
    r->startPageNumber = row.value(5).toString();
    r->endPageNumber = row.value(6).toString();
    r->startOffsetInPage = row.value(7).toInt();
    r->endOffsetInPage = row.value(8).toInt();
    r->startItemSerialNo = row.value(9).toInt();
    r->endItemSerialNo = row.value(10).toInt();
    r->startOffsetInItem = row.value(11).toInt();
    r->endOffsetInItem = row.value(12).toInt();
    // Called once the fields are filled, so the PostLoad step sees a complete object.
    r->init(CallbackEvent::PostLoad, db);
    return r;
}

QString Traits<Research>::insertSql()
{
    return QStringLiteral(
        "INSERT INTO \"Research\" (\"id\", \"type\", \"data\", \"startSectionTitle\", "
        "\"endSectionTitle\", \"startPageNumber\", \"endPageNumber\", \"startOffsetInPage\", "
        "\"endOffsetInPage\", \"startItemSerialNo\", \"endItemSerialNo\", "
        "\"startOffsetInItem\", \"endOffsetInItem\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// The twelve columns without the id, in the order shared by the INSERT and UPDATE texts.
QVariantList Traits<Research>::columnValues(const Research& r)
{
    return {int(r.type),         r.data,
            r.startSectionTitle, r.endSectionTitle,
            r.startPageNumber,   r.endPageNumber,
            r.startOffsetInPage, r.endOffsetInPage,
            r.startItemSerialNo, r.endItemSerialNo,
            r.startOffsetInItem, r.endOffsetInItem};
}

QVariantList Traits<Research>::insertValues(const Research& r)
{
    // The null id comes first, for the first placeholder, and makes SQLite assign the next key.
    return QVariantList{QVariant()} + columnValues(r);
}

QString Traits<Research>::updateSql()
{
    return QStringLiteral(
        "UPDATE \"Research\" SET \"type\"=?, \"data\"=?, \"startSectionTitle\"=?, "
        "\"endSectionTitle\"=?, \"startPageNumber\"=?, \"endPageNumber\"=?, "
        "\"startOffsetInPage\"=?, \"endOffsetInPage\"=?, \"startItemSerialNo\"=?, "
        "\"endItemSerialNo\"=?, \"startOffsetInItem\"=?, \"endOffsetInItem\"=? WHERE \"id\"=?");
}

QVariantList Traits<Research>::updateValues(const Research& r)
{
    // The id goes last here, because the WHERE clause holds the thirteenth placeholder.
    return columnValues(r) + QVariantList{r.id};
}

QString Traits<Research>::eraseSql()
{
    return QStringLiteral("DELETE FROM \"Research\" WHERE \"id\"=?");
}

// Has no WHERE of its own: run without a condition it would empty the table. Research::remove
// supplies the id.
QString Traits<Research>::eraseQuerySql()
{
    return QStringLiteral("DELETE FROM \"Research\"");
}

QString Traits<ResearchDBInfo>::querySql()
{
    return QStringLiteral(
        "SELECT \"ResearchDBInfo\".\"id\", \"ResearchDBInfo\".\"syncLastTime\" FROM \"ResearchDBInfo\"");
}

QString Traits<ResearchDBInfo>::findSql()
{
    return querySql() + QStringLiteral(" WHERE \"ResearchDBInfo\".\"id\"=?");
}

std::shared_ptr<ResearchDBInfo> Traits<ResearchDBInfo>::fromRow(Database& db, const Row& row)
{
    auto info = std::make_shared<ResearchDBInfo>();
    info->id = row.value(0).toInt();
    // A value that is present is read as seconds since the epoch in UTC, so 86400 becomes midnight
    // on 2 January 1970. Otherwise syncLastTime keeps its initial state.
    if (row.value(1).isValid())
        info->syncLastTime = QDateTime::fromSecsSinceEpoch(row.value(1).toLongLong(), Qt::UTC);
    info->init(CallbackEvent::PostLoad, db);
    return info;
}

QString Traits<ResearchDBInfo>::insertSql()
{
    return QStringLiteral("INSERT INTO \"ResearchDBInfo\" (\"id\", \"syncLastTime\") VALUES (?, ?)");
}

QVariantList Traits<ResearchDBInfo>::insertValues(const ResearchDBInfo& r)
{
    return {QVariant(), r.syncLastTime};
}

QString Traits<ResearchDBInfo>::updateSql()
{
    return QStringLiteral("UPDATE \"ResearchDBInfo\" SET \"syncLastTime\"=? WHERE \"id\"=?");
}

QVariantList Traits<ResearchDBInfo>::updateValues(const ResearchDBInfo& r)
{
    // Bound in the order of the UPDATE text, the time first and then the id for its WHERE.
    return {r.syncLastTime, r.id};
}

QString Traits<ResearchDBInfo>::eraseSql()
{
    return QStringLiteral("DELETE FROM \"ResearchDBInfo\" WHERE \"id\"=?");
}

QString Traits<ResearchDBInfo>::eraseQuerySql()
{
    return QStringLiteral("DELETE FROM \"ResearchDBInfo\"");
}

} // namespace Vesk::Db
