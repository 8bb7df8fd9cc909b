#pragma once

#include "platform/os/Export.h"

#include <QDataStream>
#include <QList>
#include <QMap>
#include <QReadWriteLock>

#include <functional>
#include <memory>

namespace Vesk::Search {

// What narrows a search to some documents. An engine registers a factory
// per filter class, so that a filter can be made again from its key and
// then read back with load().
class VESK_EXPORT IFilter
{
public:
    using Factory = std::function<std::unique_ptr<IFilter>()>;

    virtual ~IFilter();
    // Whether a document (by its number in the index) passes.
    virtual bool isFilter(int document) const = 0;
    // The documents that pass, when the filter lists them.
    virtual QList<int> getFilterList() const = 0;
    virtual std::unique_ptr<IFilter> clone() const = 0;
    virtual QDataStream& save(QDataStream& out) const = 0;
    virtual QDataStream& load(QDataStream& in) = 0;
    // Registers the class's factory when it is not yet; returns its key.
    virtual unsigned int registerFilter() const = 0;

    // The registry of filter factories by key; read it under a read lock
    // and change it under a write lock of filterFactoriesLock().
    static QMap<unsigned int, Factory>& filterFactories();
    static QReadWriteLock& filterFactoriesLock();

    // A key that stays the same from one build to the next: a hash of the
    // class name the engine gives.
    static unsigned int filterKey(const char* className);
    // A new filter of the class registered under the key; none when no
    // factory is registered for it.
    static std::unique_ptr<IFilter> create(unsigned int key);
};

// Data a search leaves for the functions that make its facets; only its
// makers know what it holds.
class VESK_EXPORT IAuxiliaryData
{
public:
    virtual ~IAuxiliaryData();
};

} // namespace Vesk::Search
