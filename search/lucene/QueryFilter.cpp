/*
 * Wraps a search query as a filter, holding the query and the Lucene++ filter built from it. Only
 * the query is streamed; load() rebuilds the Lucene++ filter through reset(). Static
 * initialisation registers a factory under a fixed key, which makes empty filters ready for load()
 * to fill.
 */
#include "search/lucene/QueryFilter.h"

#include "search/lucene/Conversions.h"

#include <lucene++/QueryWrapperFilter.h>

#include <QReadLocker>
#include <QWriteLocker>

namespace Vesk::Search::LucenePlusPlus {

namespace Private {

class QueryFilterPrivateData
{
public:
    Lucene::FilterPtr luceneFilter;
};

} // namespace Private

namespace {

// A key that stays the same from one build to the next, so saved filters
// keep their class.
unsigned int queryFilterKey()
{
    static const unsigned int key = IFilter::filterKey("Vesk::Search::LucenePlusPlus::QueryFilter");
    return key;
}

const bool g_registered = [] {
    QueryFilter().registerFilter();
    return true;
}();

} // namespace

QueryFilter::QueryFilter() : d(std::make_unique<Private::QueryFilterPrivateData>()) {}

QueryFilter::QueryFilter(const Query& query)
    : m_query(query), d(std::make_unique<Private::QueryFilterPrivateData>())
{
    reset(query);
}

// The copy shares the built Lucene++ filter through its own pointer, so a later reset() of one
// leaves the other as it was.
QueryFilter::QueryFilter(const QueryFilter& other)
    : IFilter(other), m_query(other.m_query), d(std::make_unique<Private::QueryFilterPrivateData>(*other.d))
{}

QueryFilter& QueryFilter::operator=(const QueryFilter& other)
{
    m_query = other.m_query;
    *d = *other.d;
    return *this;
}

QueryFilter::~QueryFilter() = default;

bool QueryFilter::isFilter(int) const
{
    return true;
}

QList<int> QueryFilter::getFilterList() const
{
    return {};
}

std::unique_ptr<IFilter> QueryFilter::clone() const
{
    return std::make_unique<QueryFilter>(*this);
}

QDataStream& QueryFilter::save(QDataStream& out) const
{
    return out << m_query;
}

QDataStream& QueryFilter::load(QDataStream& in)
{
    Query query;
    in >> query;
    // A failed read keeps the previous query and its filter.
    if (in.status() != QDataStream::Ok)
        return in;
    m_query = query;
    reset(m_query);
    return in;
}

unsigned int QueryFilter::registerFilter() const
{
    const unsigned int key = queryFilterKey();
    // Held over both lookup and insert, so two threads cannot both find the key missing; a
    // repeated call just returns the key.
    QWriteLocker lock(&IFilter::filterFactoriesLock());
    if (!IFilter::filterFactories().contains(key))
        IFilter::filterFactories().insert(key, [] { return std::make_unique<QueryFilter>(); });
    return key;
}

void QueryFilter::reset(const Query& query)
{
    // Dropped first, so an empty query, or one searchQuery() turns into null, leaves
    // luceneFilter() null instead of returning the old filter.
    d->luceneFilter.reset();
    if (query.text().isEmpty())
        return;
    if (Lucene::QueryPtr lucene = Private::searchQuery(Lucene::IndexReaderPtr(), false, query))
        d->luceneFilter = Lucene::newLucene<Lucene::QueryWrapperFilter>(lucene);
}

Query QueryFilter::getQuery() const
{
    return m_query;
}

Lucene::FilterPtr QueryFilter::luceneFilter() const
{
    return d->luceneFilter;
}

} // namespace Vesk::Search::LucenePlusPlus
