#pragma once

#include "platform/os/Export.h"

#include <QDataStream>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QReadWriteLock>
#include <QString>

#include <functional>

namespace Vesk {

// The registry through which widgets write and read their state by class
// name. Libraries queue a registrar per class at load time; the queue is run
// when the application object is made and before every use of the map.
class VESK_EXPORT Serialization
{
public:
    using Writer = std::function<QDataStream&(QDataStream&, const QObject&)>;
    using Reader = std::function<QDataStream&(QDataStream&, QObject&)>;
    using Registrar = std::function<bool()>;

    static QList<Registrar>& registeredObjectQueue();
    static QReadWriteLock& registeredObjectQueueLock();
    static QMap<QString, QPair<Writer, Reader>>& registeredObjectMap();
    static QReadWriteLock& registeredObjectMapLock();

    // Writes the object's state with the writer registered for its class
    // name; false (and nothing written) for a class without one.
    static bool serialize(QDataStream& stream, const QObject& object);
    // Reads the object's state back; false for a class without a reader.
    static bool deserialize(QDataStream& stream, QObject& object);

    // Runs and empties the queue. Registrars run without the queue lock held.
    static void runQueuedRegistrations();
};

} // namespace Vesk

namespace Vesk::UI {

// Enters T's stream operators in the registry under T's class name; false
// when the name is already there.
template <class T> bool registerSerializableObject()
{
    const QString name = QString::fromLatin1(T::staticMetaObject.className());
    QWriteLocker lock(&Vesk::Serialization::registeredObjectMapLock());
    auto& map = Vesk::Serialization::registeredObjectMap();
    if (map.contains(name))
        return false;
    map.insert(name,
               qMakePair(Vesk::Serialization::Writer([](QDataStream& s, const QObject& o) -> QDataStream& {
                             if (const T* t = qobject_cast<const T*>(&o))
                                 s << *t;
                             return s;
                         }),
                         Vesk::Serialization::Reader([](QDataStream& s, QObject& o) -> QDataStream& {
                             if (T* t = qobject_cast<T*>(&o))
                                 s >> *t;
                             return s;
                         })));
    return true;
}

// Queues T's registrar; meant for load time.
template <class T> void queueSerializableObjectRegistration()
{
    QWriteLocker lock(&Vesk::Serialization::registeredObjectQueueLock());
    Vesk::Serialization::registeredObjectQueue().append([] { return registerSerializableObject<T>(); });
}

} // namespace Vesk::UI
