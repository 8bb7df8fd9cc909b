/*
 * Keeps one process-wide starter, made on first use and replaceable, which launches programs as
 * detached processes.
 */
#include "platform/os/Process.h"

#include <QMutex>
#include <QProcess>

namespace Vesk::Os {

namespace {
QMutex g_mutex;
std::shared_ptr<Process> g_instance;
} // namespace

Process::~Process() = default;

Process* Process::instance()
{
    QMutexLocker lock(&g_mutex);
    if (!g_instance)
        g_instance = std::make_shared<Process>();
    // The mutex covers the lookup only; the pointer is good at least until setInstance replaces
    // the starter.
    return g_instance.get();
}

void Process::setInstance(std::shared_ptr<Process> process)
{
    QMutexLocker lock(&g_mutex);
    g_instance = std::move(process);
}

bool Process::startDetached(const QString& program, const QStringList& arguments)
{
    return !program.isEmpty() && QProcess::startDetached(program, arguments);
}

} // namespace Vesk::Os
