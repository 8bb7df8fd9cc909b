/*
 * Creates the engine's models, filters and highlight settings behind the core library's
 * interfaces. Index models start with a default Analyzer; search and completion models are built
 * on an index model handed back by the caller, which must be this engine's own IndexModel, or the
 * result is null. One static factory serves both instance() and the C entry point.
 */
#include "search/lucene/Factory.h"

#include "core/search/ISearchProxyModel.h"
#include "search/lucene/IndexModel.h"
#include "search/lucene/QueryFilter.h"
#include "search/lucene/SearchProxyModel.h"
#include "search/lucene/TokenFilterFunction.h"

#include <QAbstractItemModel>

namespace Vesk::Search::LucenePlusPlus {

FragmentLengthHighlightSettings::FragmentLengthHighlightSettings(const QString& preTag, const QString& postTag,
                                                                 int fragmentCount, const QString& separator,
                                                                 int fragmentLength)
    : HighlightSettings(preTag, postTag, fragmentCount, separator), fragmentLength(fragmentLength)
{
}

FragmentLengthHighlightSettings::~FragmentLengthHighlightSettings() = default;

// Copies through the derived type, so fragmentLength survives when the caller only knows
// HighlightSettings.
std::unique_ptr<HighlightSettings> FragmentLengthHighlightSettings::clone() const
{
    return std::make_unique<FragmentLengthHighlightSettings>(*this);
}

// Overloads the base's reset, which stays callable through the using declaration and leaves
// fragmentLength alone.
void FragmentLengthHighlightSettings::reset(const QString& preTag, const QString& postTag, int fragmentCount,
                                            const QString& separator, int length)
{
    HighlightSettings::reset(preTag, postTag, fragmentCount, separator);
    fragmentLength = length;
}

Factory::~Factory() = default;

std::shared_ptr<Factory> Factory::instance()
{
    // Never destroyed before exit: objects of the program may still hold it.
    static const std::shared_ptr<Factory> factory = std::make_shared<Factory>();
    return factory;
}

// Callers get the function of QUERY mode for the type, not one for indexing or highlighting.
std::shared_ptr<const ITokenFilterFunction> Factory::tokenFilterFunctionInstance(TokenFilterFunctionType type) const
{
    return TokenFilterFunction::instance(TokenFilterFunctionMode::QUERY, type);
}

std::unique_ptr<IIndexModel> Factory::createIndexModel(const QString& path) const
{
    return std::make_unique<IndexModel>(path, Analyzer());
}

std::unique_ptr<IIndexModel> Factory::createIndexModel() const
{
    return std::make_unique<IndexModel>(Analyzer());
}

std::unique_ptr<ISearchProxyModel> Factory::createSearchModel(IIndexModel* model) const
{
    auto* index = dynamic_cast<IndexModel*>(model);
    if (!index)
        return {};
    return std::make_unique<SearchProxyModel>(index);
}

std::unique_ptr<QAbstractItemModel> Factory::createAutoCompleteModel(IIndexModel* model, const Query& query) const
{
    auto* index = dynamic_cast<IndexModel*>(model);
    if (!index)
        return {};
    // createWordsListModel returns a raw pointer; wrapping it here hands ownership to the caller.
    return std::unique_ptr<QAbstractItemModel>(index->createWordsListModel(query));
}

std::unique_ptr<IFilter> Factory::createFilter(const Query& query) const
{
    return std::make_unique<QueryFilter>(query);
}

std::unique_ptr<HighlightSettings> Factory::createHighlightSettings(const QString& name) const
{
    // Only the tags and the separator last: both branches below overwrite the count 3 and the
    // length 40.
    auto settings = std::make_unique<FragmentLengthHighlightSettings>(
        QStringLiteral("<b>"), QStringLiteral("</b>"), 3, QStringLiteral("..."), 40);
    if (name == QLatin1String("RivazedaRivaz")) {
        settings->fragmentLength = 2048;
        settings->fragmentCount = 1;
    } else {
        settings->fragmentLength = 150;
        settings->fragmentCount = 3;
    }
    return settings;
}

} // namespace Vesk::Search::LucenePlusPlus

// The static pointer inside instance() keeps the object alive, so the raw pointer holds until exit
// and the caller must not delete it.
Vesk::Search::IAbstractFactory* VeskSearchEngine()
{
    return Vesk::Search::LucenePlusPlus::Factory::instance().get();
}
