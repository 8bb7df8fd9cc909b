#pragma once

#include <QAbstractItemModel>
#include "platform/os/Export.h"

#include "core/search/Analyzer.h"
#include "core/search/IIndexModel.h"
#include "core/search/Query.h"

#include "search/lucene/LuceneText.h"

#include <lucene++/LuceneHeaders.h>

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <vector>

class QSqlDatabase;

namespace Vesk::Search {
class HighlightedDocument;
}

namespace Vesk::Search::LucenePlusPlus {

class IndexModel;

// The state of an index model, and what the search models and the
// vocabulary read of it.
class VESK_EXPORT IndexModelPrivate
{
public:
    Analyzer lastAnalyzer;
    Analyzer defaultAnalyzer;
    QString path;
    Lucene::RAMDirectoryPtr ramDirectory;
    // Set and cleared under readerMutex: searches ask for a reader from
    // their own threads while the indexing thread writes.
    Lucene::IndexWriterPtr writer;
    // The reader handed out: shared by the searches that started with it,
    // closed when the last of them lets it go (see held()).
    Lucene::IndexReaderPtr reader;
    // Inside a transaction: the writer changed since `reader` was taken.
    bool readerStale = false;
    QMutex readerMutex;
    Lucene::AnalyzerPtr defaultLuceneAnalyzer;
    Lucene::AnalyzerPtr lastLuceneAnalyzer;
    bool needsOptimize = false;
    int rowCountAtStart = -1;
    // The field columns of the reader they were made for, by field.
    struct CachedColumn
    {
        boost::weak_ptr<Lucene::IndexReader> reader;
        std::shared_ptr<const IIndexModel::FieldColumn> column;
    };
    QHash<QString, CachedColumn> columns;
    QMutex columnsMutex;

    bool inMemory() const { return ramDirectory != nullptr; }
    Lucene::DirectoryPtr indexDirectory() const;
    // Inside a transaction the writer's reader (uncommitted changes seen);
    // otherwise the cached one. Empty when there is no readable index. The
    // reader stays open for as long as the caller keeps it, across reloads
    // and transactions.
    Lucene::IndexReaderPtr currentReader();
    // The segments of a reader, in document order.
    static void gatherSegments(const Lucene::IndexReaderPtr& reader,
                               std::vector<Lucene::IndexReaderPtr>& segments);
    // The column of a field indexed whole in the reader, made from the
    // terms of its segments (which Lucene++ keeps per segment, so a reader
    // opened after a commit reads only the new segments' terms).
    static std::shared_ptr<const IIndexModel::FieldColumn> makeColumn(const Lucene::IndexReaderPtr& reader,
                                                                      const QString& field);
    // Drops the model's share of its reader (the next one is read afresh);
    // `stale` marks the writer's reader as behind the writer instead.
    void forgetReader();
    void markReaderStale();
    // The stored document numbered `number` in the reader, told to the
    // model's read function; null for a deleted or missing number.
    static std::shared_ptr<HighlightedDocument>
    readDocument(const IndexModel& model, const Lucene::IndexReaderPtr& reader, int number);
    Lucene::AnalyzerPtr luceneAnalyzerFor(const Analyzer& analyzer);
    bool openWriter();
    // Ends the writer's turn: the model no longer hands it or its reader
    // out; the caller closes or rolls back what it gets.
    Lucene::IndexWriterPtr takeWriter();

    // The vocabulary: the distinct words of the index, in "vocabulary.db".
    QString vocabularyPath() const;
    QStringList collectWords(Query query);
    void writeWords(QSqlDatabase& db, const QStringList& words, bool dropFirst) const;
    // A model of up to 20 words of the vocabulary from a prefix on (bound to
    // ":string" of its query), behind a proxy that also gives the column
    // matched against under role 1268. A query other than the default one,
    // or an index in memory, gets words of its own in memory. Owned by the
    // caller.
    QAbstractItemModel* createCompletionModel(const Query& query);
    // Writes the vocabulary file afresh from the index.
    void rebuildVocabulary();
};

// Word order of the vocabulary: zero-width non-joiners do not count, but of
// two words equal without them the one with them comes first.
VESK_EXPORT bool lessIgnoringZwnj(const QString& a, const QString& b);
VESK_EXPORT bool equalIgnoringZwnj(const QString& a, const QString& b);

} // namespace Vesk::Search::LucenePlusPlus
