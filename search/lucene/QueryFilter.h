#pragma once

#include "core/search/IFilter.h"
#include "core/search/Query.h"
#include "platform/os/Export.h"

#include <boost/shared_ptr.hpp>

#include <memory>

namespace Lucene {
class Filter;
}

namespace Vesk::Search::LucenePlusPlus {

namespace Private {
class QueryFilterPrivateData;
}

// Narrows a search to the documents a query finds, for example the books of
// one collection. The query should name its fields: without fields a filter
// finds nothing. Registered with the core library's filter registry when the
// engine is loaded, so that saved filters can be made again.
class VESK_EXPORT QueryFilter : public IFilter
{
public:
    QueryFilter();
    // Throws Lucene++'s parse error for a query text it cannot read.
    explicit QueryFilter(const Query& query);
    QueryFilter(const QueryFilter& other);
    QueryFilter& operator=(const QueryFilter& other);
    ~QueryFilter() override;

    bool isFilter(int document) const override;
    QList<int> getFilterList() const override;
    std::unique_ptr<IFilter> clone() const override;
    QDataStream& save(QDataStream& out) const override;
    QDataStream& load(QDataStream& in) override;
    unsigned int registerFilter() const override;

    // Builds the Lucene++ filter of a query; the stored query stays.
    virtual void reset(const Query& query);
    virtual Query getQuery() const;

    // The filter Lucene++ applies; none for an empty query.
    boost::shared_ptr<Lucene::Filter> luceneFilter() const;

private:
    Query m_query;
    std::unique_ptr<Private::QueryFilterPrivateData> d;
};

} // namespace Vesk::Search::LucenePlusPlus
