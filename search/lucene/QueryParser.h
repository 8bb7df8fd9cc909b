#pragma once

#include "platform/os/Export.h"

#include "search/lucene/LuceneText.h"
#include <lucene++/QueryParser.h>

#include <QList>

#include <map>
#include <memory>
#include <string>

namespace Vesk::Search::LucenePlusPlus::Private {

// How a query text is read: Plain as written; Search also looks the words up
// in the index (joined words, sub-phrases, weights of the kinds of forms);
// Highlight like Search but with the analyzer's own kinds, unweighted.
enum class ParseMode : quint8
{
    Plain = 0,
    Search = 1,
    Highlight = 2
};

struct ParseField
{
    std::wstring name;
    Lucene::BooleanClause::Occur occur = Lucene::BooleanClause::SHOULD;
    double boost = 1.0;

    bool operator==(const ParseField& other) const
    {
        return name == other.name && occur == other.occur && boost == other.boost;
    }
};

struct ParseSettings
{
    ParseMode mode = ParseMode::Plain;
    QList<ParseField> fields;
};

// Builds the query of one text in one field from its analysed tokens: a
// term, a phrase, a boolean query of forms at one position, or a
// multi-phrase; none for a text of no tokens, of one stop word, or of
// words whose asked forms the lexicon does not know.
class FieldQueryBuilder
{
public:
    FieldQueryBuilder(const Lucene::AnalyzerPtr& analyzer, int32_t slop, bool positionIncrements,
                      const std::wstring& field);
    Lucene::QueryPtr build(const std::wstring& text);

private:
    Lucene::AnalyzerPtr m_analyzer;
    int32_t m_slop;
    bool m_positionIncrements;
    std::wstring m_field;
};

class QueryParserPrivateData;

// The engine's query syntax over Lucene's: words without a field are looked
// for in each query field in turn, forms of kinds 1 and 2 weigh ten times
// those of kinds 3 to 5, runs of query words found together as a phrase
// weigh the square of their length, and two words the index knows joined
// are also looked for joined. One parser reads one query.
class VESK_EXPORT QueryParser : public Lucene::QueryParser
{
public:
    explicit QueryParser(const Lucene::AnalyzerPtr& analyzer);
    ~QueryParser() override;

    LUCENE_CLASS(QueryParser);

    // The index the joined-word check asks; none means no word is joined.
    void setReader(const Lucene::IndexReaderPtr& reader);
    // Throws Lucene++'s QueryParserError for a text it cannot read, and for
    // a text too long or too deeply nested to read safely.
    Lucene::QueryPtr parseQuery(const std::wstring& text, const ParseSettings& settings);

    // The most words a query may have, so that its sub-phrases stay within
    // the clauses a search allows.
    static int maxWords();

    using Lucene::QueryParser::getBooleanQuery;
    Lucene::QueryPtr getRangeQuery(const Lucene::String& field, const Lucene::String& part1,
                                   const Lucene::String& part2, bool inclusive) override;
    Lucene::QueryPtr getBooleanQuery(Lucene::Collection<Lucene::BooleanClausePtr> clauses,
                                     bool disableCoord) override;

protected:
    Lucene::QueryPtr getFieldQuery(const Lucene::String& field, const Lucene::String& text,
                                   int32_t slop) override;
    Lucene::QueryPtr getFieldQuery(const Lucene::String& field, const Lucene::String& text) override;
    Lucene::QueryPtr getWildcardQuery(const Lucene::String& field, const Lucene::String& term) override;
    Lucene::QueryPtr getPrefixQuery(const Lucene::String& field, const Lucene::String& term) override;
    Lucene::QueryPtr getFuzzyQuery(const Lucene::String& field, const Lucene::String& term,
                                   double minSimilarity) override;

private:
    friend class QueryParserPrivateData;
    std::unique_ptr<QueryParserPrivateData> d;
};

} // namespace Vesk::Search::LucenePlusPlus::Private
