/*
 * Reads and writes the notes, notebooks, tags and book records of the research database. Rows
 * become objects through the fromRow and readRow functions, which rely on the column order of the
 * SELECT texts kept here. Saving or deleting a note, notebook or tag takes a transaction from
 * NoteManager, runs its statements, calls commitIfOwner and then sends a change notice. Notes
 * carry a version number that lets a stale copy be refused. Notebooks and tags also serve as tree
 * nodes, hung under a root object that getRoot makes in memory.
 */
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

#include <QDataStream>
#include <QMimeData>

namespace Vesk::Research::Model {

namespace {

// readRow takes these fifteen columns by position, from 0 for the id to 14 for the notebook. A
// column added or moved here must be changed there too.
const QString noteColumns = QStringLiteral(
    "SELECT \"id\", \"version\", \"createTime\", \"documentId\", \"storyType\", \"storyName\", "
    "\"startItemSerialNo\", \"startOffset\", \"endItemSerialNo\", \"endOffset\", \"title\", \"text\", "
    "\"annotate\", \"color\", \"noteBookId\" FROM \"Note\"");

// An invalid colour is kept as no value, which readRow turns back into an invalid colour. The
// HexRgb form, such as "#ff8000", drops the alpha part.
QVariant colorValue(const QColor& color)
{
    return color.isValid() ? QVariant(color.name(QColor::HexRgb)) : QVariant();
}

// Makes a null string empty, so that both are bound as the same value when stored and when
// compared.
QString plain(const QString& value)
{
    return value.isNull() ? QString(QLatin1String("")) : value;
}

// Times are read back as whole seconds since the epoch, in UTC. An invalid value gives an invalid
// time.
QDateTime fromSeconds(const QVariant& value)
{
    return value.isValid() ? QDateTime::fromSecsSinceEpoch(value.toLongLong(), Qt::UTC) : QDateTime();
}

// A null id binds NULL: a note without a range belongs to no book.
QVariant textOrNull(const QString& value)
{
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// Keeps the book's title beside its id, so that a program without the
// reader's library can name the book.
void ensureDocument(Db::Database& db, const QString& documentId)
{
    if (documentId.isEmpty())
        return;
    // The row is made first and left alone if it exists. The title is then updated only when the
    // library knows one, so a title stored earlier survives the book's leaving the library.
    db.execute(QStringLiteral("INSERT OR IGNORE INTO \"Document\" (\"id\") VALUES (?)"), {documentId});
    const auto record = Library::LibraryService::getInstance()->getDocument(documentId);
    if (record && !record->getTitle().isEmpty())
        db.execute(QStringLiteral("UPDATE \"Document\" SET \"title\" = ? WHERE \"id\" = ?"),
                   {record->getTitle(), documentId});
}

QString storedDocumentTitle(const QString& documentId)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(
        QStringLiteral("SELECT \"title\" FROM \"Document\" WHERE \"id\" = ?"), {documentId}, 1);
    tm.commitIfOwner();
    return rows.isEmpty() ? QString() : rows.first().value(0).toString();
}

void markRemoval(Db::Database& db, const QString& documentId)
{
    // The stamp goes on an existing Document row; without one the statement changes nothing.
    if (!documentId.isEmpty())
        db.execute(QStringLiteral("UPDATE \"Document\" SET \"lastRemoveTime\" = ? WHERE \"id\" = ?"),
                   {QDateTime::currentDateTimeUtc(), documentId});
}

// A write that changed no row: the row is gone, or another write came first.
[[noreturn]] void refuseWrite(Db::Database& db, int id)
{
    // The refused writes match on id and version together. If the id alone still finds a row, the
    // version must have moved on.
    if (db.select(QStringLiteral("SELECT 1 FROM \"Note\" WHERE \"id\" = ?"), {id}, 1).isEmpty())
        throw Db::ObjectNotPersistent();
    throw Db::ObjectChanged();
}

} // namespace

Note::Note() = default;

const QString& Note::selectSql()
{
    // The text ends after the table name, so a WHERE or ORDER BY can be appended, as reload and
    // getNote do with the same string.
    return noteColumns;
}

std::shared_ptr<Note> Note::fromRow(Db::Database& db, const Db::Row& row)
{
    auto note = std::make_shared<Note>();
    note->readRow(db, row);
    // Runs after all fields and tags are filled, so the PostLoad callback sees the complete note.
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
    // Remembers the book as the database has it. setRange may change documentId later, while
    // saving and removing still need the old book to mark and notify.
    storedDocumentId = documentId;
    rangeChanged = false;
    // reload fills an object already in use, so the old names are cleared first. The tags come
    // from a second query, run for each note read.
    tags.clear();
    for (const Db::Row& tag :
         db.select(QStringLiteral("SELECT t.\"name\" FROM \"NoteTag\" n JOIN \"Tag\" t ON "
                                  "t.\"id\" = n.\"tagId\" WHERE n.\"noteId\" = ?"),
                   {id}))
        tags.insert(tag.value(0).toString());
}

// Replaces the note's links as a whole. Going from tags a and b to b and c deletes both links,
// creates c if needed and links b and c; the tag a itself stays in the Tag table. The note must
// already have its id.
void Note::writeTags(Db::Database& db)
{
    db.execute(QStringLiteral("DELETE FROM \"NoteTag\" WHERE \"noteId\" = ?"), {id});
    for (const QString& name : qAsConst(tags)) {
        // An existing name is ignored and keeps its parent. A new one is stored without a parent,
        // so Tag::getRoot shows it at the top.
        db.execute(QStringLiteral("INSERT OR IGNORE INTO \"Tag\" (\"name\") VALUES (?)"), {name});
        db.execute(QStringLiteral("INSERT OR IGNORE INTO \"NoteTag\" (\"noteId\", \"tagId\") "
                                  "SELECT ?, \"id\" FROM \"Tag\" WHERE \"name\" = ?"),
                   {id, name});
    }
}

Note::Note(std::shared_ptr<NoteBook> noteBook)
{
    setNoteBook(noteBook);
}

std::shared_ptr<NoteBook> Note::getNoteBook() const
{
    // Both a note without a notebook and one whose notebook no longer exists are shown in the
    // default notebook.
    if (noteBookId != 0)
        if (auto book = NoteBook::getNoteBook(noteBookId))
            return book;
    return NoteBook::getDefault();
}

void Note::setNoteBook(const std::shared_ptr<NoteBook>& noteBook)
{
    // Zero means not chosen yet; persistOrUpdate replaces it with the default notebook's id.
    noteBookId = noteBook ? noteBook->getId() : 0;
}

// Changes the object only; the database follows at the next persistOrUpdate. Blank names are
// dropped, and " a " and "a" end up as one tag.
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
    // The alpha of 90 out of 255 gives a tint of about 35 percent, so the background still shows
    // through.
    return QStringLiteral("QTextBrowser{background-color: rgba(%1, %2, %3, 90);}")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

QString Note::getAddressDisplay() const
{
    if (documentId.isEmpty())
        return QString();
    // The stored title comes first, then the library's, and the bare id when neither has one.
    QString book = storedDocumentTitle(documentId);
    if (book.isEmpty()) {
        const auto record = Library::LibraryService::getInstance()->getDocument(documentId);
        book = record && !record->getTitle().isEmpty() ? record->getTitle() : documentId;
    }
    const auto range = getRange();
    const auto page = range ? range->getStartPage() : nullptr;
    // The page needs the document to be opened and the range to be found in it. When that fails,
    // the book's name alone is the address.
    if (!page || page->getNumber().isEmpty())
        return book;
    return vesk::tr("%1, page %2")
        .arg(book, Utility::TextPreProcess::localizeDigit(page->getNumber(), QLocale()));
}

// Rebuilds the range from the stored numbers on each call: document by id, story by type and name,
// both end items by serial number, then the offsets. Null comes back as soon as one step finds
// nothing, for instance when the book cannot be opened.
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
    // The start item's own range serves as the object to work on and is then set to the stored
    // ends.
    auto range = start->getRange();
    if (!range || !range->setRange(start, startOffset, end, endOffset))
        return nullptr;
    return range;
}

bool Note::setRange(const std::shared_ptr<const Vesk::Document::IRange>& range)
{
    // A null range detaches the note from its book. The text stays, and rangeChanged makes the
    // next save mark the old book.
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
    // The tests come before the first assignment, so a refused range leaves the note as it was.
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
    // The passage is copied only into an empty text; words already there are not overwritten when
    // the note is moved to another range.
    if (text.isEmpty())
        text = range->getPlainText();
    return true;
}

void Note::persistOrUpdate()
{
    auto* manager = NoteManager::getInstance();
    auto tm = manager->getTransaction();
    Db::Database& db = tm.database();
    // Settled before the value list is built, so the stored row gets a real notebook id and not
    // zero.
    if (noteBookId == 0)
        noteBookId = NoteBook::getDefault()->getId();
    // These twelve values follow the placeholder order of both statements below. The INSERT puts
    // the creation time in front of them, the UPDATE puts the id and version behind; a new column
    // has to be added in all three places.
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
        // Read before writeTags, whose own inserts would replace the last inserted id.
        id = int(db.connection().lastInsertId());
        version = 1;
        writeTags(db);
        // Cut to whole seconds, as fromSeconds reads it back, so the object agrees with a later
        // load: 12:00:05.730 becomes 12:00:05.
        createTime = QDateTime::fromSecsSinceEpoch(now.toSecsSinceEpoch(), Qt::UTC);
        init(Db::CallbackEvent::PostPersist, db);
    } else {
        // The version in the condition guards against overwriting. If two copies hold version 3
        // and one saves, the row goes to 4; the other still asks for 3, changes no row and ends in
        // ObjectChanged.
        const int changed = db.execute(
            QStringLiteral("UPDATE \"Note\" SET \"version\" = \"version\" + 1, \"documentId\" = ?, "
                           "\"storyType\" = ?, \"storyName\" = ?, \"startItemSerialNo\" = ?, "
                           "\"startOffset\" = ?, \"endItemSerialNo\" = ?, \"endOffset\" = ?, \"title\" = ?, "
                           "\"text\" = ?, \"annotate\" = ?, \"color\" = ?, \"noteBookId\" = ? "
                           "WHERE \"id\" = ? AND \"version\" = ?"),
            rangeValues + QVariantList{id, version});
        if (changed == 0)
            refuseWrite(db, id);
        // Follows the increment made in the row; otherwise this object's next save would be
        // refused as stale.
        ++version;
        writeTags(db);
        // The anchor of the old place is stale: the book rebuilds its anchors.
        if (rangeChanged)
            markRemoval(db, storedDocumentId);
        init(Db::CallbackEvent::PostUpdate, db);
    }
    tm.commitIfOwner();
    // Kept aside because the next line overwrites it. A note that moved from one book to another
    // must be announced for both.
    const QString previous = storedDocumentId;
    storedDocumentId = documentId;
    rangeChanged = false;
    if (!previous.isEmpty() && previous != documentId)
        manager->notifyNotesChanged(previous);
    // For a note without a book this sends an empty id, the same general notice that announce
    // gives.
    manager->notifyNotesChanged(documentId);
}

void Note::remove()
{
    if (id == 0)
        throw Db::ObjectNotPersistent();
    auto* manager = NoteManager::getInstance();
    auto tm = manager->getTransaction();
    Db::Database& db = tm.database();
    // A copy that is behind the stored version may not delete the note either.
    if (db.execute(QStringLiteral("DELETE FROM \"Note\" WHERE \"id\" = ? AND \"version\" = ?"),
                   {id, version}) == 0)
        refuseWrite(db, id);
    db.execute(QStringLiteral("DELETE FROM \"NoteTag\" WHERE \"noteId\" = ?"), {id});
    // Uses the book known to the database and not documentId, which may hold a range that was
    // never saved.
    markRemoval(db, storedDocumentId);
    init(Db::CallbackEvent::PostErase, db);
    tm.commitIfOwner();
    manager->notifyNotesChanged(storedDocumentId);
}

// Overwrites the object with the stored row, so unsaved changes are lost and the version becomes
// current again. This is the way on after ObjectChanged.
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
    // An unknown id gives null and not an exception, unlike reload.
    return rows.isEmpty() ? nullptr : fromRow(tm.database(), rows.first());
}

// --- NoteBook ----------------------------------------------------------------

namespace {

const QString noteBookColumns = QStringLiteral("SELECT \"id\", \"title\", \"isDefault\" FROM \"NoteBook\"");

// Tells the programs that show notebooks, tags or notes to read them again.
void announce(const QStringList& documentIds = {})
{
    auto* manager = NoteManager::getInstance();
    for (const QString& documentId : documentIds)
        manager->notifyNotesChanged(documentId);
    // With no book to name, one notice with an empty id is sent, so removing a notebook that holds
    // no book notes is still announced.
    if (documentIds.isEmpty())
        manager->notifyNotesChanged(QString());
}

} // namespace

// Expects the column order of noteBookColumns: id, title, default flag.
std::shared_ptr<NoteBook> NoteBook::fromRow(const QVector<QVariant>& row)
{
    auto book = std::make_shared<NoteBook>();
    book->id = row.value(0).toInt();
    book->title = row.value(1).toString();
    book->defaultBook = row.value(2).toInt() != 0;
    return book;
}

QList<std::shared_ptr<NoteBook>> NoteBook::getNoteBooks()
{
    // Creates the first notebook when the table is empty, so the query below has at least one row.
    getDefault();
    auto tm = NoteManager::getInstance()->getTransaction();
    QList<std::shared_ptr<NoteBook>> books;
    for (const Db::Row& row :
         tm.database().select(noteBookColumns + QStringLiteral(" ORDER BY \"isDefault\" DESC, \"id\"")))
        books << fromRow(row);
    tm.commitIfOwner();
    return books;
}

std::shared_ptr<NoteBook> NoteBook::getNoteBook(int id)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(noteBookColumns + QStringLiteral(" WHERE \"id\" = ?"), {id}, 1);
    tm.commitIfOwner();
    return rows.isEmpty() ? nullptr : fromRow(rows.first());
}

std::shared_ptr<NoteBook> NoteBook::getNoteBook(const QString& title)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    // Nothing here keeps titles unique; among equal ones the lowest id comes first.
    const auto rows = tm.database().select(
        noteBookColumns + QStringLiteral(" WHERE \"title\" = ? ORDER BY \"id\""), {plain(title)}, 1);
    tm.commitIfOwner();
    return rows.isEmpty() ? nullptr : fromRow(rows.first());
}

std::shared_ptr<NoteBook> NoteBook::getDefault()
{
    auto tm = NoteManager::getInstance()->getTransaction();
    Db::Database& db = tm.database();
    // A flagged notebook sorts first, then the lowest id. With notebooks 1, 2 and 3 and the flag
    // on 2, the answer is 2; with no flag set, it is 1.
    const QString sql = noteBookColumns + QStringLiteral(" ORDER BY \"isDefault\" DESC, \"id\"");
    auto rows = db.select(sql, {}, 1);
    // An empty table gets its first notebook here, and the query runs again so that the new row is
    // read like any other. A mere lookup can thus write to the database.
    if (rows.isEmpty()) {
        db.execute(
            QStringLiteral("INSERT INTO \"NoteBook\" (\"id\", \"title\", \"isDefault\") VALUES (1, ?, 1)"),
            {vesk::tr("My Notes")});
        rows = db.select(sql, {}, 1);
    }
    tm.commitIfOwner();
    auto book = fromRow(rows.first());
    // Before any notebook was chosen the first one is the default.
    book->defaultBook = true;
    return book;
}

// The root is an object without a row of its own; the notebooks hang under it in the order of
// their ids.
std::shared_ptr<NoteBook> NoteBook::getRoot()
{
    auto root = std::make_shared<NoteBook>();
    root->title = vesk::tr("Notebooks");
    // Asked before the rows are read: this creates the first notebook if there is none and settles
    // which one counts as default even when no row carries the flag.
    const auto defaultId = getDefault()->getId();
    auto tm = NoteManager::getInstance()->getTransaction();
    for (const Db::Row& row : tm.database().select(noteBookColumns + QStringLiteral(" ORDER BY \"id\""))) {
        auto book = fromRow(row);
        // Replaces the stored flag, so that one node at most is marked.
        book->defaultBook = book->id == defaultId;
        book->attach(root);
    }
    tm.commitIfOwner();
    return root;
}

void NoteBook::setDefault()
{
    if (isRoot())
        return;
    auto tm = NoteManager::getInstance()->getTransaction();
    Db::Database& db = tm.database();
    // One statement sets the flag on this row and clears it on the others, so no moment exists
    // with two defaults.
    db.execute(QStringLiteral("UPDATE \"NoteBook\" SET \"isDefault\" = (\"id\" = ?)"), {id});
    tm.commitIfOwner();
    // Only this object learns of the change directly. Other notebook objects keep their old flag
    // until they are read again.
    defaultBook = true;
    announce();
}

int NoteBook::getNotesCount() const
{
    auto tm = NoteManager::getInstance()->getTransaction();
    // The second value bound is this object's default flag: notes stored with notebook 0 count for
    // the default notebook, matching getNoteBook.
    const auto rows = tm.database().select(
        QStringLiteral(
            "SELECT count(*) FROM \"Note\" WHERE \"noteBookId\" = ? OR (\"noteBookId\" = 0 AND ?)"),
        {id, defaultBook}, 1);
    tm.commitIfOwner();
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

bool NoteBook::removeFromDB()
{
    // The default notebook cannot go, since notes without a valid notebook fall back on it.
    if (isRoot() || getDefault()->getId() == id)
        return false;
    auto tm = NoteManager::getInstance()->getTransaction();
    Db::Database& db = tm.database();
    // Collected before the notes are deleted, because afterwards nothing tells which books they
    // belonged to. Notes without a book are skipped.
    QStringList documents;
    for (const Db::Row& row :
         db.select(QStringLiteral("SELECT DISTINCT \"documentId\" FROM \"Note\" "
                                  "WHERE \"noteBookId\" = ? AND \"documentId\" IS NOT NULL"),
                   {id}))
        documents << row.value(0).toString();
    // The links go first: the inner query finds them through the Note rows that the next statement
    // deletes.
    db.execute(QStringLiteral("DELETE FROM \"NoteTag\" WHERE \"noteId\" IN "
                              "(SELECT \"id\" FROM \"Note\" WHERE \"noteBookId\" = ?)"),
               {id});
    db.execute(QStringLiteral("DELETE FROM \"Note\" WHERE \"noteBookId\" = ?"), {id});
    for (const QString& documentId : qAsConst(documents))
        markRemoval(db, documentId);
    db.execute(QStringLiteral("DELETE FROM \"NoteBook\" WHERE \"id\" = ?"), {id});
    tm.commitIfOwner();
    announce(documents);
    return true;
}

ITreeNode::Pointer NoteBook::insertChild(int row, const QString& name)
{
    // Notebooks form a single level, so only the root takes children.
    if (!isRoot())
        return nullptr;
    auto tm = NoteManager::getInstance()->getTransaction();
    Db::Database& db = tm.database();
    db.execute(QStringLiteral("INSERT INTO \"NoteBook\" (\"title\", \"isDefault\") VALUES (?, 0)"),
               {plain(name.trimmed())});
    auto book = std::make_shared<NoteBook>();
    // The node gets the id of the row just inserted, so later renames and removals reach that row.
    book->id = int(db.connection().lastInsertId());
    book->title = name.trimmed();
    tm.commitIfOwner();
    // The position counts for this tree only and is not stored; a tree built anew by getRoot sorts
    // by id.
    book->attach(std::static_pointer_cast<NoteBook>(shared_from_this()), row);
    announce();
    return book;
}

bool NoteBook::storeTitle(const QString& value)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const int changed = tm.database().execute(
        QStringLiteral("UPDATE \"NoteBook\" SET \"title\" = ? WHERE \"id\" = ?"), {plain(value), id});
    tm.commitIfOwner();
    // No row changed means that the notebook has been deleted meanwhile, so the new title is
    // refused.
    if (changed == 0)
        return false;
    announce();
    return true;
}

// --- Tag ---------------------------------------------------------------------

namespace {
const QString tagColumns = QStringLiteral("SELECT \"id\", \"name\", \"parentId\" FROM \"Tag\"");
}

std::shared_ptr<Tag> Tag::fromRow(const QVector<QVariant>& row)
{
    auto tag = std::make_shared<Tag>();
    tag->id = row.value(0).toInt();
    tag->title = row.value(1).toString();
    // A tag stored without a parent reads as 0 here.
    tag->parentId = row.value(2).toInt();
    return tag;
}

QStringList Tag::getItemsStrList()
{
    auto tm = NoteManager::getInstance()->getTransaction();
    QStringList names;
    // A tag that still has an empty name, as TreeModel::insertRows creates it, is left out of the
    // list.
    for (const Db::Row& row : tm.database().select(
             QStringLiteral("SELECT \"name\" FROM \"Tag\" WHERE \"name\" <> '' ORDER BY \"name\"")))
        names << row.value(0).toString();
    tm.commitIfOwner();
    return names;
}

std::shared_ptr<Tag> Tag::getRoot()
{
    auto root = std::make_shared<Tag>();
    root->title = vesk::tr("Tags");
    auto tm = NoteManager::getInstance()->getTransaction();
    // All tags are loaded before one is attached, because in name order a child can come before
    // its parent.
    QList<std::shared_ptr<Tag>> tags;
    QHash<int, std::shared_ptr<Tag>> byId;
    for (const Db::Row& row :
         tm.database().select(tagColumns + QStringLiteral(" ORDER BY \"name\", \"id\""))) {
        auto tag = fromRow(row);
        tags << tag;
        byId.insert(tag->id, tag);
    }
    tm.commitIfOwner();
    for (const auto& tag : qAsConst(tags)) {
        // Tags are listed by name under their parent. A tag whose parent is
        // gone, or that would hang under itself, goes to the top.
        auto parent = byId.value(tag->parentId);
        for (auto up = parent; up; up = byId.value(up->parentId))
            if (up == tag || up->parentId == tag->id) {
                parent = nullptr;
                break;
            }
        // Following the order of the query keeps each parent's children sorted by name.
        tag->attach(parent ? parent : root);
    }
    return root;
}

std::shared_ptr<Tag> Tag::getTag(int id)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(tagColumns + QStringLiteral(" WHERE \"id\" = ?"), {id}, 1);
    tm.commitIfOwner();
    return rows.isEmpty() ? nullptr : fromRow(rows.first());
}

std::shared_ptr<Tag> Tag::getTag(const QString& title)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows =
        tm.database().select(tagColumns + QStringLiteral(" WHERE \"name\" = ?"), {plain(title)}, 1);
    tm.commitIfOwner();
    return rows.isEmpty() ? nullptr : fromRow(rows.first());
}

bool Tag::removeFromDB()
{
    if (isRoot())
        return false;
    auto tm = NoteManager::getInstance()->getTransaction();
    Db::Database& db = tm.database();
    // The tag and everything below it.
    const QString subtree =
        QStringLiteral("WITH RECURSIVE sub(\"id\") AS (SELECT ? UNION SELECT t.\"id\" FROM \"Tag\" t "
                       "JOIN sub ON t.\"parentId\" = sub.\"id\") ");
    // The walk starts at this tag and follows parentId downwards; UNION drops ids already found,
    // so it ends even if parents form a ring. The links are deleted while the Tag rows still
    // exist, as the walk reads them.
    db.execute(subtree +
                   QStringLiteral("DELETE FROM \"NoteTag\" WHERE \"tagId\" IN (SELECT \"id\" FROM sub)"),
               {id});
    // Repeats the walk, which still finds the whole subtree because only links have gone so far.
    // The notes themselves stay and merely lose these tags.
    db.execute(subtree + QStringLiteral("DELETE FROM \"Tag\" WHERE \"id\" IN (SELECT \"id\" FROM sub)"),
               {id});
    tm.commitIfOwner();
    announce();
    return true;
}

ITreeNode::Pointer Tag::insertChild(int row, const QString& name)
{
    // The empty name counts as taken too. If TreeModel::insertRows asks for two tags at once, the
    // first is made unnamed, the second is refused, and only one row appears.
    auto tm = NoteManager::getInstance()->getTransaction();
    Db::Database& db = tm.database();
    // Names are unique: the name is refused when another tag has it.
    if (!db.select(QStringLiteral("SELECT 1 FROM \"Tag\" WHERE \"name\" = ?"), {plain(name.trimmed())}, 1)
             .isEmpty())
        return nullptr;
    db.execute(QStringLiteral("INSERT INTO \"Tag\" (\"name\", \"parentId\") VALUES (?, ?)"),
               {plain(name.trimmed()), id});
    auto tag = std::make_shared<Tag>();
    tag->id = int(db.connection().lastInsertId());
    tag->title = name.trimmed();
    tag->parentId = id;
    tm.commitIfOwner();
    // Attached only after the row is stored. The position is not saved, and getRoot will sort the
    // tag by name.
    tag->attach(std::static_pointer_cast<Tag>(shared_from_this()), row);
    announce();
    return tag;
}

bool Tag::storeTitle(const QString& value)
{
    auto tm = NoteManager::getInstance()->getTransaction();
    Db::Database& db = tm.database();
    // The tag's own row is left out of the search, so saving an unchanged name succeeds while a
    // name held by another tag is refused.
    if (!db.select(QStringLiteral("SELECT 1 FROM \"Tag\" WHERE \"name\" = ? AND \"id\" <> ?"),
                   {plain(value), id}, 1)
             .isEmpty())
        return false;
    const int changed =
        db.execute(QStringLiteral("UPDATE \"Tag\" SET \"name\" = ? WHERE \"id\" = ?"), {plain(value), id});
    tm.commitIfOwner();
    if (changed == 0)
        return false;
    announce();
    return true;
}

namespace {
// Shared by the writing and the reading side of a drag, which must agree on it.
const QString tagMimeType = QStringLiteral("application/x-vesk-research-tag");
}

Qt::ItemFlags Tag::flags(int column) const
{
    // A tag can be dropped on any other tag or on the root, which makes it a top-level tag. The
    // root itself cannot be dragged.
    Qt::ItemFlags result = ResearchTreeNode::flags(column) | Qt::ItemIsDropEnabled;
    if (!isRoot())
        result |= Qt::ItemIsDragEnabled;
    return result;
}

void Tag::mimeData(QDataStream& stream, int) const
{
    // The fixed width of 32 bits is what fromMimeData reads back.
    stream << qint32(id);
}

QStringList Tag::mimeTypes() const
{
    return {tagMimeType};
}

ITreeNode::Pointer Tag::fromMimeData(const QMimeData* data) const
{
    if (!data || !data->hasFormat(tagMimeType))
        return nullptr;
    QDataStream stream(data->data(tagMimeType));
    qint32 dragged = 0;
    stream >> dragged;
    // Data that is too short sets the stream's status, and ids of zero or below are no stored
    // tags.
    if (stream.status() != QDataStream::Ok || dragged <= 0)
        return nullptr;
    // Reads the tag anew from the database, so its parentId is current. The result is a separate
    // object outside the tree, and null if the tag has been deleted since.
    return getTag(dragged);
}

bool Tag::canDropMimeData(const QMimeData* data, Qt::DropAction action, int) const
{
    if (action != Qt::MoveAction)
        return false;
    const auto dragged = std::static_pointer_cast<Tag>(fromMimeData(data));
    // Already there, or into its own subtree.
    if (!dragged || dragged->parentId == id)
        return false;
    // Climbs from this tag to the root looking for the dragged one. With A over B over C, dropping
    // A on C meets C, B and then A, and is refused, as it would cut the branch off in a ring. The
    // cast needs Tag nodes all the way up, which getRoot and insertChild provide.
    for (const ITreeNode* up = this; up; up = up->getParent().get())
        if (static_cast<const Tag*>(up)->id == dragged->id)
            return false;
    return true;
}

bool Tag::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int column)
{
    if (!canDropMimeData(data, action, column))
        return false;
    const auto dragged = std::static_pointer_cast<Tag>(fromMimeData(data));
    auto tm = NoteManager::getInstance()->getTransaction();
    // Only the stored parent changes; the nodes in memory stay where they are until the tree is
    // read again after the notice.
    const int changed = tm.database().execute(
        QStringLiteral("UPDATE \"Tag\" SET \"parentId\" = ? WHERE \"id\" = ?"), {id, dragged->id});
    tm.commitIfOwner();
    if (changed == 0)
        return false;
    announce();
    return true;
}

// Lets a node go from its old place after a move without deleting the tag. Qt's views remove the
// dragged rows once a move is done. If tag 7 was moved from 3 to 5, the database says 5 while this
// node still says 3, so nothing is deleted; with equal parents it is a real removal of the tag and
// its subtree.
bool Tag::removeStored()
{
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows =
        tm.database().select(QStringLiteral("SELECT \"parentId\" FROM \"Tag\" WHERE \"id\" = ?"), {id}, 1);
    tm.commitIfOwner();
    // A row that is already gone also counts as success, since nothing is left to delete.
    if (rows.isEmpty() || rows.first().value(0).toInt() != parentId)
        return true;
    return removeFromDB();
}

// --- Document ----------------------------------------------------------------

std::shared_ptr<Document> Document::getInstance(const QString& id)
{
    // Returns a new object on each call, filled from the row as it is now, or null when the book
    // has none.
    auto tm = NoteManager::getInstance()->getTransaction();
    const auto rows = tm.database().select(
        QStringLiteral("SELECT \"id\", \"lastRemoveTime\", \"title\" FROM \"Document\" WHERE \"id\" = ?"),
        {id}, 1);
    if (rows.isEmpty())
        return nullptr;
    auto record = std::make_shared<Document>();
    record->id = rows.first().value(0).toString();
    record->lastRemoveTime = fromSeconds(rows.first().value(1));
    record->title = rows.first().value(2).toString();
    return record;
}

QList<std::shared_ptr<Document>> Document::getAllReferenced()
{
    auto tm = NoteManager::getInstance()->getTransaction();
    QList<std::shared_ptr<Document>> records;
    // EXISTS lists a book once however many notes it has and leaves out books whose notes are all
    // gone. Sorting uses the title, or the id where the title is missing or empty.
    for (const Db::Row& row : tm.database().select(
             QStringLiteral("SELECT d.\"id\", d.\"lastRemoveTime\", d.\"title\" FROM \"Document\" d "
                            "WHERE EXISTS (SELECT 1 FROM \"Note\" n WHERE n.\"documentId\" = d.\"id\") "
                            "ORDER BY coalesce(nullif(d.\"title\", ''), d.\"id\"), d.\"id\""))) {
        auto record = std::make_shared<Document>();
        record->id = row.value(0).toString();
        record->lastRemoveTime = fromSeconds(row.value(1));
        record->title = row.value(2).toString();
        records << record;
    }
    tm.commitIfOwner();
    return records;
}

QList<std::shared_ptr<Note>> Document::getNotes() const
{
    // An invalid time means no lower limit, so all notes of the book are returned.
    return getNewNotes(QDateTime());
}

QList<std::shared_ptr<Note>> Document::getNewNotes(const QDateTime& since) const
{
    auto tm = NoteManager::getInstance()->getTransaction();
    QString sql = noteColumns + QStringLiteral(" WHERE \"documentId\" = ?");
    QVariantList values{id};
    if (since.isValid()) {
        // The limit is inclusive: a note created exactly at the given time is returned as well.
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
    // Counts the rows that getNotes would return without building the notes or reading their tags.
    const auto rows = tm.database().select(
        QStringLiteral("SELECT count(*) FROM \"Note\" WHERE \"documentId\" = ?"), {id}, 1);
    return rows.isEmpty() ? 0 : rows.first().value(0).toInt();
}

} // namespace Vesk::Research::Model
