// A stand-in text-view back-end: the exports the shell binds by name, and a
// few more that let the test see what happened.
#include "platform/os/Export.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>

#include <atomic>
#include <memory>

namespace Vesk::UI::Core {
class ILazyTextViewFactory;
class IWebEngineViewFactory;
} // namespace Vesk::UI::Core

namespace {
std::atomic<int> g_loadCalls{0};
std::atomic<bool> g_offGuiThread{false};
std::atomic<qint64> g_loadTime{0};
} // namespace

extern "C" VESK_EXPORT std::shared_ptr<Vesk::UI::Core::ILazyTextViewFactory> ILazyTextViewFactoryInstance()
{
    return {};
}

extern "C" VESK_EXPORT std::shared_ptr<Vesk::UI::Core::IWebEngineViewFactory> IWebEngineViewFactoryInstance()
{
    return {};
}

#ifdef FAKE_WITH_LOAD_DEPENDENCIES
extern "C" VESK_EXPORT void loadDependencies()
{
    ++g_loadCalls;
    g_loadTime = QDateTime::currentMSecsSinceEpoch();
    g_offGuiThread =
        QCoreApplication::instance() && QThread::currentThread() != QCoreApplication::instance()->thread();
}
#endif

extern "C" VESK_EXPORT const char* fakeBackendKind()
{
    return FAKE_KIND;
}
extern "C" VESK_EXPORT int fakeLoadDependenciesCalls()
{
    return g_loadCalls;
}
extern "C" VESK_EXPORT bool fakeLoadedOffGuiThread()
{
    return g_offGuiThread;
}
extern "C" VESK_EXPORT qint64 fakeLoadTime()
{
    return g_loadTime;
}
