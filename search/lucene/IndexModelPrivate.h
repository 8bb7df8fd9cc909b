#pragma once

#include <QAbstractItemModel>
#include "platform/os/Export.h"

#include "core/search/Analyzer.h"
#include "core/search/Query.h"

#include "search/lucene/LuceneText.h"

#include <lucene++/LuceneHeaders.h>

#include <QString>
#include <QStringList>

class QSqlDatabase;

namespace Vesk::Search::LucenePlusPlus {

// The state of an index model, and what the search models and the
// vocabulary read of it.
class VESK_EXPORT IndexModelPrivate
{
public:
    Analyzer lastAnalyzer;
    Analyzer defaultAnalyzer;
    QString path;
    Lucene::RAMDirectoryPtr ramDirectory;
    Lucene::IndexWriterPtr writer;
    Lucene::IndexReaderPtr reader;
    Lucene::AnalyzerPtr defaultLuceneAnalyzer;
    Lucene::AnalyzerPtr lastLuceneAnalyzer;
    bool needsOptimize = false;
    int rowCountAtStart = -1;

    bool inMemory() const { return ramDirectory != nullptr; }
    Lucene::DirectoryPtr indexDirectory() const;
    // Inside a transaction the writer's reader (uncommitted changes seen);
    // otherwise the cached one. Empty when there is no readable index.
    Lucene::IndexReaderPtr currentReader();
    Lucene::AnalyzerPtr luceneAnalyzerFor(const Analyzer& analyzer);
    bool openWriter();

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
