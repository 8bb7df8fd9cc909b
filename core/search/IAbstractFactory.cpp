/*
 * Keeps the one factory that the process shares, guarded by a mutex, and supplies the defaults an
 * engine may leave as they are.
 */
#include "core/search/IAbstractFactory.h"

#include "core/search/ITokenFilterFunction.h"
#include "core/search/SearchSettings.h"

#include <QMutex>
#include <QMutexLocker>

namespace Vesk::Search {

namespace {

QMutex g_factoryMutex;
std::shared_ptr<IAbstractFactory> g_factory;

} // namespace

ITokenFilterFunction::~ITokenFilterFunction() = default;

IAbstractFactory::~IAbstractFactory() = default;

Os::ModuleFailure IAbstractFactory::engineFailure() const
{
    return {};
}

std::unique_ptr<HighlightSettings> IAbstractFactory::createHighlightSettings(const QString&) const
{
    return std::make_unique<HighlightSettings>();
}

bool IAbstractFactory::setInstance(std::shared_ptr<IAbstractFactory> factory)
{
    QMutexLocker lock(&g_factoryMutex);
    // Refuses a different factory while one is set. Null always succeeds and clears it, so a
    // replacement takes two calls: null, then the new one.
    if (factory && g_factory && g_factory != factory)
        return false;
    g_factory = std::move(factory);
    return true;
}

std::shared_ptr<IAbstractFactory> IAbstractFactory::instance()
{
    QMutexLocker lock(&g_factoryMutex);
    return g_factory;
}

} // namespace Vesk::Search
