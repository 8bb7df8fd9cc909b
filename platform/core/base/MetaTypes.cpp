/*
 * Makes the download item type known to Qt by name, once per process however often called.
 */
#include "platform/core/base/MetaTypes.h"

#include "platform/core/base/Types.h"

#include <QMetaType>

namespace Vesk {

void registerMetaTypes()
{
    static const bool once = [] {
        qRegisterMetaType<Vesk::DownloadItemType>("Vesk::DownloadItemType");
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace Vesk
