/*
 * Records the first reason for an orderly end in one atomic pointer, and can end the process
 * without teardown.
 */
#include "platform/os/ProcessEnd.h"

#include <atomic>
#include <cstdio>

#include <unistd.h>

namespace Vesk::Os {

namespace {
std::atomic<const char*> g_reason{nullptr};
}

void ProcessEnd::requireOrderlyEnd(const char* why)
{
    const char* none = nullptr;
    // Swaps only from null, so later reasons are dropped; the string itself is not copied.
    g_reason.compare_exchange_strong(none, why ? why : "unnamed");
}

bool ProcessEnd::orderlyEndRequired()
{
    return g_reason.load() != nullptr;
}

const char* ProcessEnd::orderlyEndReason()
{
    const char* reason = g_reason.load();
    return reason ? reason : "";
}

void ProcessEnd::endNow(int code)
{
    std::fflush(nullptr);
    ::_exit(code);
}

} // namespace Vesk::Os
