/*
 * Keeps the process-wide registry of filter factories and makes filters from it by a hashed class
 * name.
 */
#include "core/search/IFilter.h"

namespace Vesk::Search {

IFilter::~IFilter() = default;

QMap<unsigned int, IFilter::Factory>& IFilter::filterFactories()
{
    static QMap<unsigned int, Factory> factories;
    return factories;
}

QReadWriteLock& IFilter::filterFactoriesLock()
{
    static QReadWriteLock lock;
    return lock;
}

unsigned int IFilter::filterKey(const char* className)
{
    // 32-bit FNV-1a over the name's bytes.
    quint32 hash = 2166136261u;
    for (const char* c = className; c && *c; ++c) {
        hash ^= quint8(*c);
        hash *= 16777619u;
    }
    return hash;
}

std::unique_ptr<IFilter> IFilter::create(unsigned int key)
{
    // The factory is copied out under the read lock and called after its release, so it may itself
    // use the registry; an unknown key yields an empty function and so null.
    Factory factory;
    {
        QReadLocker lock(&filterFactoriesLock());
        factory = filterFactories().value(key);
    }
    return factory ? factory() : nullptr;
}

IAuxiliaryData::~IAuxiliaryData() = default;

} // namespace Vesk::Search
