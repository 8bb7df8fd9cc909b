#include "platform/os/qtfree/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace Vesk::Os {

bool startupTraceOn()
{
    static const bool on = std::getenv("VESK_STARTUP_TRACE") != nullptr;
    return on;
}

void startupMark(const char* step)
{
    if (!startupTraceOn())
        return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // One write per line: the launcher and the module may both mark.
    std::fprintf(stderr, "startup %s %lld\n", step, (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
}

} // namespace Vesk::Os
