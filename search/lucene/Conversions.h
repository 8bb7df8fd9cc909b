#pragma once

#include "platform/os/Export.h"

#include "core/search/Query.h"
#include "search/lucene/Analyzers.h"

#include "search/lucene/LuceneText.h"

#include <QMultiMap>
#include <QStringList>

#include <utility>

namespace Vesk::Search {
class Document;
class IFilter;
} // namespace Vesk::Search

namespace Vesk::Search::LucenePlusPlus::Private {

// Between the core library's search types and Lucene++. Each conversion
// makes its own analyzer and parser and keeps nothing. A query without
// fields looks in every indexed field of the reader; without a reader it
// finds nothing. With `relevance` the words are also looked up in the
// reader's index (Search mode of the parser).

VESK_EXPORT Lucene::QueryPtr searchQuery(const Lucene::IndexReaderPtr& reader, bool relevance,
                                         const Query& query);

// The query whose hits are marked, and the analyzer, now in highlight mode,
// that analyses the text to mark.
VESK_EXPORT std::pair<Lucene::QueryPtr, DocAnalyzerPtr> highlightQuery(const Lucene::IndexReaderPtr& reader,
                                                                       bool relevance, const Query& query);

// Adds the index terms the query stands for: wildcard, prefix and fuzzy
// terms as the terms of the index they match.
VESK_EXPORT void queryTerms(Lucene::SetTerm terms, const Lucene::IndexReaderPtr& reader, const Query& query);

// The Lucene++ filter of an engine filter; none for any other filter.
VESK_EXPORT Lucene::FilterPtr searchFilter(const IFilter* filter);

VESK_EXPORT Lucene::SortPtr searchSort(const QList<Sort>& sorts);

// Throws std::invalid_argument for a field configuration outside the
// known values.
VESK_EXPORT Lucene::DocumentPtr luceneDocument(const Document& document);

// The stored fields of a document, of the names given (all without names).
VESK_EXPORT QMultiMap<QString, QString> storedValues(const Lucene::DocumentPtr& document,
                                                     const QStringList& names);

} // namespace Vesk::Search::LucenePlusPlus::Private
