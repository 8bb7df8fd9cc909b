/*
 * Turns the core library's queries, sort orders and documents into Lucene++ objects, and stored
 * fields back into Qt strings. The query functions run through one path: an analyzer is wrapped in
 * a parser, the fields to search are listed, and the text is parsed over them. They differ in the
 * analyzer, the parse mode and what follows: a search returns the parsed query, highlighting also
 * returns its analyzer, and term listing rewrites the query against the index first. Document
 * conversion checks the field configuration before it is used as an index into a table.
 */
#include "search/lucene/Conversions.h"

#include "core/search/Document.h"
#include "search/lucene/LuceneText.h"
#include "search/lucene/QueryFilter.h"
#include "search/lucene/QueryParser.h"

#include <lucene++/SortField.h>

#include <algorithm>
#include <locale>
#include <stdexcept>

namespace Vesk::Search::LucenePlusPlus::Private {

using namespace Lucene;

namespace {

// Without named fields, each indexed field becomes an optional clause of boost 1.0. The names come
// from a hash set, whose order means nothing, so they are sorted to give the same clause order for
// the same set of fields.
QList<ParseField> parseFields(const IndexReaderPtr& reader, const Query& query)
{
    QList<ParseField> out;
    if (query.queryFields().isEmpty()) {
        if (!reader)
            return out;
        HashSet<String> names = reader->getFieldNames(IndexReader::FIELD_OPTION_INDEXED);
        std::vector<String> sorted(names.begin(), names.end());
        std::sort(sorted.begin(), sorted.end());
        for (const String& name : sorted)
            out.append(ParseField{name, BooleanClause::SHOULD, 1.0});
        return out;
    }
    for (const QueryField& field : query.queryFields()) {
        ParseField parse;
        parse.name = toWide(field.name);
        // A value other than MUST or MUST_NOT falls through to SHOULD.
        parse.occur = field.occur == QueryField::MUST       ? BooleanClause::MUST
                      : field.occur == QueryField::MUST_NOT ? BooleanClause::MUST_NOT
                                                            : BooleanClause::SHOULD;
        parse.boost = double(field.boost);
        out.append(parse);
    }
    return out;
}

boost::shared_ptr<QueryParser> makeParser(const AnalyzerPtr& analyzer)
{
    auto parser = newLucene<QueryParser>(analyzer);
    parser->setAllowLeadingWildcard(true);
    parser->setLowercaseExpandedTerms(false);
    return parser;
}

// Without relevance both relevantMode and the reader stay out of the parser: the mode keeps the
// default of ParseSettings, and the reader serves only to list the fields.
QueryPtr parse(const boost::shared_ptr<QueryParser>& parser, const IndexReaderPtr& reader, bool relevance,
               ParseMode relevantMode, const Query& query)
{
    ParseSettings settings;
    settings.fields = parseFields(reader, query);
    // A boolean query without clauses matches no document, so callers get a usable object here
    // instead of null.
    if (settings.fields.isEmpty())
        return newLucene<BooleanQuery>();
    if (relevance) {
        settings.mode = relevantMode;
        parser->setReader(reader);
    }
    return parser->parseQuery(toWide(query.text()), settings);
}

// A stored value as Qt text. Qt's conversion of code points goes through
// a general decoder that costs as much as reading the value; most text
// is of the Basic Multilingual Plane and is copied as it is.
QString storedText(const String& text)
{
    // The buffer is sized for one UTF-16 unit per character and starts uninitialized, so the loop
    // has to fill it completely. The first character it can't copy drops the buffer, and fromWide
    // converts the text from the start.
    QString out(int(text.size()), Qt::Uninitialized);
    ushort* to = reinterpret_cast<ushort*>(out.data());
    for (const wchar_t c : text) {
        // Supplementary and surrogate code points are Qt's to convert.
        if ((c >= 0xD800 && c < 0xE000) || c > 0xFFFF || c < 0)
            return fromWide(text);
        *to++ = ushort(c);
    }
    return out;
}

} // namespace

QueryPtr searchQuery(const IndexReaderPtr& reader, bool relevance, const Query& query)
{
    return parse(makeParser(newLucene<SearchAnalyzer>(query.analyzer())), reader, relevance,
                 ParseMode::Search, query);
}

std::pair<QueryPtr, DocAnalyzerPtr> highlightQuery(const IndexReaderPtr& reader, bool relevance,
                                                   const Query& query)
{
    DocAnalyzerPtr analyzer = newLucene<HighlightAnalyzer>(query.analyzer());
    QueryPtr result = parse(makeParser(analyzer), reader, relevance, ParseMode::Highlight, query);
    // The switch has to follow the parsing, which needs the analyzer in its query state. The
    // parser's analyzer is the very object returned, so the caller receives it already switched.
    analyzer->switchToHighlightMode();
    return {result, analyzer};
}

// SetTerm is a handle on a shared set, so terms added to this copy reach the caller. The set stays
// as it was when there is no reader or no parsed query.
void queryTerms(SetTerm terms, const IndexReaderPtr& reader, const Query& query)
{
    auto parser = makeParser(newLucene<SearchAnalyzer>(query.analyzer()));
    // Rewrites wildcard, prefix and fuzzy queries into boolean queries with one clause per
    // matching term. A constant-score rewrite could hide the matches in a filter, where
    // extractTerms doesn't find them.
    parser->setMultiTermRewriteMethod(MultiTermQuery::SCORING_BOOLEAN_QUERY_REWRITE());
    QueryPtr parsed = parse(parser, reader, false, ParseMode::Plain, query);
    if (!parsed || !reader)
        return;
    // The clause limit is static in BooleanQuery and holds for the whole process. A short prefix
    // can match more terms than the usual limit admits, which would make the rewrite throw, so it
    // is raised for this one call and put back on both ways out.
    const int32_t previous = BooleanQuery::getMaxClauseCount();
    BooleanQuery::setMaxClauseCount(5000000);
    QueryPtr rewritten;
    try {
        rewritten = parsed->rewrite(reader);
    } catch (...) {
        BooleanQuery::setMaxClauseCount(previous);
        throw;
    }
    BooleanQuery::setMaxClauseCount(previous);
    rewritten->extractTerms(terms);
}

FilterPtr searchFilter(const IFilter* filter)
{
    // The cast also gives null for a null filter, so that case ends in an empty FilterPtr too.
    if (const auto* engine = dynamic_cast<const QueryFilter*>(filter))
        return engine->luceneFilter();
    return FilterPtr();
}

SortPtr searchSort(const QList<Sort>& sorts)
{
    if (sorts.isEmpty())
        return Lucene::Sort::RELEVANCE();
    Collection<SortFieldPtr> fields = Collection<SortFieldPtr>::newInstance();
    for (const Sort& sort : sorts) {
        switch (sort.type) {
        case SortType::Integer:
            // SortField's last argument means reverse, hence the negation of ascending.
            fields.add(newLucene<SortField>(toWide(sort.field), SortField::INT, !sort.ascending));
            break;
        case SortType::Score:
            // Score and index order use Lucene's fixed sort fields; neither the field name nor the
            // direction of the sort is read for them.
            fields.add(SortField::FIELD_SCORE());
            break;
        case SortType::IndexOrder:
            fields.add(SortField::FIELD_DOC());
            break;
        default:
            // The remaining sort types compare as strings under the classic locale, so the order
            // doesn't depend on the user's language.
            fields.add(newLucene<SortField>(toWide(sort.field), std::locale::classic(), !sort.ascending));
            break;
        }
    }
    return newLucene<Lucene::Sort>(fields);
}

DocumentPtr luceneDocument(const Document& document)
{
    DocumentPtr out = newLucene<Lucene::Document>();
    out->setBoost(document.getBoost());
    for (const QString& name : document.getFieldNames()) {
        const FieldConfigType config = document.getFieldConfig(name);
        if (config == FieldConfigType::NONE)
            continue;
        // These ranges guard the code below: termVector is used directly as an index into the five
        // entries of vectors, and an unchecked store or index would silently end up in the last
        // branch of its conditional.
        if (config.store < 0 || config.store > 1 || config.index < 0 || config.index > 2 ||
            config.termVector < 0 || config.termVector > 4)
            throw std::invalid_argument("Unknown configuration of the field " + name.toStdString());
        const Field::Store store = config.store == 1 ? Field::STORE_YES : Field::STORE_NO;
        const Field::Index index = config.index == 0   ? Field::INDEX_NO
                                   : config.index == 1 ? Field::INDEX_NOT_ANALYZED
                                                       : Field::INDEX_ANALYZED;
        // The order of the entries is the meaning of termVector: 0 keeps no vector, 4 keeps
        // positions and offsets.
        static const Field::TermVector vectors[] = {
            Field::TERM_VECTOR_NO, Field::TERM_VECTOR_YES, Field::TERM_VECTOR_WITH_POSITIONS,
            Field::TERM_VECTOR_WITH_OFFSETS, Field::TERM_VECTOR_WITH_POSITIONS_OFFSETS};
        const String wideName = toWide(name);
        for (const QString& value : document.getFieldValues(name)) {
            // One Lucene field is added per value, all under the same name. Field's constructor
            // throws a LuceneException for a field neither stored nor indexed, and for a term
            // vector on a field that isn't indexed.
            FieldPtr field =
                newLucene<Field>(wideName, toWide(value), store, index, vectors[config.termVector]);
            field->setBoost(document.getFieldBoost(name));
            out->add(field);
        }
    }
    return out;
}

QMultiMap<QString, QString> storedValues(const DocumentPtr& document, const QStringList& names)
{
    QMultiMap<QString, QString> out;
    if (!document)
        return out;
    Collection<FieldablePtr> fields = document->getFields();
    // Inserted from the last, so that values of one name read in document
    // order from a multi-map.
    for (auto it = fields.end(); it != fields.begin();) {
        --it;
        const FieldablePtr& field = *it;
        if (!field->isStored())
            continue;
        const QString name = fromWide(field->name());
        // The name is tested before the value is converted, so long fields nobody asked for cost
        // no conversion.
        if (names.isEmpty() || names.contains(name))
            out.insert(name, storedText(field->stringValue()));
    }
    return out;
}

} // namespace Vesk::Search::LucenePlusPlus::Private
