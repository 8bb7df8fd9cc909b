/*
 * Writes timing lines for program start to stderr, if an environment variable asks for them.
 * startupMarkOnce() passes a step on to startupMark() only when its name is new to a shared set.
 */
#include "platform/os/qtfree/StartupTrace.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <set>
#include <string>

namespace Vesk::Os {

bool startupTraceOn()
{
    // The environment is looked up once; later changes to the variable have no effect.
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

void startupMarkOnce(const char* step)
{
    if (!startupTraceOn())
        return;
    static std::mutex lock;
    static std::set<std::string> reached;
    {
        // The lock guards only the set and is released before the slower write.
        std::lock_guard<std::mutex> guard(lock);
        if (!reached.insert(step).second)
            return;
    }
    startupMark(step);
}

} // namespace Vesk::Os
