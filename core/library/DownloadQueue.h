#pragma once

#include "core/base/Types.h"
#include "platform/os/Export.h"

#include <QString>

#include <functional>
#include <optional>

namespace Vesk::Library {

// Where volumes are queued for download: the process-wide download manager
// plugs itself in here with setFactory. Until one does, every item is
// refused (false) and nothing is shown.
class VESK_EXPORT IDownloadQueue
{
public:
    virtual ~IDownloadQueue();

    // Queues one volume in one format; false when the item is refused.
    virtual bool addItem(const QString& title, DownloadItemType type, const QString& id,
                         const QString& version, std::optional<int> extra) = 0;
    // Shows the queue to the user and returns when it is closed.
    virtual void exec() = 0;

    // The process-wide queue, made by the factory on first use; never null.
    static IDownloadQueue* instance();
    // The download manager's factory; the queue it makes is not deleted
    // (the manager lives as long as the process). An empty factory
    // restores the queue that refuses everything.
    static void setFactory(std::function<IDownloadQueue*()> factory);
};

} // namespace Vesk::Library
