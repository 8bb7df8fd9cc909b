#pragma once

#include "platform/os/Export.h"

namespace Vesk::Os {

// How a program's process ends once the user's state is saved. Tearing down
// every library in order (the web engine's threads and processes, each
// library's static objects) took most of the time between a quit and the
// process's end, and writes nothing of the user's, unless a part holds
// something that only its own teardown writes. Such a part says so here; the
// program then ends the orderly way.
class VESK_EXPORT ProcessEnd
{
public:
    // From now on this process ends the orderly way; `why` names the part
    // (kept for the trace). Any thread.
    static void requireOrderlyEnd(const char* why);
    static bool orderlyEndRequired();
    // The reason given first; empty when none was.
    static const char* orderlyEndReason();

    // Ends the process with `code` at once: buffered output is written, no
    // static object is destroyed and no library unloaded. Only after
    // everything the program keeps has been written.
    [[noreturn]] static void endNow(int code);
};

} // namespace Vesk::Os
