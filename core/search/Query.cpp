/*
 * Implements the values that describe a search, and the stream form of Query and QueryField.
 * Writers and readers must keep the same order: a query is its version, text, analyzer and field
 * count, then that many fields, each as name, occur, boost and highlight. Readers collect into
 * locals and assign the target only after the last check. The filter and sorts of a SearchQuery
 * are not part of this stream form.
 */
#include "core/search/Query.h"

#include "core/search/IFilter.h"
#include "core/search/StreamUtil.h"

#include <cmath>

namespace Vesk::Search {

namespace {

// The stream form's own version, so that a later form can be told apart.
constexpr quint8 kQueryStreamVersion = 1;

// The constants are distinct bits but are not combined: 3, MUST with SHOULD, is refused, and so is
// 0.
bool validOccur(int occur)
{
    return occur == QueryField::MUST || occur == QueryField::SHOULD || occur == QueryField::MUST_NOT;
}

} // namespace

QueryField::QueryField(const QString& name_, int occur_, float boost_)
    : name(name_), occur(occur_), boost(boost_), highlight(true)
{}

QueryField::QueryField(const QString& name_, float boost_, bool highlight_)
    : name(name_), occur(SHOULD), boost(boost_), highlight(highlight_)
{}

// The boost is compared exactly, without a tolerance.
bool QueryField::operator==(const QueryField& other) const
{
    return name == other.name && occur == other.occur && boost == other.boost && highlight == other.highlight;
}

Query::Query(const QString& text, const Analyzer& analyzer) : m_text(text), m_analyzer(analyzer) {}

Query::Query(const QString& text, const Analyzer& analyzer, const QList<QueryField>& fields)
    : m_text(text), m_analyzer(analyzer), m_fields(fields)
{}

bool Query::operator==(const Query& other) const
{
    return m_text == other.m_text && m_analyzer == other.m_analyzer && m_fields == other.m_fields;
}

Sort::Sort(const QString& field_, bool ascending_, SortType type_)
    : field(field_), ascending(ascending_), type(type_)
{}

// The ascending flag does not affect a Score order, but operator== compares it, so a Score sort
// built with true is not equal to this one.
const Sort Sort::relevance(QString(), false, SortType::Score);

bool Sort::operator==(const Sort& other) const
{
    return field == other.field && ascending == other.ascending && type == other.type;
}

SearchQuery::SearchQuery() = default;

SearchQuery::SearchQuery(const Query& query, std::shared_ptr<const IFilter> filter, const QList<Sort>& sorts)
    : m_query(query), m_filter(std::move(filter)), m_sorts(sorts)
{}

SearchQuery::SearchQuery(const QString& text, std::shared_ptr<const IFilter> filter)
    : m_query(text), m_filter(std::move(filter))
{}

// Copies share one filter through its pointer, while the query and the sorts are copied as values.
SearchQuery::SearchQuery(const SearchQuery&) = default;
SearchQuery::SearchQuery(SearchQuery&&) noexcept = default;
SearchQuery& SearchQuery::operator=(const SearchQuery&) = default;
SearchQuery& SearchQuery::operator=(SearchQuery&&) noexcept = default;
SearchQuery::~SearchQuery() = default;

// Copies only the SearchQuery part, so a derived class has to override this to keep its own data.
std::unique_ptr<SearchQuery> SearchQuery::clone() const
{
    return std::make_unique<SearchQuery>(*this);
}

QDataStream& operator<<(QDataStream& out, const QueryField& field)
{
    // The casts fix the types in the stream, and operator>> must read the same ones: a 32-bit
    // occur and a double boost.
    out << field.name << qint32(field.occur) << double(field.boost) << field.highlight;
    return out;
}

QDataStream& operator>>(QDataStream& in, QueryField& field)
{
    using namespace StreamUtil;
    QString name;
    qint32 occur = 0;
    double boost = 0;
    bool highlight = false;
    in >> name >> occur >> boost;
    if (!ok(in) || !readBool(in, &highlight))
        return in;
    // Infinity and NaN are refused too; a field with a NaN boost would not even equal itself.
    if (!validOccur(occur) || !std::isfinite(boost)) {
        fail(in);
        return in;
    }
    // An int second argument picks the constructor that sets highlight to true, so the value read
    // has to be stored afterwards.
    field = QueryField(name, occur, float(boost));
    field.highlight = highlight;
    return in;
}

QDataStream& operator<<(QDataStream& out, const Query& query)
{
    out << kQueryStreamVersion << query.text() << query.analyzer() << quint32(query.queryFields().size());
    for (const QueryField& field : query.queryFields())
        out << field;
    return out;
}

QDataStream& operator>>(QDataStream& in, Query& query)
{
    using namespace StreamUtil;
    quint8 version = 0;
    in >> version;
    if (!ok(in))
        return in;
    // Checked before the rest is read, since the layout of what follows depends on the version.
    if (version != kQueryStreamVersion) {
        fail(in);
        return in;
    }
    QString text;
    Analyzer analyzer;
    quint32 count = 0;
    in >> text >> analyzer;
    if (!ok(in) || !readCount(in, &count))
        return in;
    QList<QueryField> fields;
    for (quint32 i = 0; i < count; ++i) {
        QueryField field;
        in >> field;
        // The first bad field ends the reading; the fields gathered so far go with the locals and
        // the query keeps its old value.
        if (!ok(in))
            return in;
        fields.append(field);
    }
    query = Query(text, analyzer, fields);
    return in;
}

} // namespace Vesk::Search
