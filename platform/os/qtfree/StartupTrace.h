#pragma once

#include "platform/os/Export.h"

namespace Vesk::Os {

// When the environment has VESK_STARTUP_TRACE, writes the line
// "startup <step> <ns>" to stderr, the time on the system's monotonic clock:
// a program that started this one reads each step's time from its own start.
// Without the variable it does nothing, so the marks stay in release builds.
VESK_EXPORT void startupMark(const char* step);
// The same, only the first time the step is reached in the process: for
// steps on paths that run again and again.
VESK_EXPORT void startupMarkOnce(const char* step);
// True when the variable is set.
VESK_EXPORT bool startupTraceOn();

} // namespace Vesk::Os
