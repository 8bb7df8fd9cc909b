#include "Vesk/UI/AppBase/TurnQueue.h"

#include <utility>

namespace AppBase {

TurnQueue::TurnQueue(QObject* parent) : QObject(parent) {}

TurnQueue::~TurnQueue() = default;

void TurnQueue::add(std::function<void()> job)
{
    m_jobs.push_back(std::move(job));
    if (m_started)
        scheduleNext();
}

void TurnQueue::start()
{
    if (std::exchange(m_started, true))
        return;
    runNext();
}

void TurnQueue::scheduleNext()
{
    if (m_jobs.empty() || std::exchange(m_scheduled, true))
        return;
    // A call posted now runs in the event loop's next pass over the posted
    // events, before what comes in meanwhile. Posted once more from there,
    // the job comes after that: the input, the engine's tasks and what the
    // job before it posted.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_scheduled = false;
                    runNext();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TurnQueue::runNext()
{
    if (m_jobs.empty())
        return;
    std::function<void()> job = std::move(m_jobs.front());
    m_jobs.pop_front();
    // Scheduled first: a job may run an event loop of its own (a modal
    // dialog), and those after it do not wait for that to end.
    scheduleNext();
    job();
}

} // namespace AppBase
