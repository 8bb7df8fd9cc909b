/*
 * Turns the text of a field into tokens for Lucene by putting a tokenizer under a TokenFilter,
 * both chosen by the field's AnalyzerType. DocAnalyzer hands each call to the FieldAnalyzer of the
 * named field, or to the default one. Field analyzers with the same filter function type share one
 * function object, so a change of its mode reaches all of them. The index, search and highlight
 * analyzers differ only in the mode they pass on.
 */
#include "search/lucene/Analyzers.h"

#include "search/lucene/LuceneText.h"
#include "search/lucene/TokenFilter.h"
#include "search/lucene/TokenFilterFunction.h"
#include "search/lucene/WordTokenizer.h"

#include <stdexcept>

namespace Vesk::Search::LucenePlusPlus::Private {

Lucene::TokenizerPtr createTokenizer(const AnalyzerType& type, const Lucene::ReaderPtr& reader)
{
    switch (type.tokenizer) {
    // Both kinds cut words alike here; the full type also goes to the TokenFilter, which can still
    // tell them apart.
    case TokenizerType::Standard:
    case TokenizerType::StandardClean:
        return Lucene::newLucene<WordTokenizer>(WordTokenizer::Kind::Standard, reader);
    case TokenizerType::Whitespace:
        return Lucene::newLucene<Lucene::WhitespaceTokenizer>(reader);
    case TokenizerType::Letter:
        return Lucene::newLucene<WordTokenizer>(WordTokenizer::Kind::Letter, reader);
    case TokenizerType::Keyword:
        return Lucene::newLucene<Lucene::KeywordTokenizer>(reader);
    default:
        throw std::runtime_error("Undefined tokenizer!");
    }
}

FieldAnalyzer::FieldAnalyzer(const AnalyzerType& type, std::shared_ptr<TokenFilterFunction> function)
    : m_analyzerType(type), m_function(std::move(function))
{
    m_analyzerType.tokenFilters = Vesk::Search::TokenFilter::expand(type.tokenFilters);
}

// The base is built afresh instead of copied, so a copy starts without the saved streams of its
// source and builds its own.
FieldAnalyzer::FieldAnalyzer(const FieldAnalyzer& other)
    : Lucene::Analyzer(), m_analyzerType(other.m_analyzerType), m_function(other.m_function)
{}

FieldAnalyzer::~FieldAnalyzer() = default;

Lucene::TokenStreamPtr FieldAnalyzer::tokenStream(const Lucene::String&, const Lucene::ReaderPtr& reader)
{
    return Lucene::newLucene<TokenFilter>(createTokenizer(m_analyzerType, reader), m_analyzerType,
                                          m_function);
}

Lucene::TokenStreamPtr FieldAnalyzer::reusableTokenStream(const Lucene::String&,
                                                          const Lucene::ReaderPtr& reader)
{
    // Null on the first call, as nothing is saved yet. Later calls return the same filter object
    // with a new reader under it, so a caller must be done with one stream before asking for the
    // next on the same thread. This also holds between fields that fall back to the same default
    // analyzer.
    auto streams = boost::dynamic_pointer_cast<AnalyzerSavedStreams>(getPreviousTokenStream());
    if (streams) {
        streams->tokenizer->reset(reader);
        streams->filter->setAnalyzerType(m_analyzerType);
        streams->filter->reset();
        return streams->filter;
    }
    streams = Lucene::newLucene<AnalyzerSavedStreams>();
    streams->tokenizer = createTokenizer(m_analyzerType, reader);
    streams->filter = Lucene::newLucene<TokenFilter>(streams->tokenizer, m_analyzerType, m_function);
    setPreviousTokenStream(streams);
    return streams->filter;
}

FieldAnalyzerPtr FieldAnalyzer::withTokenFilters(const QSet<Vesk::Search::TokenFilter>& kinds) const
{
    auto copy = Lucene::newLucene<FieldAnalyzer>(*this);
    // The set is taken as given, without the expansion the constructor does. The filter function
    // stays shared with the source.
    copy->m_analyzerType.tokenFilters = kinds;
    return copy;
}

DocAnalyzer::DocAnalyzer(const Vesk::Search::Analyzer& analyzer, TokenFilterFunctionMode mode)
{
    m_defaultFieldAnalyzer = fieldAnalyzerFor(analyzer.defaultAnalyzerType, mode);
    for (auto it = analyzer.fieldAnalyzerTypes.cbegin(); it != analyzer.fieldAnalyzerTypes.cend(); ++it)
        m_fieldAnalyzers[toWide(it.key())] = fieldAnalyzerFor(it.value(), mode);
}

DocAnalyzer::~DocAnalyzer() = default;

FieldAnalyzerPtr DocAnalyzer::fieldAnalyzerFor(AnalyzerType type, TokenFilterFunctionMode mode)
{
    // Default is folded into General before the lookup, so fields of either type get the same
    // function object. None throws, and since the constructor calls this, no DocAnalyzer can be
    // built with it.
    if (type.tokenFilterFunction == TokenFilterFunctionType::Default)
        type.tokenFilterFunction = TokenFilterFunctionType::General;
    if (type.tokenFilterFunction == TokenFilterFunctionType::None)
        throw std::runtime_error("TokenFilterFunctionType can not be NONE!!!");
    auto known = m_functions.find(type.tokenFilterFunction);
    if (known == m_functions.end())
        known = m_functions
                    .emplace(type.tokenFilterFunction,
                             TokenFilterFunction::instance(mode, type.tokenFilterFunction))
                    .first;
    return Lucene::newLucene<FieldAnalyzer>(type, known->second);
}

FieldAnalyzerPtr DocAnalyzer::fieldAnalyzer(const Lucene::String& field) const
{
    const auto it = m_fieldAnalyzers.find(field);
    return it == m_fieldAnalyzers.end() ? m_defaultFieldAnalyzer : it->second;
}

Lucene::TokenStreamPtr DocAnalyzer::tokenStream(const Lucene::String& field, const Lucene::ReaderPtr& reader)
{
    return fieldAnalyzer(field)->tokenStream(field, reader);
}

Lucene::TokenStreamPtr DocAnalyzer::reusableTokenStream(const Lucene::String& field,
                                                        const Lucene::ReaderPtr& reader)
{
    return fieldAnalyzer(field)->reusableTokenStream(field, reader);
}

int32_t DocAnalyzer::getPositionIncrementGap(const Lucene::String&)
{
    // Lucene adds this gap between several values of one field, so a phrase cannot match from the
    // end of one value into the start of the next unless its slop is about as large.
    return 100;
}

void DocAnalyzer::switchToHighlightMode()
{
    // Changes the shared functions in place, so field analyzers already handed out switch as well.
    // Functions of another class are left as they are, and nothing here switches back.
    for (auto& entry : m_functions) {
        if (auto highlight = std::dynamic_pointer_cast<HighlightTokenFilterFunction>(entry.second))
            highlight->setMode(TokenFilterFunctionMode::HIGHLIGHT);
    }
}

IndexAnalyzer::IndexAnalyzer(const Vesk::Search::Analyzer& analyzer)
    : DocAnalyzer(analyzer, TokenFilterFunctionMode::INDEX)
{}

SearchAnalyzer::SearchAnalyzer(const Vesk::Search::Analyzer& analyzer)
    : DocAnalyzer(analyzer, TokenFilterFunctionMode::QUERY)
{}

HighlightAnalyzer::HighlightAnalyzer(const Vesk::Search::Analyzer& analyzer)
    : DocAnalyzer(analyzer, TokenFilterFunctionMode::QUERY_FOR_HIGHLIGHT)
{}

} // namespace Vesk::Search::LucenePlusPlus::Private
