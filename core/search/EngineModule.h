#pragma once

#include "core/search/IAbstractFactory.h"

#include <mutex>

namespace Vesk::Search {

// A search engine in a run-time module beside the core library, loaded on
// the first call that needs it rather than with the program: the engine's
// libraries are large, and the first window searches nothing. The module
// exports "VeskSearchEngine", which returns its engine for the life of the
// process.
class VESK_EXPORT EngineModule : public IAbstractFactory
{
public:
    // `moduleName` as Os::Module::fileName takes it.
    explicit EngineModule(const QString& moduleName);
    ~EngineModule() override;

    // The module's engine, loaded on the first call from any thread; null
    // when the module or its export is missing (every call below then makes
    // nothing, and tells the calling thread's module watch).
    IAbstractFactory* engine() const;

    std::shared_ptr<const ITokenFilterFunction>
    tokenFilterFunctionInstance(TokenFilterFunctionType type) const override;
    std::unique_ptr<IIndexModel> createIndexModel(const QString& path) const override;
    std::unique_ptr<IIndexModel> createIndexModel() const override;
    std::unique_ptr<ISearchProxyModel> createSearchModel(IIndexModel* model) const override;
    std::unique_ptr<QAbstractItemModel> createAutoCompleteModel(IIndexModel* model,
                                                                const Query& query) const override;
    std::unique_ptr<IFilter> createFilter(const Query& query) const override;
    std::unique_ptr<HighlightSettings> createHighlightSettings(const QString& name) const override;
    Os::ModuleFailure engineFailure() const override;

private:
    QString m_moduleName;
    QString m_path;
    mutable std::once_flag m_loaded;
    mutable IAbstractFactory* m_engine = nullptr;
};

} // namespace Vesk::Search
