#include "document/odb/PhraseIndex/PhraseIndexFactory.h"

#include "document/odb/PhraseIndex/PhraseIndexEntities.h"
#include "document/odb/PhraseIndex/PhraseIndexModel.h"

#include "core/document/Metadata.h"
#include "core/settings/Settings.h"
#include "platform/db/SchemaCatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Vesk::Document::ODB::PhraseIndex {

Factory::Factory() = default;

Factory::~Factory()
{
    m_transaction.reset();
    m_db.reset();
}

std::shared_ptr<Factory> Factory::instance()
{
    static const std::shared_ptr<Factory> factory(new Factory);
    return factory;
}

QString Factory::getMainDBPath() const
{
    return Settings::getPhraseIndicesDbPath();
}

bool Factory::dataExists() const
{
    if (m_db)
        return true;
    const QString path = getMainDBPath();
    // An empty file is no store: its making failed before any table.
    if (QFileInfo(path).size() <= 0)
        return false;
    // Nor is a file without tables: opening it makes them, and the books it
    // should hold must then be taken in as into a new store.
    try {
        const auto db = Db::Database::open(path, Db::Database::ReadOnly);
        return db->select(QStringLiteral("SELECT count(*) FROM sqlite_master")).value(0).value(0).toInt() > 0;
    } catch (const Db::Exception&) {
        // Unreadable: opening it fails too, and nothing could be taken in.
        return true;
    }
}

bool Factory::openDB() const
{
    if (m_db)
        return true;
    const QString path = getMainDBPath();
    const bool missing = !QFile::exists(path);
    if (missing)
        QDir().mkpath(QFileInfo(path).dir().absolutePath());
    try {
        auto db = Db::Database::open(path, Db::Database::ReadWrite | Db::Database::Create);
        // A file without a single table holds nothing of the user's: it is
        // new, or one whose making failed before.
        if (db->select(QStringLiteral("SELECT count(*) FROM sqlite_master")).value(0).value(0).toInt() == 0) {
            // One commit makes the file with its categories: the first
            // start reads them before any book brings indices.
            Vesk::TransactionManager tm(db->begin());
            Db::SchemaCatalog::createSchema(*db, QStringLiteral("PhraseIndices"), true);
            Category::createConfigured(*db);
            tm.commitIfOwner();
        }
        m_db = db;
    } catch (const Db::Exception&) {
        // A file made here that did not get its tables must not pass as
        // the store on the next start.
        if (missing) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
        return false;
    }
    return true;
}

std::shared_ptr<Db::Database> Factory::getDB() const
{
    openDB();
    return m_db;
}

void Factory::closeDB()
{
    m_transaction.reset();
    m_db.reset();
    clearObjectCache();
}

Vesk::TransactionManager Factory::getTransaction() const
{
    bool owner = false;
    if (m_transaction.finalized()) {
        if (!openDB())
            throw Db::DatabaseException(14 /* SQLITE_CANTOPEN */, "the phrase-index database cannot be opened");
        m_transaction.reset(m_db->begin());
        owner = true;
    }
    return Vesk::TransactionManager(m_transaction, owner);
}

QVector<std::shared_ptr<PI::ICategory>> Factory::getCategories() const
{
    return Category::getAll();
}

std::unique_ptr<PI::IIndexModel> Factory::createIndexModel() const
{
    return std::make_unique<IndexProxyModel>();
}

void Factory::importBook(const QString& folder, const Metadata::IDocumentInfo& info) const
{
    const auto series = info.getSeriesInfo();
    importVolume(folder, series ? series->getId() : QString(), info.getSerialNo());
}

void Factory::removeBooks(const QStringList& bookIds) const
{
    bool deleted = false;
    {
        auto tm = getTransaction();
        try {
            for (const QString& id : bookIds)
                deleted = Address::deleteByBook(id) > 0 || deleted;
            if (deleted) {
                Index::deleteAddresslessIndices();
                tm.commitIfOwner();
            }
        } catch (...) {
            if (tm.isOwner())
                clearObjectCache();
            throw;
        }
    }
    if (deleted) {
        // Indices whose rows are gone must not come back from the cache.
        clearObjectCache();
        emit const_cast<Factory*>(this)->dataChanged();
    }
}

void installFactory()
{
    PI::IFactory::setInstance(0, Factory::instance());
}

} // namespace Vesk::Document::ODB::PhraseIndex
