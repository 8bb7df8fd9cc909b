#pragma once

#include "platform/os/Export.h"

#include <functional>

class QObject;

namespace Vesk::Os {

// The desktop session asks a program to end with SIGTERM, SIGHUP or SIGINT.
// Instead of dying where it stands, the program hears of it on its event
// loop (through a pipe the handler writes to) and ends the usual way, so its
// state is saved. A second signal after the first ends it at once, as if no
// handler were installed (for a program that hangs on its way out).
class VESK_EXPORT StopSignals
{
public:
    // Calls `onStop` on `context`'s thread for each stop request; installed
    // once per process, a later call replaces the function and context.
    static bool install(QObject* context, std::function<void()> onStop);
};

} // namespace Vesk::Os
