#pragma once

#include "platform/os/Export.h"

#include <QAtomicInt>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

namespace Vesk {
class Progress;
}

namespace Vesk::Xml {
class PlainCharReader;
}

namespace Vesk::Document {
class IFormatFactory;
namespace SearchIndex {
class IItem;
}
} // namespace Vesk::Document

namespace Vesk::Search {
class Document;
class IIndexModel;
struct Analyzer;
} // namespace Vesk::Search

namespace Vesk::Library {

class LibraryService;

// The fields of the library's full-text index: one index document per item
// (paragraph) of a volume.
struct VESK_EXPORT DocumentIndexFieldNames
{
    static const QString Text;
    static const QString Address;
    static const QString TOCTitle;
    static const QString StoryType;
    static const QString DocumentType;
    static const QString SeriesId;
    static const QString DocumentId;
    static const QString ItemSerialNo;
    static const QString ItemUnit;
    static const QString StoryName;
    static const QString Title;
    static const QString Ayah;
    static const QString Hadith;
    static const QString Poem;
    static const QString TextType;
    static const QString Century;
};

// The values of the field TextType.
struct VESK_EXPORT DocumentIndexFieldTextTypeValues
{
    static const QString MainText;
    static const QString Preface;
};

// What one indexing run did.
struct VESK_EXPORT IndexingResult
{
    int indexed = 0;   // volumes added to the index
    int failed = 0;    // volumes whose text could not be read
    int missingModule = 0; // volumes kept out by a module that could not be loaded
    int removed = 0;   // volumes taken out of the index
    bool rebuilt = false; // the index was damaged and started over
    bool interrupted = false;
};

// The library's background indexers (one for the library's own index, one
// for the full-text search index) and the services their work relies on.
class VESK_EXPORT Indexer : public QThread
{
    Q_OBJECT
public:
    static Indexer* libraryIndexerInstance();
    static Indexer* searchIndexerInstance();

    // A reader of the plain characters of book markup of a document kind
    // (its format factory, which may be null). Every character of the text
    // is read, so its offsets are the book's.
    static std::shared_ptr<Xml::PlainCharReader>
    createPlainCharReader(const Document::IFormatFactory* factory);

    // The folder of the library's full-text index.
    static QString ftsIndexPath();
    // A model over the library's full-text index, written with
    // getFTSAnalyzer(); null while no search engine is installed.
    static std::unique_ptr<Search::IIndexModel> createFTSIndexModel();
    static Search::Analyzer getFTSAnalyzer();
    // The index document of one item of a volume: every field the indexer
    // writes, configured as it writes them.
    static Search::Document indexDocument(const Document::SearchIndex::IItem& item, const QString& documentId,
                                          const QString& seriesId, const QString& century);

    // Brings the index up to the library: volumes removed from the library
    // leave it, volumes not indexed (or imported again) are added, one
    // transaction each, so that a run stopped at any moment keeps every
    // volume it finished. An index that cannot be read any more is removed
    // and built again from nothing, once; a failed write that left it whole
    // keeps it and is logged. `interrupted` is asked between items.
    static IndexingResult indexLibrary(Search::IIndexModel& model, const QString& indexPath,
                                       LibraryService& library, const std::function<bool()>& interrupted,
                                       Progress* progress = nullptr);

    // Starts the search indexer at low priority, or has it look again once
    // it ends when it runs already. Volumes imported later start it too.
    // While held, a request only waits for the release.
    static void startSearchIndexing();
    // Holds the search indexer's start until released; one that runs goes on.
    static void holdSearchIndexing();
    // Starts what was requested while held.
    static void releaseSearchIndexing();
    // Asks both indexers to stop and waits for them; what they finished stays.
    static void stopAll();

protected:
    void run() override;

private:
    explicit Indexer(bool search);
    // Starts a run when one was asked for and nothing holds it back.
    void startIfWanted();
    const bool m_search;
    QAtomicInt m_again;
    QAtomicInt m_stopped;
    QAtomicInt m_held;
};

} // namespace Vesk::Library
