/*
 * Each run has a thread and a shared cancel flag of its own, so cancelling one cannot touch the
 * next. The finished handler runs on this object's thread, takes the run off the list and calls
 * done only if its flag is still clear.
 */
#include "pdfviewer/widget/TextTask.h"

#include "pdfviewer/plugin/interface/Model.h"

#include <QThread>

TextTask::TextTask(QObject* parent) : QObject(parent) {}

TextTask::~TextTask()
{
    cancel();
    wait();
    qDeleteAll(m_threads);
}

void TextTask::start(std::function<void()> work, std::function<void()> done)
{
    cancel();
    auto canceled = std::make_shared<std::atomic_bool>(false);
    m_canceled = canceled;
    QThread* thread = QThread::create([canceled, work = std::move(work)] {
        const Model::Cancellation cancellation(canceled.get());
        work();
    });
    m_threads << thread;
    connect(thread, &QThread::finished, this, [this, thread, canceled, done = std::move(done)] {
        m_threads.removeOne(thread);
        thread->deleteLater();
        // A newer start() may have put its own flag here, which must stay.
        if (m_canceled == canceled)
            m_canceled.reset();
        if (!*canceled)
            done();
        emit finished();
    });
    thread->start();
}

void TextTask::cancel()
{
    if (m_canceled)
        *m_canceled = true;
    m_canceled.reset();
}

void TextTask::wait()
{
    for (QThread* thread : qAsConst(m_threads))
        thread->wait();
}
