/*
 * Hands out one shared queue, made on demand by a replaceable factory, with a refusing queue as
 * the fallback.
 */
#include "core/library/DownloadQueue.h"

#include <QMutex>

namespace Vesk::Library {

namespace {

class NoDownloadQueue : public IDownloadQueue
{
public:
    bool addItem(const QString& title, DownloadItemType, const QString& id, const QString&,
                 std::optional<int>) override
    {
        qWarning("There is no download manager: \"%s\" (%s) is not queued", qPrintable(title),
                 qPrintable(id));
        return false;
    }
    void exec() override {}
};

QMutex g_mutex;
std::function<IDownloadQueue*()> g_factory;
IDownloadQueue* g_queue = nullptr;

} // namespace

IDownloadQueue::~IDownloadQueue() = default;

IDownloadQueue* IDownloadQueue::instance()
{
    static NoDownloadQueue none;
    QMutexLocker lock(&g_mutex);
    // The factory runs with the mutex held, so it must not call instance() or setFactory() itself.
    if (!g_queue && g_factory)
        g_queue = g_factory();
    return g_queue ? g_queue : &none;
}

void IDownloadQueue::setFactory(std::function<IDownloadQueue*()> factory)
{
    QMutexLocker lock(&g_mutex);
    g_factory = std::move(factory);
    // Forgetting the old queue makes the next instance() call use the new factory.
    g_queue = nullptr;
}

} // namespace Vesk::Library
