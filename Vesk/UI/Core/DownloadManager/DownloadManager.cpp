#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"

#include "platform/core/i18n/Translation.h"

namespace Vesk::UI {

DownloadManager::DownloadManager() : FrameWidget(nullptr, false)
{
    setWindowTitle(vesk::tr("Download Manager"));
}

DownloadManager* DownloadManager::instance()
{
    static DownloadManager* manager = new DownloadManager();
    return manager;
}

} // namespace Vesk::UI
