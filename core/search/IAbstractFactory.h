#pragma once

#include "core/search/Analyzer.h"
#include "core/search/Query.h"
#include "platform/os/Export.h"
#include "platform/os/Module.h"

#include <QString>

#include <memory>

class QAbstractItemModel;

namespace Vesk::Search {

class HighlightSettings;
class IFilter;
class IIndexModel;
class ISearchProxyModel;
class ITokenFilterFunction;

// A search engine: the one object through which the rest of the system
// gets the engine's index models, search models, filters, highlight
// settings and completion models. The program installs one at start-up;
// until then instance() is empty and nothing can be searched.
class VESK_EXPORT IAbstractFactory
{
public:
    virtual ~IAbstractFactory();

    virtual std::shared_ptr<const ITokenFilterFunction>
    tokenFilterFunctionInstance(TokenFilterFunctionType type) const = 0;
    // An index in a folder.
    virtual std::unique_ptr<IIndexModel> createIndexModel(const QString& path) const = 0;
    // An index in memory.
    virtual std::unique_ptr<IIndexModel> createIndexModel() const = 0;
    // Empty for an index model of another engine.
    virtual std::unique_ptr<ISearchProxyModel> createSearchModel(IIndexModel* model) const = 0;
    virtual std::unique_ptr<QAbstractItemModel> createAutoCompleteModel(IIndexModel* model,
                                                                        const Query& query) const = 0;
    virtual std::unique_ptr<IFilter> createFilter(const Query& query) const = 0;
    // Settings under a name the engine may know; here the defaults.
    virtual std::unique_ptr<HighlightSettings> createHighlightSettings(const QString& name) const;
    // Why nothing can be searched when the engine lives in a module that
    // could not be had; None for an engine at hand.
    virtual Os::ModuleFailure engineFailure() const;

    // Installs the process's engine. A second engine is refused (false)
    // while one is installed; an empty pointer removes it.
    static bool setInstance(std::shared_ptr<IAbstractFactory> factory);
    // The installed engine; empty when none is.
    static std::shared_ptr<IAbstractFactory> instance();
};

} // namespace Vesk::Search
