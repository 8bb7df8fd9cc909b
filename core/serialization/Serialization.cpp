/*
 * Finds an object's stream functions by its exact class name and runs them. Each use first drains
 * the queue of registrars, which fill the map. Queue and map have a lock each, and no lock taken
 * here is held while a registrar, writer or reader runs.
 */
#include "core/serialization/Serialization.h"

namespace Vesk {

QList<Serialization::Registrar>& Serialization::registeredObjectQueue()
{
    // Made on first call, so registrars can be queued during static initialization in whatever
    // order libraries load.
    static QList<Registrar> queue;
    return queue;
}

QReadWriteLock& Serialization::registeredObjectQueueLock()
{
    static QReadWriteLock lock;
    return lock;
}

QMap<QString, QPair<Serialization::Writer, Serialization::Reader>>& Serialization::registeredObjectMap()
{
    static QMap<QString, QPair<Writer, Reader>> map;
    return map;
}

QReadWriteLock& Serialization::registeredObjectMapLock()
{
    static QReadWriteLock lock;
    return lock;
}

void Serialization::runQueuedRegistrations()
{
    QList<Registrar> pending;
    {
        QWriteLocker lock(&registeredObjectQueueLock());
        // Emptied by a swap under the lock, so a registrar that queues another does not deadlock.
        pending.swap(registeredObjectQueue());
    }
    for (const Registrar& r : pending)
        if (r)
            r();
}

bool Serialization::serialize(QDataStream& stream, const QObject& object)
{
    runQueuedRegistrations();
    Writer writer;
    {
        QReadLocker lock(&registeredObjectMapLock());
        // A subclass is not found through its base's entry.
        const auto it =
            registeredObjectMap().constFind(QString::fromLatin1(object.metaObject()->className()));
        if (it == registeredObjectMap().constEnd() || !it->first)
            return false;
        writer = it->first;
    }
    writer(stream, object);
    return true;
}

bool Serialization::deserialize(QDataStream& stream, QObject& object)
{
    runQueuedRegistrations();
    Reader reader;
    {
        QReadLocker lock(&registeredObjectMapLock());
        const auto it =
            registeredObjectMap().constFind(QString::fromLatin1(object.metaObject()->className()));
        if (it == registeredObjectMap().constEnd() || !it->second)
            return false;
        reader = it->second;
    }
    reader(stream, object);
    return true;
}

} // namespace Vesk
