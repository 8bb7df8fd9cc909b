/*
 * Turns stop signals into a callback run from the Qt event loop. The handler sets a flag and
 * writes a byte to a socket pair; a notifier on the other end drains it and calls g_onStop,
 * outside the limits of a signal handler. A second signal ends the process by its default action.
 */
#include "platform/os/StopSignals.h"

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Vesk::Os {

namespace {
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_pending = 0;
QPointer<QSocketNotifier> g_notifier;
std::function<void()> g_onStop;
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

void onSignal(int number)
{
    if (g_pending) {
        // The program is already ending: a second request ends it now.
        std::signal(number, SIG_DFL);
        // Blocked while its own handler runs, so it strikes on return, with the default action set
        // above.
        std::raise(number);
        return;
    }
    g_pending = 1;
    const char byte = char(number);
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}
} // namespace

bool StopSignals::install(QObject* context, std::function<void()> onStop)
{
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
            return false;
    }
    // Null if the earlier context already deleted it, since QPointer follows the object.
    delete g_notifier;
    g_onStop = std::move(onStop);
    g_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(g_notifier, &QSocketNotifier::activated, g_notifier, [] {
        char bytes[16];
        // The socket is non-blocking, so the loop ends once it is empty.
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        if (g_onStop)
            g_onStop();
    });
    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
    return true;
}

} // namespace Vesk::Os
