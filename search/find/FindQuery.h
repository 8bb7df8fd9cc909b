#pragma once

#include "core/search/Query.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Search::Find {

// A query of the find engine: a search query, and whether its words must
// match whole words in a search of the word-and-position index.
class VESK_EXPORT FindQuery : public Vesk::Search::SearchQuery
{
public:
    // An empty text, no filter, parts of words allowed.
    FindQuery();
    FindQuery(const Query& query, std::shared_ptr<const IFilter> filter, bool wholeWords);
    FindQuery(const QString& text, std::shared_ptr<const IFilter> filter, bool wholeWords);
    FindQuery(const FindQuery&);
    FindQuery(FindQuery&&) noexcept;
    FindQuery& operator=(const FindQuery&);
    FindQuery& operator=(FindQuery&&) noexcept;
    ~FindQuery() override;

    std::unique_ptr<SearchQuery> clone() const override;

    bool wholeWords() const { return m_wholeWords; }
    void setWholeWords(bool wholeWords) { m_wholeWords = wholeWords; }

private:
    bool m_wholeWords = false;
};

} // namespace Vesk::Search::Find
