#pragma once

#include "platform/os/Export.h"

#include <QList>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QThread;

// Runs work on the text of pages (a search, a copy) on a thread of its own,
// so that a page whose text takes long to read does not hold up the window.
// The work runs under a Model::Cancellation: a cancelled run gives up soon
// and its result is dropped.
class VESK_EXPORT TextTask : public QObject
{
    Q_OBJECT
public:
    explicit TextTask(QObject* parent = nullptr);
    // Cancels and waits: the pages the work reads may go right after.
    ~TextTask() override;

    // Runs `work` off this thread, then `done` on it unless cancelled
    // meanwhile. A run under way is cancelled first.
    void start(std::function<void()> work, std::function<void()> done);
    void cancel();
    // Waits until no run is under way.
    void wait();
    bool isRunning() const { return !m_threads.isEmpty(); }

signals:
    // After every run, its `done` called or not.
    void finished();

private:
    std::shared_ptr<std::atomic_bool> m_canceled;
    QList<QThread*> m_threads;
};
