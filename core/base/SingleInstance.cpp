/*
 * Claims a named lock and keeps it in a table for the life of the process, or signals the holder
 * when another has it.
 */
#include "core/base/SingleInstance.h"

#include "core/settings/Settings.h"
#include "platform/os/InstanceChannel.h"
#include "platform/os/NamedLock.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace Vesk {

bool singleInstance(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<Os::NamedLock>> held;
    QMutexLocker lock(&mutex);
    // A name this process already holds succeeds without a second lock attempt.
    if (held.contains(name))
        return true;
    auto named = std::make_shared<Os::NamedLock>(name);
    switch (named->tryLock()) {
    case Os::NamedLock::Outcome::Held:
        // The table owns the lock; without this entry it would be destroyed when the function
        // returns.
        held.insert(name, named);
        return true;
    case Os::NamedLock::Outcome::HeldElsewhere:
        Os::InstanceChannel::send(QStringLiteral("VeskApp.SingleInstance.") + Settings::getAppId(),
                                  "GoOnTop");
        return false;
    case Os::NamedLock::Outcome::NoPlace:
        break;
    }
    // Whether another runs cannot be told: this one runs.
    qWarning("Starting without the lock %s: %s.", qUtf8Printable(name),
             qUtf8Printable(named->problem().describe()));
    return true;
}

} // namespace Vesk
