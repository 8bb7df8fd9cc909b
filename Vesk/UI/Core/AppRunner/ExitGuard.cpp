#include "Vesk/UI/Core/AppRunner/ExitGuard.h"

#include "platform/os/ProcessEnd.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <QMessageLogContext>
#include <QString>
#include <QThread>

#include <X11/Xlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Vesk::UI::ExitGuard {

namespace {
std::atomic<bool> g_armed{false};
std::atomic<bool> g_displayLost{false};
std::atomic<bool> g_ending{false};
std::function<void()> g_endOnGuiThread;
QtMessageHandler g_previousHandler = nullptr;
XIOErrorHandler g_previousXlibHandler = nullptr;
bool g_exitHookAdded = false;

bool onGuiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Never returns: the call that noticed cannot go on, as its library takes
// the display for alive (returning, it would call exit()).
[[noreturn]] void endForLostDisplay()
{
    if (!g_displayLost.exchange(true)) {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(kEndBoundMs));
            Os::ProcessEnd::endNow(1);
        }).detach();
    }
    if (!onGuiThread()) {
        // The GUI thread hears of the loss on its next turn through the event
        // loop and begins the end. One that does not begin it soon may be
        // waiting for this very thread (the launcher's splash ends so), and
        // could not write what it keeps anyway.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBeginBoundMs);
        while (!g_ending.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!g_ending.load())
            Os::ProcessEnd::endNow(1);
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    // A second notice comes from inside the end, which touches no display:
    // some other part did, and the end stops there.
    if (!g_ending.exchange(true) && g_endOnGuiThread) {
        const auto end = g_endOnGuiThread;
        end();
    }
    Os::ProcessEnd::endNow(1);
}

// The xcb plug-in's event dispatch reports the broken connection so just
// before it calls exit().
void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (const QtMessageHandler previous = g_previousHandler)
        previous(type, context, message);
    if (g_armed.load() && type == QtWarningMsg &&
        message.startsWith(QLatin1String("The X11 connection broke")))
        endForLostDisplay();
}

// Xlib's notice, on whichever thread made the call that failed. Xlib holds
// the display for the handler, expecting the process to end: a thread that
// waits lets it go, so that the GUI thread can get to its end.
int onXlibIoError(Display* display)
{
    if (!g_armed.load() && g_previousXlibHandler)
        return g_previousXlibHandler(display);
    std::fputs("The display's connection broke.\n", stderr);
    if (!onGuiThread())
        XUnlockDisplay(display);
    endForLostDisplay();
}

void onExit(int status, void*)
{
    if (g_armed.load())
        Os::ProcessEnd::endNow(status);
}
} // namespace

void arm(std::function<void()> endOnGuiThread)
{
    if (g_armed.load())
        return;
    g_endOnGuiThread = std::move(endOnGuiThread);
    g_previousHandler = qInstallMessageHandler(&onMessage);
    g_previousXlibHandler = XSetIOErrorHandler(&onXlibIoError);
    if (!g_exitHookAdded) {
        // It runs after the exit hooks added later (static objects made
        // since are destroyed first) and before all the others.
        ::on_exit(&onExit, nullptr);
        g_exitHookAdded = true;
    }
    g_armed.store(true);
}

void disarm()
{
    if (!g_armed.load())
        return;
    qInstallMessageHandler(g_previousHandler);
    // Once the display is gone, Xlib and exit() stay guarded to the end.
    if (g_displayLost.load())
        return;
    g_armed.store(false);
    XSetIOErrorHandler(g_previousXlibHandler);
}

} // namespace Vesk::UI::ExitGuard
