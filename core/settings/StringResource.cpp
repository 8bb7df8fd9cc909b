/*
 * Looks up a program string by number through Os::AppInfo, for a null module alone.
 */
#include "core/settings/StringResource.h"

#include "platform/os/qtfree/AppInfo.h"

namespace Vesk {

QString LoadStringFromResource(void* module, int id)
{
    if (module)
        return {};
    return QString::fromStdString(Os::AppInfo::programString(id));
}

} // namespace Vesk
