/*
 * Carries the whole-word flag beside a core search query through construction, copying and
 * cloning. The database search in FindProxyModel finds the flag again with a dynamic_cast, so it
 * reaches the lookup when the object is still a FindQuery there.
 */
#include "search/find/FindQuery.h"

#include "core/search/IFilter.h"

namespace Vesk::Search::Find {

FindQuery::FindQuery() : SearchQuery(Query(QString(), Analyzer(AnalyzerType()))) {}

FindQuery::FindQuery(const Query& query, std::shared_ptr<const IFilter> filter, bool wholeWords)
    : SearchQuery(query, std::move(filter)), m_wholeWords(wholeWords)
{}

FindQuery::FindQuery(const QString& text, std::shared_ptr<const IFilter> filter, bool wholeWords)
    : SearchQuery(text, std::move(filter)), m_wholeWords(wholeWords)
{}

FindQuery::FindQuery(const FindQuery&) = default;
FindQuery::FindQuery(FindQuery&&) noexcept = default;
FindQuery& FindQuery::operator=(const FindQuery&) = default;
FindQuery& FindQuery::operator=(FindQuery&&) noexcept = default;
FindQuery::~FindQuery() = default;

std::unique_ptr<SearchQuery> FindQuery::clone() const
{
    // Copies the full type; a copy made as the base class would lose the flag.
    return std::make_unique<FindQuery>(*this);
}

} // namespace Vesk::Search::Find
