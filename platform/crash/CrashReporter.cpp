/*
 * Keeps the process's one crash reporter in a slot guarded by a mutex, with LocalCrashReporter as
 * the default.
 */
#include "platform/crash/CrashReporter.h"

#include "platform/crash/LocalCrashReporter.h"

#include <mutex>

namespace Vesk::Crash {

namespace {
std::mutex g_mutex;
std::shared_ptr<ICrashReporter>& slot()
{
    // Built at the first call, so its use does not depend on static initialization order.
    static std::shared_ptr<ICrashReporter> reporter = std::make_shared<LocalCrashReporter>();
    return reporter;
}
} // namespace

ICrashReporter& ICrashReporter::instance()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return *slot();
}

void ICrashReporter::setInstance(std::shared_ptr<ICrashReporter> reporter)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    slot() = reporter ? std::move(reporter) : std::make_shared<LocalCrashReporter>();
}

} // namespace Vesk::Crash
