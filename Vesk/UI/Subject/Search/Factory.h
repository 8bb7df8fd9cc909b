#pragma once

#include "core/search/IAbstractFactory.h"
#include "Vesk/UI/Core/Global.h"

#include <memory>

namespace Vesk::UI::Subject::Search {

// The subject search's engine: subject index models over subject databases
// and subject search models over them. Everything else is empty. One per
// process; it is not installed as the process's engine.
class VESK_EXPORT Factory : public Vesk::Search::IAbstractFactory
{
public:
    Factory() = default;
    Factory(const Factory&) {}
    Factory(Factory&&) noexcept {}
    Factory& operator=(const Factory&) { return *this; }
    Factory& operator=(Factory&&) noexcept { return *this; }
    ~Factory() override;

    std::shared_ptr<const Vesk::Search::ITokenFilterFunction>
    tokenFilterFunctionInstance(Vesk::Search::TokenFilterFunctionType type) const override;
    std::unique_ptr<Vesk::Search::IIndexModel> createIndexModel(const QString& path) const override;
    // Over a private in-memory database.
    std::unique_ptr<Vesk::Search::IIndexModel> createIndexModel() const override;
    // Empty unless the model is a subject index model.
    std::unique_ptr<Vesk::Search::ISearchProxyModel>
    createSearchModel(Vesk::Search::IIndexModel* model) const override;
    std::unique_ptr<QAbstractItemModel>
    createAutoCompleteModel(Vesk::Search::IIndexModel* model,
                            const Vesk::Search::Query& query) const override;
    std::unique_ptr<Vesk::Search::IFilter> createFilter(const Vesk::Search::Query& query) const override;

    static std::shared_ptr<Factory> instance();
};

} // namespace Vesk::UI::Subject::Search
