/*
 * Gives tests a search factory whose creators all return empty pointers, so code that needs a
 * factory to be set can run without an index or a search library.
 */
#pragma once

// A search engine that makes nothing: enough to fill the engine slot.
#include "core/search/IAbstractFactory.h"
#include "core/search/IFilter.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"

#include <QAbstractItemModel>

namespace Vesk::Testing {

class StubFactory : public Search::IAbstractFactory
{
public:
    // An empty result here is a null shared pointer, and below a null unique one. Code under test
    // that gets this factory must therefore check what it receives before using it.
    std::shared_ptr<const Search::ITokenFilterFunction>
    tokenFilterFunctionInstance(Search::TokenFilterFunctionType) const override
    {
        return {};
    }
    std::unique_ptr<Search::IIndexModel> createIndexModel(const QString&) const override { return {}; }
    std::unique_ptr<Search::IIndexModel> createIndexModel() const override { return {}; }
    std::unique_ptr<Search::ISearchProxyModel> createSearchModel(Search::IIndexModel*) const override
    {
        return {};
    }
    std::unique_ptr<QAbstractItemModel> createAutoCompleteModel(Search::IIndexModel*,
                                                                const Search::Query&) const override
    {
        return {};
    }
    std::unique_ptr<Search::IFilter> createFilter(const Search::Query&) const override { return {}; }
};

} // namespace Vesk::Testing
