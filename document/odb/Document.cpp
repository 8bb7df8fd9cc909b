#include "document/odb/Document.h"

#include "core/document/IDocumentFactory.h"
#include "document/odb/Enums.h"
#include "document/odb/FormatFactory.h"
#include "document/odb/Mapping.h"
#include "document/odb/Range.h"
#include "document/odb/ResearchDBLoader.h"
#include "document/odb/SearchIndex.h"

#include <QMultiHash>
#include <QReadWriteLock>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <map>
#include <stdexcept>

namespace Vesk::Document::ODB {

namespace {

struct Registration
{
    std::shared_ptr<const Document> document;
    const Db::Database* database; // the one it was opened with
};

// Every open document under its path. A path may have more than one: a
// volume imported again gets a new document while the one of its former
// file is still held, and each must read through its own database.
struct Registry
{
    QReadWriteLock lock; // not recursive: nothing done under it takes it again
    QMultiHash<QString, Registration> documents;

    // This document's registration; the caller holds the lock.
    QMultiHash<QString, Registration>::iterator find(const QString& path, const Document* document)
    {
        for (auto it = documents.find(path); it != documents.end() && it.key() == path; ++it)
            if (it->document.get() == document)
                return it;
        return documents.end();
    }
    bool holds(const QString& path, const Document* document) const
    {
        for (auto it = documents.constFind(path); it != documents.constEnd() && it.key() == path; ++it)
            if (it->document.get() == document)
                return true;
        return false;
    }
};

// Made once and never destroyed: documents still registered at exit are
// simply left to the end of the process.
Registry& registry()
{
    static Registry* r = new Registry;
    return *r;
}

std::atomic<quint64> g_generation{0};

// This thread's transactions, one per opening of a document.
using TransactionKey = std::pair<const Document*, quint64>;

// Set when this thread's table is gone. Documents released later (by the
// process's static objects at exit, after the main thread's table) leave
// it alone; a flag without a destructor stays readable until then.
thread_local bool t_transactionsGone = false;

struct ThreadTransactions : std::map<TransactionKey, Db::Transaction>
{
    ~ThreadTransactions() { t_transactionsGone = true; }
};
thread_local ThreadTransactions t_transactions;

// Drops this thread's transactions of earlier openings of a document.
void dropStaleTransactions(const Document* document, quint64 current)
{
    for (auto it = t_transactions.begin(); it != t_transactions.end();) {
        if (it->first.first == document && it->first.second != current)
            it = t_transactions.erase(it);
        else
            ++it;
    }
}

} // namespace

Document::Document(const QString& path, const QString& researchPath) : path(path), researchPath(researchPath)
{}

Document::~Document()
{
    if (tocModel)
        tocModel->deleteLater();
    if (t_transactionsGone)
        return;
    for (auto it = t_transactions.begin(); it != t_transactions.end();) {
        if (it->first.first == this)
            it = t_transactions.erase(it);
        else
            ++it;
    }
}

bool Document::open()
{
    try {
        return openDocument();
    } catch (const std::exception& e) {
        qWarning("The book database %s cannot be opened: %s", qPrintable(path), e.what());
        // The book may be open with its research database refused.
        return isOpen();
    }
}

bool Document::openDocument() const
{
    if (isOpen())
        return true;
    {
        QMutexLocker locker(&mutex);
        if (isOpen())
            return true; // another thread opened it meanwhile
        if (tocModel)
            tocModel->deleteLater(); // the list proxy is its child
        tocModel.clear();
        tocList.clear();

        Db::Database::Options options;
        options.foreignKeys = true;
        auto db = Db::Database::open(path, Db::Database::ReadOnly, options);
        // SQLite opens any file and fails at its first read, and takes an
        // empty file for an empty database: both are refused here, before
        // the document is registered.
        const auto objects = db->select(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (objects.value(0).value(0).toLongLong() == 0)
            throw Db::DatabaseException(26 /* SQLITE_NOTADB */,
                                        "the file holds no database: " + path.toStdString());
        mainDB = db;
        generation = ++g_generation;
        dropStaleTransactions(this, generation);
        t_transactions[{this, generation}] = Db::Transaction(db->begin());

        {
            QWriteLocker lock(&registry().lock);
            if (!registry().holds(db->name(), this))
                registry().documents.insert(db->name(), {shared_from_this(), db.get()});
        }
    }
    // The metadata is read through the registered document, so the loader
    // is made once the lock is given back.
    if (!researchPath.isEmpty()) {
        std::unique_ptr<ResearchDBLoader, ResearchDBLoaderDeleter> loader(
            new ResearchDBLoader(researchPath, getDocumentInfo()));
        QMutexLocker locker(&mutex);
        std::swap(researchLoader, loader);
    } // the loader held before goes here
    return true;
}

void ResearchDBLoaderDeleter::operator()(ResearchDBLoader* loader) const
{
    if (!loader)
        return;
    if (loader->thread() == QThread::currentThread())
        delete loader;
    else
        loader->deleteLater();
}

ResearchDBLoader* Document::loader() const
{
    QMutexLocker locker(&mutex);
    return researchLoader.get();
}

bool Document::hoppedToHavingResearch() const
{
    openDocument();
    auto* l = loader();
    return l && l->hoppedToHavingResearch();
}

TransactionManager Document::getResearchTransaction() const
{
    openDocument();
    auto* l = loader();
    if (!l)
        throw Db::Exception("the book has no research database");
    return l->getTransaction();
}

std::optional<TransactionManager> Document::researchTransaction() const
{
    openDocument();
    auto* l = loader();
    return l ? l->tryGetTransaction() : std::nullopt;
}

bool Document::isOpen() const
{
    if (path.isNull())
        return false;
    QReadLocker lock(&registry().lock);
    return registry().holds(path, this);
}

void Document::close()
{
    if (!isOpen())
        return;
    // A book whose description cannot be read can still be closed.
    QString id;
    DocumentFormat format = DocumentFormat::None;
    try {
        id = getId();
        format = getFormat();
    } catch (const std::exception&) {
    }
    QWriteLocker lock(&registry().lock);
    const auto it = registry().find(path, this);
    std::shared_ptr<const Document> entry;
    if (it != registry().documents.end())
        entry = it->document;
    // Owners: the registry, this copy, the core's cache and the caller.
    if (!entry || entry.use_count() <= 4) {
        // The cache may hold a newer document of the id by now (the volume
        // was imported again): that one is not this one's to drop.
        IDocumentFactory::instance()->removeDocumentFromCache(id, format, this);
        if (entry)
            registry().documents.erase(it);
    }
    entry.reset();
}

std::shared_ptr<Db::Database> Document::getMainDB() const
{
    QMutexLocker locker(&mutex);
    return mainDB;
}

std::shared_ptr<Db::Database> Document::database() const
{
    openDocument();
    return getMainDB();
}

std::shared_ptr<const Document> Document::getDocument(Db::Database* db)
{
    if (!db)
        return nullptr;
    QReadLocker lock(&registry().lock);
    const QString name = db->name();
    auto it = registry().documents.constFind(name);
    if (it == registry().documents.constEnd())
        throw std::runtime_error("related document is not!");
    // A record of an earlier opening has a database no document holds now:
    // it goes to the newest document of its file, the first one found.
    const auto newest = it;
    for (; it != registry().documents.constEnd() && it.key() == name; ++it)
        if (it->database == db)
            return it->document;
    return newest->document;
}

TransactionManager Document::getTransaction(Db::Database* db)
{
    auto document = getDocument(db);
    if (!document)
        throw std::runtime_error("Document not found in the map!");
    quint64 current;
    {
        QMutexLocker locker(&document->mutex);
        current = document->generation;
    }
    const TransactionKey key{document.get(), current};
    auto it = t_transactions.find(key);
    if (it == t_transactions.end()) {
        dropStaleTransactions(document.get(), current);
        it = t_transactions.emplace(key, Db::Transaction(db->begin())).first;
    }
    return TransactionManager(it->second, false);
}

TransactionManager Document::getTransaction(const BaseDaoEnabled* record)
{
    return getTransaction(record ? record->getDB() : nullptr);
}

// --- items ------------------------------------------------------------------

std::shared_ptr<IDocItem> Document::getItemById(const QString& id) const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    return Db::queryOne<DocItem>(tm.database(), col("DocItem", "itemNo") == id);
}

std::shared_ptr<IDocItem> Document::getItemBySerialNo(const std::shared_ptr<const IStory>& story,
                                                      int serialNo) const
{
    if (!story)
        return nullptr;
    auto db = database();
    auto tm = getTransaction(db.get());
    return Db::queryOne<DocItem>(tm.database(),
                                 col("DocItem", "id") == serialNo &&
                                     col("StoryId", "type") == storyTypeNames().name(story->getType()));
}

QStringList Document::getItemContexts(const QVector<std::shared_ptr<const IDocItem>>& items) const
{
    auto db = database();
    QStringList contexts;
    contexts.reserve(items.size());
    // This book's items by serial number; any other as it reads itself.
    QVector<std::pair<int, int>> own;
    for (int i = 0; i < items.size(); ++i) {
        contexts << QString();
        const auto item = std::dynamic_pointer_cast<const DocItem>(items.at(i));
        if (item && item->getDB() == db.get())
            own.append({item->getSerialNo(), i});
        else if (items.at(i))
            contexts[i] = items.at(i)->getContext();
    }
    std::sort(own.begin(), own.end());
    auto tm = getTransaction(db.get());
    // Items close together are read with one statement; a wide gap starts
    // another, so that a few items far apart do not read the book between.
    constexpr int kGap = 64;
    for (int from = 0; from < own.size();) {
        int to = from + 1;
        while (to < own.size() && own.at(to).first - own.at(to - 1).first <= kGap)
            ++to;
        const auto rows = tm.database().select(
            QStringLiteral("SELECT \"DocItem\".\"id\", \"DocItem\".\"context\" FROM \"DocItem\" WHERE "
                           "\"DocItem\".\"id\" BETWEEN ? AND ? ORDER BY \"DocItem\".\"id\""),
            {own.at(from).first, own.at(to - 1).first});
        int row = 0;
        for (int k = from; k < to; ++k) {
            while (row < rows.size() && rows.at(row).value(0).toInt() < own.at(k).first)
                ++row;
            // Read as DocItem::getContext reads it.
            if (row < rows.size() && rows.at(row).value(0).toInt() == own.at(k).first) {
                const QByteArray context = rows.at(row).value(1).toByteArray();
                if (!context.isEmpty())
                    contexts[own.at(k).second] = QString::fromUtf8(context);
            }
        }
        from = to;
    }
    return contexts;
}

// --- stories ----------------------------------------------------------------

QVector<std::shared_ptr<IStory>> Document::getStories() const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    QVector<std::shared_ptr<IStory>> stories;
    for (auto& s : Db::query<Story>(tm.database()))
        stories << s;
    std::sort(stories.begin(), stories.end(), [](const auto& a, const auto& b) { return *a < *b; });
    return stories;
}

QVector<std::shared_ptr<IStory>> Document::getStories(StoryType type) const
{
    return Story::fromType(type, database());
}

std::shared_ptr<IStory> Document::getStory(StoryType type, const QString& name) const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    Db::Query q = col("Story", "type") == storyTypeNames().name(type);
    if (!name.isEmpty())
        q = q && col("Story", "name") == name;
    return Db::queryOne<Story>(tm.database(), q);
}

std::shared_ptr<IStory> Document::getMainStory() const
{
    return getStory(StoryType::MainText, QString());
}

namespace {
// The first and the last item of a story, by id.
std::pair<std::shared_ptr<DocItem>, std::shared_ptr<DocItem>>
storyEnds(const Document& document, const std::shared_ptr<const IStory>& story)
{
    if (!story)
        return {};
    auto db = document.getMainDB();
    auto own = Story::fromStory(story, db.get());
    if (!own)
        return {};
    auto tm = Document::getTransaction(db.get());
    const Db::Query condition = col("DocItem", "StoryId") == own->getId();
    auto first = Db::queryOne<DocItem>(tm.database(), condition + "ORDER BY" + col("DocItem", "id"));
    if (!first)
        return {};
    auto last = Db::queryOne<DocItem>(tm.database(), condition + "ORDER BY" + col("DocItem", "id") + "DESC");
    return {first, last};
}
} // namespace

std::shared_ptr<IRange> Document::getStoryRange(const std::shared_ptr<const IStory>& story) const
{
    if (!story)
        return std::make_shared<Range>();
    database();
    auto [first, last] = storyEnds(*this, story);
    if (!first || !last)
        return std::make_shared<Range>();
    return std::make_shared<Range>(first, 0, last, last->getRange()->getEndOffset());
}

int Document::getStoryItemsCount(const std::shared_ptr<const IStory>& story) const
{
    if (!story)
        return 0;
    database();
    auto [first, last] = storyEnds(*this, story);
    if (!first || !last)
        return 0;
    return last->getSerialNo() - first->getSerialNo();
}

QVector<std::shared_ptr<IRange>> Document::getStoryRanges() const
{
    QVector<std::shared_ptr<IRange>> ranges;
    for (const auto& story : getStories())
        ranges << getStoryRange(story);
    return ranges;
}

std::shared_ptr<IRange> Document::getMainContext() const
{
    return getStoryRange(getMainStory());
}

// --- sections ---------------------------------------------------------------

QVector<std::shared_ptr<ISection>> Document::getSections() const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    QVector<std::shared_ptr<ISection>> sections;
    for (auto& s : Db::query<Section>(tm.database()))
        sections << s;
    return sections;
}

QVector<std::shared_ptr<ISection>> Document::getSections(const QString& title, SectionType type) const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    QVector<std::shared_ptr<ISection>> sections;
    for (auto& s :
         Db::query<Section>(tm.database(), col("Section", "title") == title &&
                                               col("Section", "type") == sectionTypeNames().name(type)))
        sections << s;
    return sections;
}

std::shared_ptr<ISection> Document::getSectionByNo(int number) const
{
    auto db = database();
    auto tm = getTransaction(db.get());
    return Db::queryOne<Section>(tm.database(), col("Section", "sectionNumber") == number);
}

// --- page marks, formats, readers --------------------------------------------

void Document::setIsPageMarkFunc(std::function<bool(const IPage*)> function)
{
    isPageMarkFunc = std::move(function);
}

bool Document::isPageMarked(const IPage* page) const
{
    return isPageMarkFunc ? isPageMarkFunc(page) : IDocument::isPageMarked(page);
}

IFormatFactory* Document::getFormatFactory() const
{
    return FormatFactory::instance();
}

std::shared_ptr<Vesk::Document::SearchIndex::IItemReader> Document::getSearchIndexItemReader(ItemUnit unit) const
{
    if (unit == ItemUnit::Page)
        return std::make_shared<SearchIndex::PageItemReader>(shared_from_this());
    return std::make_shared<Vesk::Document::SearchIndex::SimpleItemReader>(shared_from_this(), unit);
}

} // namespace Vesk::Document::ODB
