/*
 * Makes find indices and find result models behind the core library's factory interface. An index
 * made here searches a word-and-position database, at the given path or in memory, and
 * createSearchModel wraps such an index for a view. The requests this engine has no answer for
 * return null.
 */
#include "search/find/Factory.h"

#include "core/search/IFilter.h"
#include "core/search/ITokenFilterFunction.h"
#include "search/find/FindProxyModel.h"
#include "search/find/IndexModel.h"

#include <QAbstractItemModel>

namespace Vesk::Search::Find {

Factory::~Factory() = default;

std::shared_ptr<Factory> Factory::instance()
{
    // A local static is initialised once, even when several threads come here first together.
    static const std::shared_ptr<Factory> factory = std::make_shared<Factory>();
    return factory;
}

std::shared_ptr<const ITokenFilterFunction>
Factory::tokenFilterFunctionInstance(TokenFilterFunctionType) const
{
    return nullptr;
}

std::unique_ptr<IIndexModel> Factory::createIndexModel(const QString& path) const
{
    return std::make_unique<IndexModel>(path, Analyzer(AnalyzerType()));
}

std::unique_ptr<IIndexModel> Factory::createIndexModel() const
{
    return std::make_unique<IndexModel>(Analyzer(AnalyzerType()));
}

std::unique_ptr<ISearchProxyModel> Factory::createSearchModel(IIndexModel* model) const
{
    // The cast gives null for a null model as well as for another engine's.
    auto* index = qobject_cast<IndexModel*>(model);
    if (!index)
        return nullptr;
    return std::make_unique<FindProxyModel>(index);
}

std::unique_ptr<QAbstractItemModel> Factory::createAutoCompleteModel(IIndexModel*, const Query&) const
{
    return nullptr;
}

std::unique_ptr<IFilter> Factory::createFilter(const Query&) const
{
    return nullptr;
}

} // namespace Vesk::Search::Find
