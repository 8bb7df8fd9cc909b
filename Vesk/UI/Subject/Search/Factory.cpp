/*
 * Creates index models over subject databases and search models over those, and returns empty
 * pointers for the other products, so callers must test what they get. The shared instance is made
 * on first use.
 */
#include "Vesk/UI/Subject/Search/Factory.h"

#include "core/search/IFilter.h"
#include "core/search/ITokenFilterFunction.h"
#include "Vesk/UI/Subject/Search/IndexModel.h"
#include "Vesk/UI/Subject/Search/SearchProxyModel.h"

#include <QAbstractItemModel>

namespace Vesk::UI::Subject::Search {

Factory::~Factory() = default;

std::shared_ptr<const Vesk::Search::ITokenFilterFunction>
Factory::tokenFilterFunctionInstance(Vesk::Search::TokenFilterFunctionType) const
{
    return {};
}

std::unique_ptr<Vesk::Search::IIndexModel> Factory::createIndexModel(const QString& path) const
{
    // No full-text model is attached and no QObject parent is set, so the returned unique_ptr is
    // the sole owner.
    return std::make_unique<IndexModel>(path, nullptr, nullptr);
}

std::unique_ptr<Vesk::Search::IIndexModel> Factory::createIndexModel() const
{
    return std::make_unique<IndexModel>(nullptr, nullptr);
}

std::unique_ptr<Vesk::Search::ISearchProxyModel>
Factory::createSearchModel(Vesk::Search::IIndexModel* model) const
{
    // The cast yields null both for a null model and for an index model of another class; either
    // way the result is empty.
    auto* subjects = qobject_cast<IndexModel*>(model);
    if (!subjects)
        return {};
    return std::make_unique<SearchProxyModel>(subjects, nullptr);
}

std::unique_ptr<QAbstractItemModel> Factory::createAutoCompleteModel(Vesk::Search::IIndexModel*,
                                                                     const Vesk::Search::Query&) const
{
    return {};
}

std::unique_ptr<Vesk::Search::IFilter> Factory::createFilter(const Vesk::Search::Query&) const
{
    return {};
}

std::shared_ptr<Factory> Factory::instance()
{
    // Initialization of a local static is thread-safe, so simultaneous first calls still share one
    // factory.
    static const std::shared_ptr<Factory> factory = std::make_shared<Factory>();
    return factory;
}

} // namespace Vesk::UI::Subject::Search
