/*
 * Builds a Lucene index in RAM and runs queries against it. Each add() call opens a writer of its
 * own and closes it again, so its documents are in the directory before reader() or search() opens
 * it read-only. Call add() once before either: opening a reader on a directory without an index
 * throws.
 */
#pragma once

#include "core/search/Document.h"
#include "search/lucene/Analyzers.h"
#include "search/lucene/Conversions.h"
#include "search/lucene/LuceneText.h"

#include <lucene++/LuceneHeaders.h>

#include <QStringList>

namespace Vesk::Search::LucenePlusPlus::Testing {

// A small index in memory: one document per text, in the field "Text"
// (and "Title" when given), analysed by the engine's index analyzer.
class IndexFixture
{
public:
    explicit IndexFixture(const Vesk::Search::Analyzer& analyzer) : m_analyzer(analyzer)
    {
        m_directory = Lucene::newLucene<Lucene::RAMDirectory>();
    }

    void add(const QStringList& texts, const QString& field = QStringLiteral("Text"))
    {
        QList<Vesk::Search::Document> documents;
        for (const QString& text : texts) {
            documents.append(Vesk::Search::Document());
            documents.last().addFieldValue(field, text);
        }
        add(documents);
    }

    void add(const QList<Vesk::Search::Document>& documents)
    {
        // The third argument asks for a new index: true on the first call, false afterwards, so a
        // second add() appends to the earlier documents and does not wipe them.
        Lucene::IndexWriterPtr writer = Lucene::newLucene<Lucene::IndexWriter>(
            m_directory, Lucene::newLucene<Private::IndexAnalyzer>(m_analyzer), !m_created,
            Lucene::IndexWriter::MaxFieldLengthLIMITED);
        m_created = true;
        for (const Vesk::Search::Document& document : documents)
            writer->addDocument(Private::luceneDocument(document));
        writer->close();
    }

    Lucene::IndexReaderPtr reader() const { return Lucene::IndexReader::open(m_directory, true); }

    // The numbers of the documents the query finds, best first.
    QList<int> search(const Vesk::Search::Query& query, const Lucene::FilterPtr& filter = {}) const
    {
        const Lucene::IndexReaderPtr r = reader();
        Lucene::IndexSearcherPtr searcher = Lucene::newLucene<Lucene::IndexSearcher>(r);
        Lucene::QueryPtr lucene = Private::searchQuery(r, true, query);
        // Asks for as many hits as there are documents, so none is cut off. Lucene refuses a limit
        // of zero, hence at least 1 for an empty index.
        Lucene::TopDocsPtr top = searcher->search(lucene, filter, std::max(1, r->numDocs()));
        QList<int> out;
        for (const Lucene::ScoreDocPtr& hit : top->scoreDocs)
            out.append(hit->doc);
        return out;
    }

private:
    Vesk::Search::Analyzer m_analyzer;
    Lucene::DirectoryPtr m_directory;
    bool m_created = false;
};

} // namespace Vesk::Search::LucenePlusPlus::Testing
