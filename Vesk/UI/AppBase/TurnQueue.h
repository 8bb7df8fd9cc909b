#pragma once

#include "platform/os/Export.h"

#include <QObject>

#include <deque>
#include <functional>

namespace AppBase {

// Jobs run one per turn of the event loop, in the order queued, once the
// queue is started: what is posted meanwhile (input, the text view's own
// work, what a job posts) is served in between instead of waiting behind
// all of them. A job queued after the start runs in a turn of its own after
// those before it. Jobs still queued when the queue goes are dropped.
class VESK_EXPORT TurnQueue : public QObject
{
    Q_OBJECT
public:
    explicit TurnQueue(QObject* parent = nullptr);
    ~TurnQueue() override;

    void add(std::function<void()> job);
    // Runs the first job now and the others each in a later turn; once only.
    void start();
    bool started() const { return m_started; }
    // Started and every job run.
    bool done() const { return m_started && m_jobs.empty() && !m_scheduled; }

private:
    void runNext();
    void scheduleNext();

    std::deque<std::function<void()>> m_jobs;
    bool m_started = false;
    bool m_scheduled = false;
};

} // namespace AppBase
