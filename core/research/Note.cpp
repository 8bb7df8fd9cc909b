#include "core/research/Note.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IRange.h"
#include "core/document/IStory.h"
#include "core/research/NoteManager.h"
#include "platform/db/Database.h"

namespace Vesk::Research::Model {

namespace {

const QString noteColumns = QStringLiteral(
    "SELECT \"id\", \"version\", \"createTime\", \"documentId\", \"storyType\", \"storyName\", "
    "\"startItemSerialNo\", \"startOffset\", \"endItemSerialNo\", \"endOffset\" FROM \"Note\"");

QDateTime fromSeconds(const QVariant& value)
{
    return value.isValid() ? QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC) : QDateTime();
}

// A null id binds NULL: a note without a range belongs to no book.
QVariant textOrNull(const QString& value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

void ensureDocument(Db::Database& db, const QString& documentId)
{
    if (!documentId.isEmpty())
        db.execute(QStringLiteral("INSERT OR IGNORE INTO \"Document\" (\"id\") VALUES (?)"), {documentId});
}

void markRemoval(Db::Database& db, const QString& documentId)
{
    if (!documentId.isEmpty())
        db.execute(QStringLiteral("UPDATE \"Document\" SET \"lastRemoveTime\" = ? WHERE \"id\" = ?"),
                   {QDateTime::currentDateTimeUtc(), documentId});
}

// A write that changed no row: the row is gone, or another write came first.
[[noreturn]] void refuseWrite(Db::Database& db, int id)
{
    if (db.select(QStringLiteral("SELECT 1 FROM \"Note\" WHERE \"id\" = ?"), {id}, 1).isEmpty())
        throw Db::ObjectNotPersistent();
    throw Db::ObjectChanged();
}

} // namespace

Note::Note() = default;

const QString& Note::selectSql()
{
    return noteColumns;
}

std::shared_ptr<Note> Note::fromRow(Db::Database& db, const Db::Row& row)
{
    auto note = std::make_shared<Note>();
    note->id = row.value(0).toInt();
    note->version = row.value(1).toInt();
    note->createTime = fromSeconds(row.value(2));
    note->documentId = row.value(3).toString();
    note->storyType = static_cast<Vesk::Document::StoryType>(row.value(4).toInt());
    note->storyName = row.value(5).toString();
    note->startItemSerialNo = row.value(6).toInt();
    note->startOffset = row.value(7).toInt();
    note->endItemSerialNo = row.value(8).toInt();
    note->endOffset = row.value(9).toInt();
    note->storedDocumentId = note->documentId;
    note->init(Db::CallbackEvent::PostLoad, db);
    return note;
}

std::shared_ptr<Vesk::Document::IRange> Note::getRange() const
{
    using namespace Vesk::Document;
    if (documentId.isEmpty())
        return nullptr;
    auto document = IDocumentFactory::instance()->createReusableDocument(documentId);
    if (!document)
        return nullptr;
    auto story = document->getStory(storyType, storyName);
    if (!story)
        return nullptr;
    auto start = document->getItemBySerialNo(story, startItemSerialNo);
    auto end = document->getItemBySerialNo(story, endItemSerialNo);
    if (!start || !end)
        return nullptr;
    auto range = start->getRange();
    if (!range || !range->setRange(start, startOffset, end, endOffset))
        return nullptr;
    return range;
}

bool Note::setRange(const std::shared_ptr<const Vesk::Document::IRange>& range)
{
    if (!range) {
        documentId.clear();
        storyName.clear();
        storyType = Vesk::Document::StoryType::MainText;
        startItemSerialNo = startOffset = endItemSerialNo = endOffset = 0;
        rangeChanged = true;
        return true;
    }
    if (!range->isValid())
        return false;
    auto document = range->getDocument();
    auto story = range->getStory();
    const QString id = document ? document->getId() : QString();
    if (id.isEmpty() || !story)
        return false;
    documentId = id;
    storyType = story->getType();
    storyName = story->getName();
    startItemSerialNo = range->getStartItem()->getSerialNo();
    startOffset = range->getStartOffset();
    endItemSerialNo = range->getEndItem()->getSerialNo();
    endOffset = range->getEndOffset();
    rangeChanged = true;
    return true;
}

void Note::persistOrUpdate()
{
    auto* manager = NoteManager::getInstance();
    auto tm = manager->getTransaction();
    Db::Database& db = tm.database();
    const QVariantList rangeValues{
        textOrNull(documentId), int(storyType), storyName, startItemSerialNo, startOffset,
        endItemSerialNo,        endOffset};
    ensureDocument(db, documentId);
    if (id == 0) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        db.execute(
            QStringLiteral("INSERT INTO \"Note\" (\"id\", \"version\", \"createTime\", \"documentId\", "
                           "\"storyType\", \"storyName\", \"startItemSerialNo\", \"startOffset\", "
                           "\"endItemSerialNo\", \"endOffset\") VALUES (NULL, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList{now} + rangeValues);
        id = int(db.connection().lastInsertId());
        version = 1;
        createTime = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), Qt::UTC);
        init(Db::CallbackEvent::PostPersist, db);
    } else {
        const int changed = db.execute(
            QStringLiteral("UPDATE \"Note\" SET \"version\" = \"version\" + 1, \"documentId\" = ?, "
                           "\"storyType\" = ?, \"storyName\" = ?, \"startItemSerialNo\" = ?, "
                           "\"startOffset\" = ?, \"endItemSerialNo\" = ?, \"endOffset\" = ? "
                           "WHERE \"id\" = ? AND \"version\" = ?"),
            rangeValues + QVariantList{id, version});
        if (changed == 0)
            refuseWrite(db, id);
        ++version;
        // The anchor of the old place is stale: the book rebuilds its anchors.
        if (rangeChanged)
            markRemoval(db, storedDocumentId);
        init(Db::CallbackEvent::PostUpdate, db);
    }
    tm.commitIfOwner();
    const QString previous = storedDocumentId;
    storedDocumentId = documentId;
    rangeChanged = false;
    if (!previous.isEmpty() && previous != documentId)
        manager->notifyNotesChanged(previous);
    manager->notifyNotesChanged(documentId);
}

void Note::remove()
{
    if (id == 0)
        throw Db::ObjectNotPersistent();
    auto* manager = NoteManager::getInstance();
    auto tm = manager->getTransaction();
    Db::Database& db = tm.database();
    if (db.execute(QStringLiteral("DELETE FROM \"Note\" WHERE \"id\" = ? AND \"version\" = ?"),
                   {id, version}) == 0)
        refuseWrite(db, id);
    markRemoval(db, storedDocumentId);
    init(Db::CallbackEvent::PostErase, db);
    tm.commitIfOwner();
    manager->notifyNotesChanged(storedDocumentId);
}

std::shared_ptr<Note> Note::getNote(int id)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(noteColumns + QStringLiteral(" WHERE \"id\" = ?"), {id}, 1);
    return rows.isEmpty() ? nullptr : fromRow(tm.database(), rows.first());
}

// --- Document ----------------------------------------------------------------

std::shared_ptr<Document> Document::getInstance(const QString& id)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(
        QStringLiteral("SELECT \"id\", \"lastRemoveTime\" FROM \"Document\" WHERE \"id\" = ?"), {id}, 1);
    if (rows.isEmpty())
        return nullptr;
    auto record = std::make_shared<Document>();
    record->id = rows.first().value(0).toString();
    record->lastRemoveTime = fromSeconds(rows.first().value(1));
    return record;
}

QList<std::shared_ptr<Note>> Document::getNotes() const
{
    return getNewNotes(QDateTime());
}

QList<std::shared_ptr<Note>> Document::getNewNotes(const QDateTime& since) const
{
    auto tm = NoteManager::getInstance()->getTransaction();
    QString sql = noteColumns + QStringLiteral(" WHERE \"documentId\" = ?");
    QVariantList values{id};
    if (since.isValid()) {
        sql += QStringLiteral(" AND \"createTime\" >= ?");
        values << since;
    }
    QList<std::shared_ptr<Note>> notes;
    for (const Db::Row& row : tm.database().select(sql + QStringLiteral(" ORDER BY \"id\""), values))
        notes << Note::fromRow(tm.database(), row);
    return notes;
}

int Document::getNotesCount() const
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(
        QStringLiteral("SELECT count(*) FROM \"Note\" WHERE \"documentId\" = ?"), {id}, 1);
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

} // namespace Vesk::Research::Model
