#pragma once

#include "platform/os/Export.h"

#include "core/search/Analyzer.h"

#include "search/lucene/LuceneText.h"

#include <QMap>

#include <map>
#include <memory>
#include <string>

namespace Vesk::Search::LucenePlusPlus {
class TokenFilterFunction;
}

namespace Vesk::Search::LucenePlusPlus::Private {

class TokenFilter;

// A tokenizer of the kind an analyzer type names; throws "Undefined
// tokenizer!" for a kind that names none.
VESK_EXPORT Lucene::TokenizerPtr createTokenizer(const AnalyzerType& type, const Lucene::ReaderPtr& reader);

// What one field analyzer keeps for reuse on one thread.
class VESK_EXPORT AnalyzerSavedStreams : public Lucene::LuceneObject
{
public:
    Lucene::TokenizerPtr tokenizer;
    boost::shared_ptr<TokenFilter> filter;
};

// Analyses one field: a tokenizer followed by the engine's token filter.
class VESK_EXPORT FieldAnalyzer : public Lucene::Analyzer
{
public:
    FieldAnalyzer(const AnalyzerType& type, std::shared_ptr<TokenFilterFunction> function);
    FieldAnalyzer(const FieldAnalyzer& other);
    ~FieldAnalyzer() override;

    Lucene::TokenStreamPtr tokenStream(const Lucene::String& field, const Lucene::ReaderPtr& reader) override;
    Lucene::TokenStreamPtr reusableTokenStream(const Lucene::String& field,
                                               const Lucene::ReaderPtr& reader) override;

    const AnalyzerType& analyzerType() const { return m_analyzerType; }
    const std::shared_ptr<TokenFilterFunction>& tokenFilterFunction() const { return m_function; }

    // The same analyzer with only the given kinds (as given, not expanded):
    // the query parser reads a text once per group of kinds.
    boost::shared_ptr<FieldAnalyzer> withTokenFilters(const QSet<Vesk::Search::TokenFilter>& kinds) const;

private:
    AnalyzerType m_analyzerType;
    std::shared_ptr<TokenFilterFunction> m_function;
};

using FieldAnalyzerPtr = boost::shared_ptr<FieldAnalyzer>;

// Analyses a document or a query field by field, after the core's
// description: the field analyzer of a named field, or the default one. The
// fields share one token-filter function per lexicon type.
class VESK_EXPORT DocAnalyzer : public Lucene::Analyzer
{
public:
    DocAnalyzer(const Vesk::Search::Analyzer& analyzer, TokenFilterFunctionMode mode);
    ~DocAnalyzer() override;

    Lucene::TokenStreamPtr tokenStream(const Lucene::String& field, const Lucene::ReaderPtr& reader) override;
    Lucene::TokenStreamPtr reusableTokenStream(const Lucene::String& field,
                                               const Lucene::ReaderPtr& reader) override;
    // Values of one field stand 100 positions apart: no phrase crosses them.
    int32_t getPositionIncrementGap(const Lucene::String& field) override;

    FieldAnalyzerPtr fieldAnalyzer(const Lucene::String& field) const;
    // After a query was read for highlighting: the highlight functions now
    // answer for the document text.
    void switchToHighlightMode();

private:
    FieldAnalyzerPtr fieldAnalyzerFor(AnalyzerType type, TokenFilterFunctionMode mode);

    std::map<Lucene::String, FieldAnalyzerPtr> m_fieldAnalyzers;
    FieldAnalyzerPtr m_defaultFieldAnalyzer;
    std::map<TokenFilterFunctionType, std::shared_ptr<TokenFilterFunction>> m_functions;
};

using DocAnalyzerPtr = boost::shared_ptr<DocAnalyzer>;

// Writes an index.
class VESK_EXPORT IndexAnalyzer : public DocAnalyzer
{
public:
    explicit IndexAnalyzer(const Vesk::Search::Analyzer& analyzer);
};

// Reads a query.
class VESK_EXPORT SearchAnalyzer : public DocAnalyzer
{
public:
    explicit SearchAnalyzer(const Vesk::Search::Analyzer& analyzer);
};

// Reads a query, then the text whose hits are marked.
class VESK_EXPORT HighlightAnalyzer : public DocAnalyzer
{
public:
    explicit HighlightAnalyzer(const Vesk::Search::Analyzer& analyzer);
};

} // namespace Vesk::Search::LucenePlusPlus::Private
