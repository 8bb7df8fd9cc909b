#include "core/library/Indexer.h"

#include "core/base/Progress.h"
#include "core/controller/ApplicationController.h"
#include "core/document/IDocument.h"
#include "core/document/IDocumentFactory.h"
#include "core/document/ItemReader.h"
#include "core/document/StoryNames.h"
#include "core/i18n/Translation.h"
#include "core/library/FieldName.h"
#include "core/library/LibraryService.h"
#include "core/search/Analyzer.h"
#include "core/search/Document.h"
#include "core/search/IAbstractFactory.h"
#include "core/search/IIndexModel.h"
#include "core/search/IndexVersion.h"
#include "core/search/WriteProblem.h"
#include "core/settings/Settings.h"
#include "core/xml/PlainCharReader.h"
#include "platform/os/Module.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <mutex>

namespace Vesk::Library {

const QString DocumentIndexFieldNames::Text = QStringLiteral("Text");
const QString DocumentIndexFieldNames::Address = QStringLiteral("Address");
const QString DocumentIndexFieldNames::TOCTitle = QStringLiteral("TOCTitle");
const QString DocumentIndexFieldNames::StoryType = QStringLiteral("StoryType");
const QString DocumentIndexFieldNames::DocumentType = QStringLiteral("DocumentType");
const QString DocumentIndexFieldNames::SeriesId = QStringLiteral("SeriesId");
const QString DocumentIndexFieldNames::DocumentId = QStringLiteral("DocumentId");
const QString DocumentIndexFieldNames::ItemSerialNo = QStringLiteral("ItemSerialNo");
const QString DocumentIndexFieldNames::ItemUnit = QStringLiteral("ItemUnit");
const QString DocumentIndexFieldNames::StoryName = QStringLiteral("StoryName");
const QString DocumentIndexFieldNames::Title = QStringLiteral("Title");
const QString DocumentIndexFieldNames::Ayah = QStringLiteral("Ayah");
const QString DocumentIndexFieldNames::Hadith = QStringLiteral("Hadith");
const QString DocumentIndexFieldNames::Poem = QStringLiteral("Poem");
const QString DocumentIndexFieldNames::TextType = QStringLiteral("TextType");
const QString DocumentIndexFieldNames::Century = QStringLiteral("Century");

const QString DocumentIndexFieldTextTypeValues::MainText = QStringLiteral("MainText");
const QString DocumentIndexFieldTextTypeValues::Preface = QStringLiteral("Preface");

namespace {

using Names = DocumentIndexFieldNames;

// Fields whose whole value is one term: they are filtered and deleted by.
const QStringList& keywordFields()
{
    static const QStringList fields{Names::StoryType, Names::DocumentType, Names::SeriesId,
                                    Names::DocumentId, Names::ItemSerialNo, Names::ItemUnit,
                                    Names::StoryName, Names::TextType,     Names::Century};
    return fields;
}

// Why the index's writer could not be had, as far as its folder shows.
std::string cannotOpenForWriting(const QString& indexPath)
{
    const QString problem = indexPath.isEmpty() ? QString() : Search::describeWriteProblem(indexPath);
    return problem.isEmpty() ? std::string("the index cannot be opened for writing")
                             : ("the index cannot be opened for writing: " + problem).toStdString();
}

// A transaction holds the volumes of this many seconds of work: every commit
// that added documents rebuilds the index's vocabulary, so one per volume
// would make a library of small books slow to index.
constexpr qint64 kBatchMsecs = 5000;

} // namespace

Search::Document Indexer::indexDocument(const Vesk::Document::SearchIndex::IItem& item,
                                        const QString& documentId, const QString& seriesId,
                                        const QString& century)
{
    static const Search::FieldConfigType keyword{1, 1, 0};
    static const Search::FieldConfigType shownOnly{1, 0, 0};
    Search::Document doc;
    doc.setFieldValues(Names::Text, item.getTexts());
    doc.setFieldValues(Names::Title, item.getTitles());
    doc.setFieldValues(Names::Ayah, item.getAyat());
    doc.setFieldValues(Names::Hadith, item.getHadithes());
    doc.setFieldValues(Names::Poem, item.getPoems());
    if (!item.getTocTitle().isEmpty())
        doc.setFieldValue(Names::TOCTitle, item.getTocTitle());
    if (!item.getAddressTitle().isEmpty()) {
        doc.setFieldValue(Names::Address, item.getAddressTitle());
        doc.setFieldConfig(Names::Address, shownOnly);
    }
    doc.setFieldValue(Names::DocumentId, documentId);
    doc.setFieldValue(Names::SeriesId, seriesId);
    doc.setFieldValue(Names::DocumentType, QStringLiteral("book"));
    // The main creator's century orders results by date.
    if (!century.isEmpty())
        doc.setFieldValue(Names::Century, century);
    doc.setFieldValue(Names::ItemSerialNo, QString::number(item.getSerialNo()));
    doc.setFieldValue(Names::ItemUnit, item.getUnit() == Vesk::Document::ItemUnit::Page ? QStringLiteral("Page")
                                                                                   : QStringLiteral("Parag"));
    doc.setFieldValue(Names::StoryType, Vesk::Document::storyNames().name(item.getStoryType()));
    doc.setFieldValue(Names::StoryName, item.getStoryName());
    doc.setFieldValue(Names::TextType, item.isPreface() ? DocumentIndexFieldTextTypeValues::Preface
                                                        : DocumentIndexFieldTextTypeValues::MainText);
    for (const QString& field : keywordFields())
        if (doc.hasFieldValue(field))
            doc.setFieldConfig(field, keyword);
    // Empty lists add no value; a field without values is left out.
    for (const QString& field : doc.getFieldNames())
        if (doc.getFieldValues(field).isEmpty())
            doc.removeField(field);
    return doc;
}

namespace {

void deleteVolume(Search::IIndexModel& model, const QString& documentId)
{
    Search::Document key;
    key.setFieldValue(Names::DocumentId, documentId);
    model.deleteDocument(key, nullptr);
}

// Adds a volume's items; false when it cannot be read, with `missing` set
// when a module of the program that reads it could not be loaded. Throws
// what the index throws; returns early, with `stopped` set, when
// interrupted.
bool addVolume(Search::IIndexModel& model, LibraryService& library, const QString& documentId,
               const std::function<bool()>& interrupted, bool* stopped, Os::ModuleFailure* missing)
{
    const auto record = library.getDocument(documentId);
    std::shared_ptr<Vesk::Document::IDocument> book;
    Os::ModuleFailureWatch modules;
    try {
        const auto& factory = Vesk::Document::IDocumentFactory::instance();
        book = factory ? factory->createReusableDocument(documentId) : nullptr;
        if (book && !book->isOpen() && !book->open())
            book.reset();
    } catch (const std::exception&) {
        book.reset();
    }
    const auto reader = book ? book->getSearchIndexItemReader(Vesk::Document::ItemUnit::Parag) : nullptr;
    if (!record || !reader) {
        *missing = modules.failure();
        return false;
    }
    // An earlier run may have added part of the volume before it was stopped.
    deleteVolume(model, documentId);
    // Errors of the book are told apart from those of the index: a book that
    // cannot be read leaves nothing of itself, the index is not to blame.
    const auto nextItem = [&reader](bool* failed) -> std::shared_ptr<Vesk::Document::SearchIndex::IItem> {
        try {
            return reader->next();
        } catch (const std::exception&) {
            *failed = true;
            return nullptr;
        }
    };
    const QString century = library.getSeriesValues(record->seriesId, int(FieldName::Century)).value(0);
    bool failed = false;
    try {
        reader->readAll();
    } catch (const std::exception&) {
        return false;
    }
    while (const auto item = nextItem(&failed)) {
        if (interrupted()) {
            *stopped = true;
            return true;
        }
        model.addDocument(Indexer::indexDocument(*item, documentId, record->seriesId, century), nullptr);
    }
    if (failed) {
        deleteVolume(model, documentId);
        return false;
    }
    return true;
}

} // namespace

Indexer::Indexer(bool search) : m_search(search)
{
    // A request that came as a run was ending starts the next one.
    connect(
        this, &QThread::finished, this,
        [this] {
            if (m_search)
                startIfWanted();
        },
        Qt::QueuedConnection);
}

Indexer* Indexer::libraryIndexerInstance()
{
    static Indexer* indexer = new Indexer(false);
    return indexer;
}

Indexer* Indexer::searchIndexerInstance()
{
    static Indexer* indexer = new Indexer(true);
    return indexer;
}

std::shared_ptr<Xml::PlainCharReader> Indexer::createPlainCharReader(const Vesk::Document::IFormatFactory*)
{
    return std::make_shared<Xml::PlainCharReader>();
}

QString Indexer::ftsIndexPath()
{
    return Settings::getUserDataPath() + QStringLiteral("FTSIndex");
}

Search::Analyzer Indexer::getFTSAnalyzer()
{
    const Search::AnalyzerType keyword(Search::TokenizerType::Keyword, Search::StopWord::Off,
                                       Search::AnalyzerType::defaultTokenFilters(),
                                       Search::TokenFilterFunctionType::Default);
    QMap<QString, Search::AnalyzerType> fields;
    for (const QString& field : keywordFields())
        fields.insert(field, keyword);
    return Search::Analyzer(Search::AnalyzerType(), fields);
}

std::unique_ptr<Search::IIndexModel> Indexer::createFTSIndexModel()
{
    const auto factory = Search::IAbstractFactory::instance();
    if (!factory)
        return nullptr;
    auto model = factory->createIndexModel(ftsIndexPath());
    if (model)
        model->setDefaultAnalyzer(getFTSAnalyzer());
    return model;
}

IndexingResult Indexer::indexLibrary(Search::IIndexModel& model, const QString& indexPath,
                                     LibraryService& library, const std::function<bool()>& interrupted,
                                     Progress* progress)
{
    IndexingResult result;
    // An index whose words were analysed by older rules misses words that
    // today's queries look for: it is emptied and built again.
    if (!indexPath.isEmpty()) {
        using Search::IndexPropertyName;
        const QString version = QString::number(Search::kIndexTermsVersion);
        if (model.getIndexProperties().value(IndexPropertyName::Version) != version) {
            if (model.rowCount() > 0) {
                if (!model.startTransaction())
                    return result;
                model.deleteAll();
                if (!model.commitTransaction()) {
                    model.rollbackTransaction();
                    return result;
                }
                result.rebuilt = true;
            }
            // Every volume is tried again, those that failed under the older
            // program too (an empty index may hold nothing but failures).
            library.setDocumentNotIndexed(QString());
            model.setIndexProperties({{IndexPropertyName::Version, version}});
        }
    }
    // The index went missing or unreadable: what the library says was
    // indexed is not there any more.
    if (model.rowCount() == 0 && library.hasIndexedDocuments())
        library.setDocumentNotIndexed(QString());

    for (int attempt = 0; attempt < 2; ++attempt) {
        const QStringList stale = library.staleIndexedDocuments();
        const QStringList pending = library.notIndexedDocuments();
        if (progress) {
            progress->setRange(pending.size(), pending.size());
            progress->setValue(0, 0);
        }
        QStringList batch;    // volumes in the open transaction
        QStringList unreadable;
        QStringList waiting; // kept out by a module that could not be loaded
        QElapsedTimer batchTime;
        const auto commit = [&] {
            if (!model.commitTransaction())
                throw std::runtime_error("the index refused the commit");
            for (const QString& id : stale)
                library.setDocumentNotIndexed(id);
            for (const QString& id : batch)
                library.setDocumentIndexed(id);
            for (const QString& id : unreadable)
                library.setDocumentIndexed(id, true);
            for (const QString& id : waiting)
                library.setDocumentMissingModule(id);
            result.indexed += batch.size();
            result.failed += unreadable.size();
            result.missingModule += waiting.size();
            batch.clear();
            unreadable.clear();
            waiting.clear();
        };
        try {
            if (!stale.isEmpty()) {
                if (!model.startTransaction())
                    throw std::runtime_error(cannotOpenForWriting(indexPath));
                for (const QString& id : stale)
                    deleteVolume(model, id);
                batch.clear();
                commit();
                result.removed = stale.size();
            }
            int done = 0;
            bool open = false;
            for (const QString& id : pending) {
                if (interrupted()) {
                    result.interrupted = true;
                    break;
                }
                if (!open) {
                    if (!model.startTransaction())
                        throw std::runtime_error(cannotOpenForWriting(indexPath));
                    open = true;
                    batchTime.start();
                }
                bool stopped = false;
                Os::ModuleFailure missing;
                if (!addVolume(model, library, id, interrupted, &stopped, &missing)) {
                    if (missing) {
                        // The book is not to blame: it is tried again once
                        // the program starts with the module in place.
                        library.logImport(QStringLiteral("The volume %1 cannot be indexed until a repair: %2")
                                              .arg(id, missing.describe()));
                        waiting << id;
                    } else {
                        library.logImport(
                            QStringLiteral("The volume %1 could not be read for the search index").arg(id));
                        unreadable << id;
                    }
                } else if (stopped) {
                    // The volume is half in: none of this transaction is kept.
                    model.rollbackTransaction();
                    open = false;
                    result.interrupted = true;
                    break;
                } else {
                    batch << id;
                }
                ++done;
                if (progress)
                    progress->setValue(done, done);
                if (batchTime.elapsed() >= kBatchMsecs) {
                    commit();
                    open = false;
                }
            }
            if (open)
                commit();
            return result;
        } catch (const std::exception& e) {
            model.rollbackTransaction();
            // Only an index that cannot be read any more is written anew: a
            // failure that left its last commit whole (a full disk, a refused
            // commit) keeps it, and what was not written waits for a later run.
            if (attempt > 0 || indexPath.isEmpty() || !model.isDamaged()) {
                library.logImport(
                    QStringLiteral("The search index cannot be written: %1").arg(QString::fromUtf8(e.what())));
                return result;
            }
            // A damaged index is built again from nothing.
            library.logImport(QStringLiteral("The search index is damaged (%1); it is built again")
                                  .arg(QString::fromUtf8(e.what())));
            QDir(indexPath).removeRecursively();
            model.reload();
            model.setIndexProperties(
                {{Search::IndexPropertyName::Version, QString::number(Search::kIndexTermsVersion)}});
            library.setDocumentNotIndexed(QString());
            result.rebuilt = true;
        }
    }
    return result;
}

void Indexer::startSearchIndexing()
{
    Indexer* indexer = searchIndexerInstance();
    if (indexer->m_stopped.loadAcquire())
        return;
    indexer->m_again.storeRelease(1);
    indexer->startIfWanted();
}

void Indexer::holdSearchIndexing()
{
    searchIndexerInstance()->m_held.storeRelease(1);
}

void Indexer::releaseSearchIndexing()
{
    Indexer* indexer = searchIndexerInstance();
    indexer->m_held.storeRelease(0);
    indexer->startIfWanted();
}

void Indexer::startIfWanted()
{
    if (m_again.loadAcquire() && !m_stopped.loadAcquire() && !m_held.loadAcquire() && !isRunning())
        start(QThread::LowestPriority);
}

void Indexer::stopAll()
{
    for (Indexer* indexer : {libraryIndexerInstance(), searchIndexerInstance()}) {
        indexer->m_stopped.storeRelease(1);
        indexer->requestInterruption();
        indexer->wait();
    }
}

void Indexer::run()
{
    if (!m_search)
        return;
    auto model = createFTSIndexModel();
    if (!model)
        return;
    auto* library = LibraryService::getInstance();
    // Volumes a missing module kept out in an earlier run are tried again,
    // once per start: a repair may have put the module back.
    static std::once_flag retried;
    std::call_once(retried, [library] { library->retryDocumentsMissingModules(); });
    // A request that came while a run was under way is served by one more.
    // An index written by older rules is built again at the first start of a
    // program with newer ones, whether or not anything waits to be indexed.
    const auto current = [&model] {
        return model->getIndexProperties().value(Search::IndexPropertyName::Version) ==
               QString::number(Search::kIndexTermsVersion);
    };
    while (m_again.fetchAndStoreAcquire(0) && !isInterruptionRequested()) {
        if (library->notIndexedDocuments().isEmpty() && library->staleIndexedDocuments().isEmpty() && current())
            continue;
        auto* progress = new Progress();
        progress->setLabelText(vesk::tr("Indexing books for search"));
        if (QCoreApplication* app = QCoreApplication::instance())
            progress->moveToThread(app->thread());
        auto* controller = ApplicationController::instance();
        QMetaObject::invokeMethod(
            controller, [controller, progress] { emit controller->showImportProgress(progress, true); },
            Qt::QueuedConnection);
        const IndexingResult result =
            indexLibrary(*model, ftsIndexPath(), *library, [this] { return isInterruptionRequested(); }, progress);
        progress->finish();
        progress->deleteLater();
        if (result.indexed || result.removed || result.rebuilt)
            QMetaObject::invokeMethod(controller, &ApplicationController::searchIndexUpdated, Qt::QueuedConnection);
    }
}

} // namespace Vesk::Library
