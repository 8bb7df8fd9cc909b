/*
 * Passes each factory call on to an engine that lives in a run-time module. Every call goes
 * through engine(), which loads the module once and keeps the outcome, a failure included. Without
 * an engine the create calls return null, except the one for highlight settings.
 */
#include "core/search/EngineModule.h"

#include "core/search/IFilter.h"
#include "core/search/IIndexModel.h"
#include "core/search/ISearchProxyModel.h"
#include "core/search/ITokenFilterFunction.h"
#include "core/search/SearchSettings.h"
#include "platform/os/Module.h"

#include <QAbstractItemModel>

namespace Vesk::Search {

// Only works out the path, from the address of a function in the core library; nothing is loaded
// here.
EngineModule::EngineModule(const QString& moduleName)
    : m_moduleName(moduleName),
      m_path(Os::Module::pathBeside(reinterpret_cast<const void*>(&IAbstractFactory::instance), moduleName))
{}

EngineModule::~EngineModule() = default;

IAbstractFactory* EngineModule::engine() const
{
    // Threads that arrive during the first load wait for it. A null result is final too: the load
    // is not tried again.
    std::call_once(m_loaded, [this] {
        using EngineFunction = IAbstractFactory* (*)();
        const Os::Module* module = Os::Module::load(m_path);
        // The cast cannot be checked, so the export must have exactly this signature.
        const auto get =
            module ? reinterpret_cast<EngineFunction>(module->require("VeskSearchEngine")) : nullptr;
        m_engine = get ? get() : nullptr;
    });
    // Stands outside the call_once so that each failing call reports, not just the one that tried
    // to load.
    if (!m_engine)
        Os::Module::unavailable(m_path);
    return m_engine;
}

Os::ModuleFailure EngineModule::engineFailure() const
{
    // Asking for the failure may itself load the module.
    return engine() ? Os::ModuleFailure() : Os::Module::unavailable(m_path);
}

std::shared_ptr<const ITokenFilterFunction>
EngineModule::tokenFilterFunctionInstance(TokenFilterFunctionType type) const
{
    IAbstractFactory* e = engine();
    return e ? e->tokenFilterFunctionInstance(type) : nullptr;
}

std::unique_ptr<IIndexModel> EngineModule::createIndexModel(const QString& path) const
{
    IAbstractFactory* e = engine();
    return e ? e->createIndexModel(path) : nullptr;
}

std::unique_ptr<IIndexModel> EngineModule::createIndexModel() const
{
    IAbstractFactory* e = engine();
    return e ? e->createIndexModel() : nullptr;
}

std::unique_ptr<ISearchProxyModel> EngineModule::createSearchModel(IIndexModel* model) const
{
    IAbstractFactory* e = engine();
    return e ? e->createSearchModel(model) : nullptr;
}

std::unique_ptr<QAbstractItemModel> EngineModule::createAutoCompleteModel(IIndexModel* model,
                                                                          const Query& query) const
{
    IAbstractFactory* e = engine();
    return e ? e->createAutoCompleteModel(model, query) : nullptr;
}

std::unique_ptr<IFilter> EngineModule::createFilter(const Query& query) const
{
    IAbstractFactory* e = engine();
    return e ? e->createFilter(query) : nullptr;
}

std::unique_ptr<HighlightSettings> EngineModule::createHighlightSettings(const QString& name) const
{
    IAbstractFactory* e = engine();
    // The qualified call runs the base version, which needs no engine.
    return e ? e->createHighlightSettings(name) : IAbstractFactory::createHighlightSettings(name);
}

} // namespace Vesk::Search
