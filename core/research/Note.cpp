#include "core/research/Note.h"

#include "core/document/IDocItem.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/IPage.h"
#include "core/document/IRange.h"
#include "core/document/ISection.h"
#include "core/document/IStory.h"
#include "core/i18n/Translation.h"
#include "core/library/LibraryService.h"
#include "core/research/NoteManager.h"
#include "core/text/TextPreProcess.h"
#include "platform/db/Database.h"
#include "platform/db/Exceptions.h"

namespace Vesk::Research::Model {

namespace {

const QString noteColumns = QStringLiteral(
    "SELECT \"id\", \"version\", \"createTime\", \"documentId\", \"storyType\", \"storyName\", "
    "\"startItemSerialNo\", \"startOffset\", \"endItemSerialNo\", \"endOffset\", \"title\", \"text\", "
    "\"annotate\", \"color\", \"noteBookId\" FROM \"Note\"");

QVariant colorValue(const QColor& color)
{
    return color.isValid() ? QVariant(color.name(QColor::HexRgb)) : QVariant();
}

QString plain(const QString& value)
{
    return value.isNull() ? QString(QLatin1String("")) : value;
}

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
    note->readRow(db, row);
    note->init(Db::CallbackEvent::PostLoad, db);
    return note;
}

void Note::readRow(Db::Database& db, const Db::Row& row)
{
    id = row.value(0).toInt();
    version = row.value(1).toInt();
    createTime = fromSeconds(row.value(2));
    documentId = row.value(3).toString();
    storyType = static_cast<Vesk::Document::StoryType>(row.value(4).toInt());
    storyName = row.value(5).toString();
    startItemSerialNo = row.value(6).toInt();
    startOffset = row.value(7).toInt();
    endItemSerialNo = row.value(8).toInt();
    endOffset = row.value(9).toInt();
    title = row.value(10).toString();
    text = row.value(11).toString();
    annotate = row.value(12).toString();
    const QString colorName = row.value(13).toString();
    color = colorName.isEmpty() ? QColor() : QColor(colorName);
    noteBookId = row.value(14).toInt();
    storedDocumentId = documentId;
    rangeChanged = false;
    tags.clear();
    for (const Db::Row& tag :
         db.select(QStringLiteral("SELECT t.\"name\" FROM \"NoteTag\" n JOIN \"Tag\" t ON "
                                  "t.\"id\" = n.\"tagId\" WHERE n.\"noteId\" = ?"),
                   {id}))
        tags.insert(tag.value(0).toString());
}

void Note::writeTags(Db::Database& db)
{
    db.execute(QStringLiteral("DELETE FROM \"NoteTag\" WHERE \"noteId\" = ?"), {id});
    for (const QString& name : qAsConst(tags)) {
        db.execute(QStringLiteral("INSERT OR IGNORE INTO \"Tag\" (\"name\") VALUES (?)"), {name});
        db.execute(QStringLiteral("INSERT OR IGNORE INTO \"NoteTag\" (\"noteId\", \"tagId\") "
                                  "SELECT ?, \"id\" FROM \"Tag\" WHERE \"name\" = ?"),
                   {id, name});
    }
    // A name no note carries any more is no longer offered.
    db.execute(QStringLiteral("DELETE FROM \"Tag\" WHERE \"id\" NOT IN (SELECT \"tagId\" FROM \"NoteTag\")"));
}

Note::Note(std::shared_ptr<NoteBook> noteBook)
{
    setNoteBook(noteBook);
}

std::shared_ptr<NoteBook> Note::getNoteBook() const
{
    if (noteBookId != 0)
        if (auto book = NoteBook::getNoteBook(noteBookId))
            return book;
    return NoteBook::getDefault();
}

void Note::setNoteBook(const std::shared_ptr<NoteBook>& noteBook)
{
    noteBookId = noteBook ? noteBook->getId() : 0;
}

void Note::resetTags(const QSet<QString>& names)
{
    tags.clear();
    for (const QString& name : names)
        if (!name.trimmed().isEmpty())
            tags.insert(name.trimmed());
}

QString Note::getStyleSheet(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("QTextBrowser{background-color: transparent;}");
    return QStringLiteral("QTextBrowser{background-color: rgba(%1, %2, %3, 90);}")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

QString Note::getAddressDisplay() const
{
    if (documentId.isEmpty())
        return QString();
    QString book = documentId;
    if (const auto record = Library::LibraryService::getInstance()->getDocument(documentId);
        record && !record->getTitle().isEmpty())
        book = record->getTitle();
    const auto range = getRange();
    const auto page = range ? range->getStartPage() : nullptr;
    if (!page || page->getNumber().isEmpty())
        return book;
    return vesk::tr("%1, page %2")
        .arg(book, Utility::TextPreProcess::localizeDigit(page->getNumber(), QLocale()));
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
    if (text.isEmpty())
        text = range->getPlainText();
    return true;
}

void Note::persistOrUpdate()
{
    auto* manager = NoteManager::getInstance();
    auto tm = manager->getTransaction();
    Db::Database& db = tm.database();
    if (noteBookId == 0)
        noteBookId = NoteBook::getDefault()->getId();
    const QVariantList rangeValues{
        textOrNull(documentId), int(storyType), storyName,    startItemSerialNo, startOffset,
        endItemSerialNo,        endOffset,      plain(title), plain(text),       plain(annotate),
        colorValue(color),      noteBookId};
    ensureDocument(db, documentId);
    if (id == 0) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        db.execute(QStringLiteral(
                       "INSERT INTO \"Note\" (\"id\", \"version\", \"createTime\", \"documentId\", "
                       "\"storyType\", \"storyName\", \"startItemSerialNo\", \"startOffset\", "
                       "\"endItemSerialNo\", \"endOffset\", \"title\", \"text\", \"annotate\", \"color\", "
                       "\"noteBookId\") VALUES (NULL, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QVariantList{now} + rangeValues);
        id = int(db.connection().lastInsertId());
        version = 1;
        writeTags(db);
        createTime = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), Qt::UTC);
        init(Db::CallbackEvent::PostPersist, db);
    } else {
        const int changed = db.execute(
            QStringLiteral("UPDATE \"Note\" SET \"version\" = \"version\" + 1, \"documentId\" = ?, "
                           "\"storyType\" = ?, \"storyName\" = ?, \"startItemSerialNo\" = ?, "
                           "\"startOffset\" = ?, \"endItemSerialNo\" = ?, \"endOffset\" = ?, \"title\" = ?, "
                           "\"text\" = ?, \"annotate\" = ?, \"color\" = ?, \"noteBookId\" = ? "
                           "WHERE \"id\" = ? AND \"version\" = ?"),
            rangeValues + QVariantList{id, version});
        if (changed == 0)
            refuseWrite(db, id);
        ++version;
        writeTags(db);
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
    db.execute(QStringLiteral("DELETE FROM \"NoteTag\" WHERE \"noteId\" = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM \"Tag\" WHERE \"id\" NOT IN (SELECT \"tagId\" FROM \"NoteTag\")"));
    markRemoval(db, storedDocumentId);
    init(Db::CallbackEvent::PostErase, db);
    tm.commitIfOwner();
    manager->notifyNotesChanged(storedDocumentId);
}

void Note::reload()
{
    if (id == 0)
        throw Db::ObjectNotPersistent();
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(noteColumns + QStringLiteral(" WHERE \"id\" = ?"), {id}, 1);
    if (rows.isEmpty())
        throw Db::ObjectNotPersistent();
    readRow(tm.database(), rows.first());
    init(Db::CallbackEvent::PostLoad, tm.database());
    tm.commitIfOwner();
}

std::shared_ptr<Note> Note::getNote(int id)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(noteColumns + QStringLiteral(" WHERE \"id\" = ?"), {id}, 1);
    return rows.isEmpty() ? nullptr : fromRow(tm.database(), rows.first());
}

// --- NoteBook ----------------------------------------------------------------

QList<std::shared_ptr<NoteBook>> NoteBook::getNoteBooks()
{
    getDefault();
    auto tm = NoteManager::getInstance()->getTransaction();
    QList<std::shared_ptr<NoteBook>> books;
    for (const Db::Row& row :
         tm.database().select(QStringLiteral("SELECT \"id\", \"title\" FROM \"NoteBook\" ORDER BY \"id\""))) {
        auto book = std::make_shared<NoteBook>();
        book->id = row.value(0).toInt();
        book->title = row.value(1).toString();
        books << book;
    }
    return books;
}

std::shared_ptr<NoteBook> NoteBook::getNoteBook(int id)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(
        QStringLiteral("SELECT \"id\", \"title\" FROM \"NoteBook\" WHERE \"id\" = ?"), {id}, 1);
    if (rows.isEmpty())
        return nullptr;
    auto book = std::make_shared<NoteBook>();
    book->id = rows.first().value(0).toInt();
    book->title = rows.first().value(1).toString();
    return book;
}

std::shared_ptr<NoteBook> NoteBook::getDefault()
{
    auto tm = NoteManager::getInstance()->getTransaction();
    Db::Database& db = tm.database();
    auto rows =
        db.select(QStringLiteral("SELECT \"id\", \"title\" FROM \"NoteBook\" ORDER BY \"id\""), {}, 1);
    if (rows.isEmpty()) {
        db.execute(QStringLiteral("INSERT INTO \"NoteBook\" (\"id\", \"title\") VALUES (1, ?)"),
                   {vesk::tr("My Notes")});
        rows = db.select(QStringLiteral("SELECT \"id\", \"title\" FROM \"NoteBook\" ORDER BY \"id\""), {}, 1);
    }
    tm.commitIfOwner();
    auto book = std::make_shared<NoteBook>();
    book->id = rows.first().value(0).toInt();
    book->title = rows.first().value(1).toString();
    return book;
}

QStringList Tag::getItemsStrList()
{
    auto tm = NoteManager::getInstance()->getTransaction();
    QStringList names;
    for (const Db::Row& row :
         tm.database().select(QStringLiteral("SELECT \"name\" FROM \"Tag\" ORDER BY \"name\"")))
        names << row.value(0).toString();
    return names;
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
