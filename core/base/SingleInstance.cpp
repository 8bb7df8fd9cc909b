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
    if (held.contains(name))
        return true;
    auto named = std::make_shared<Os::NamedLock>(name);
    if (!named->tryLock()) {
        Os::InstanceChannel::send(QStringLiteral("VeskApp.SingleInstance.") + Settings::getAppId(),
                                  "GoOnTop");
        return false;
    }
    held.insert(name, named);
    return true;
}

} // namespace Vesk
