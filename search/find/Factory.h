#pragma once

#include "core/search/IAbstractFactory.h"
#include "platform/os/Export.h"

#include <memory>

namespace Vesk::Search::Find {

// The find engine as a search engine of the core library: it makes find
// indices and find result models. It has no completion, filters or token
// filter functions.
class VESK_EXPORT Factory : public Vesk::Search::IAbstractFactory
{
public:
    Factory() = default;
    Factory(const Factory&) : IAbstractFactory() {}
    Factory(Factory&&) noexcept : IAbstractFactory() {}
    Factory& operator=(const Factory&) { return *this; }
    Factory& operator=(Factory&&) noexcept { return *this; }
    ~Factory() override;

    // The process's one factory, made on first use.
    static std::shared_ptr<Factory> instance();

    std::shared_ptr<const ITokenFilterFunction>
    tokenFilterFunctionInstance(TokenFilterFunctionType type) const override;
    std::unique_ptr<IIndexModel> createIndexModel(const QString& path) const override;
    std::unique_ptr<IIndexModel> createIndexModel() const override;
    // Null for an index of another engine.
    std::unique_ptr<ISearchProxyModel> createSearchModel(IIndexModel* model) const override;
    std::unique_ptr<QAbstractItemModel> createAutoCompleteModel(IIndexModel* model,
                                                                const Query& query) const override;
    std::unique_ptr<IFilter> createFilter(const Query& query) const override;
};

} // namespace Vesk::Search::Find
