#include "document/odb/ResearchDBLoader.h"

#include "core/research/Note.h"
#include "core/research/NoteManager.h"
#include "document/odb/Mapping.h"
#include "document/odb/Range.h"
#include "document/odb/Research.h"
#include "platform/db/SchemaCatalog.h"
#include "platform/db/UserDatabase.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSet>
#include <QThread>

namespace Vesk::Document::ODB {

namespace {
// SQLite's primary result code for a statement that does not fit the
// schema ("no such table", "no such column").
constexpr int sqliteError = 1;
} // namespace

ResearchDBLoader::ResearchDBLoader(const QString& pathTemplate,
                                   std::shared_ptr<Metadata::IDocumentInfo> documentInfo)
    : documentInfo(std::move(documentInfo)), path(pathTemplate)
{
    path.replace(QStringLiteral("{DocumentDataVersion}"),
                 QString::number(this->documentInfo->getDataVersion()));
    path.replace(QStringLiteral("{DocumentModifiedDate}"),
                 this->documentInfo->getModifiedDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The note manager's requests are queued to the loader's thread: a
    // document first opened on a worker without an event loop would never
    // see them, so the loader lives on the application's thread.
    if (auto* app = QCoreApplication::instance(); app && thread() != app->thread())
        moveToThread(app->thread());
    connect(Vesk::Research::NoteManager::getInstance(),
            &Vesk::Research::NoteManager::syncingRangeIndicesNeeded, this,
            [this](const QString& documentId) { onSyncingRangeIndicesNeeded(documentId); });
}

ResearchDBLoader::~ResearchDBLoader() = default;

void ResearchDBLoader::onSyncingRangeIndicesNeeded(const QString& documentId)
{
    if (!documentId.isNull() && documentId != documentInfo->getId())
        return;
    // Nothing may leave a slot: a failed synchronisation is tried again on
    // the next request or the next opening.
    try {
        if (!database)
            getDB(); // opening synchronises
        else
            syncNoteRangeIndices();
    } catch (const std::exception& e) {
        qWarning("The notes of %s could not be synchronised with %s: %s", qPrintable(documentInfo->getId()),
                 qPrintable(path), e.what());
    }
}

std::shared_ptr<Db::Database> ResearchDBLoader::getDB()
{
    if (database)
        return database;
    Db::Database::Options options;
    options.foreignKeys = true;
    // A file of the book's notes that is damaged or of another shape is kept
    // aside and started anew, never dropped.
    auto db = Db::UserDatabase::open(
        path, QStringLiteral("The notes of a book"),
        [this](Db::Database& opened) {
            const auto tables = opened.select(QStringLiteral("SELECT count(*) FROM \"sqlite_master\""));
            if (tables.value(0).value(0).toInt() == 0)
                return createSchema(opened);
            return schemaFits(opened);
        },
        options);
    transaction.reset(db->begin());
    try {
        TransactionManager tm(transaction, true);
        database = db;
        syncNoteRangeIndices();
        tm.commitIfOwner();
    } catch (...) {
        database.reset();
        transaction.reset();
        throw;
    }
    return database;
}

bool ResearchDBLoader::schemaFits(Db::Database& db)
{
    // A file that is busy, locked, unreadable or not a database fails here
    // and is passed on: it is never taken for a file without tables.
    const auto tables = db.select(QStringLiteral("SELECT count(*) FROM \"sqlite_master\" WHERE \"type\" = "
                                                 "'table' AND \"name\" IN ('Research', 'ResearchDBInfo')"));
    if (tables.value(0).value(0).toInt() == 0)
        return false;
    try {
        Db::queryOne<Research>(db, Db::Query());
        Db::queryOne<ResearchDBInfo>(db, Db::Query());
    } catch (const Db::DatabaseException& e) {
        if ((e.code() & 0xff) == sqliteError)
            return false; // tables of another shape
        throw;
    }
    return true;
}

bool ResearchDBLoader::createSchema(Db::Database& db)
{
    try {
        Db::SchemaCatalog::createSchema(db, QStringLiteral("research"), true);
        ResearchDBInfo info;
        Db::persist(db, info);
        return true;
    } catch (const std::exception& e) {
        qWarning("The research database %s could not be made: %s", qPrintable(path), e.what());
        return false;
    } catch (...) {
        return false;
    }
}

TransactionManager ResearchDBLoader::getTransaction()
{
    if (auto tm = tryGetTransaction())
        return std::move(*tm);
    throw Db::Exception("the research database could not be made: " + path.toStdString());
}

std::optional<TransactionManager> ResearchDBLoader::tryGetTransaction()
{
    if (!transaction.finalized())
        return std::optional<TransactionManager>(std::in_place, transaction, false);
    auto db = getDB();
    if (!db)
        return std::nullopt;
    transaction.reset(db->begin());
    return std::optional<TransactionManager>(std::in_place, transaction, true);
}

bool ResearchDBLoader::hoppedToHavingResearch() const
{
    if (database)
        return true;
    auto record = Vesk::Research::Model::Document::getInstance(documentInfo->getId());
    return record && record->getNotesCount() > 0;
}

void ResearchDBLoader::syncNoteRangeIndices()
{
    // Stamped before the notes are read: a note made while they are read is
    // read again next time (and then found anchored already).
    const QDateTime now = QDateTime::currentDateTime();
    auto record = Vesk::Research::Model::Document::getInstance(documentInfo->getId());
    auto tm = getTransaction();
    auto info = ResearchDBInfo::getInstance(tm.database());
    if (!info) {
        info = std::make_shared<ResearchDBInfo>();
        Db::persist(tm.database(), *info);
    }
    const QDateTime last = info->getSyncLastTime();
    if (!record) {
        clearNoteRangeIndices();
    } else if (!last.isValid()) {
        insertNoteRangeIndices(record->getNotes());
    } else if (record->getLastRemoveTime().isValid() && last <= record->getLastRemoveTime()) {
        // Both times are kept to the second: within the same second the
        // removal may have come after the stamp.
        clearNoteRangeIndices();
        insertNoteRangeIndices(record->getNotes());
    } else {
        insertNoteRangeIndices(record->getNewNotes(last));
    }
    info->setSyncLastTime(now);
    tm.commitIfOwner();
}

void ResearchDBLoader::insertNoteRangeIndices(
    const QList<std::shared_ptr<Vesk::Research::Model::Note>>& notes)
{
    auto tm = getTransaction();
    // A note is anchored once, however often it is reported as new.
    QSet<QString> anchored;
    for (const auto& research :
         Db::query<ODB::Research>(tm.database(), col("Research", "type") == int(IResearch::Note)))
        anchored.insert(research->getData());
    for (const auto& note : notes) {
        if (!note)
            continue;
        const QString data = QString::number(note->getId());
        if (anchored.contains(data))
            continue;
        // Ranges of other kinds of document have no place here.
        auto range = std::dynamic_pointer_cast<Range>(note->getRange());
        if (!range || !range->isValid())
            continue;
        ODB::Research research(IResearch::Note, data, *range);
        Db::persist(tm.database(), research);
        anchored.insert(data);
    }
    tm.commitIfOwner();
}

void ResearchDBLoader::clearNoteRangeIndices()
{
    auto tm = getTransaction();
    Db::eraseQuery<ODB::Research>(tm.database(), col("Research", "type") == int(IResearch::Note));
    tm.commitIfOwner();
}

} // namespace Vesk::Document::ODB
