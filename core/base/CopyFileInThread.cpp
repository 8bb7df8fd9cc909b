/*
 * Copies a file in chunks on a worker thread and reports back by calls queued to the object's own
 * thread, so the signals are emitted there. Cancelling only sets an atomic flag that the loop
 * reads between chunks.
 */
#include "core/base/CopyFileInThread.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

namespace Vesk {

CopyFileInThread::CopyFileInThread(const QString& from, const QString& to, QObject* parent)
    : QObject(parent), m_from(from), m_to(to)
{}

CopyFileInThread::~CopyFileInThread()
{
    // The worker uses this object's members, so it must end before they go.
    if (m_thread) {
        m_canceled = true;
        m_thread->wait();
        delete m_thread;
    }
}

bool CopyFileInThread::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

void CopyFileInThread::onCanceled()
{
    m_canceled = true;
}

void CopyFileInThread::copy()
{
    // The thread pointer is never cleared, so one object copies once.
    if (m_thread)
        return;
    m_canceled = false;
    m_succeeded = false;
    m_thread = QThread::create([this] {
        const bool ok = run();
        QMetaObject::invokeMethod(this, [this, ok] {
            m_succeeded = ok;
            emit copyFinised();
        });
    });
    m_thread->start();
}

bool CopyFileInThread::run()
{
    QFile in(m_from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(m_to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const qint64 total = in.size();
    qint64 done = 0;
    int reported = -1;
    QByteArray chunk;
    while (!in.atEnd()) {
        if (m_canceled) {
            out.cancelWriting();
            return false;
        }
        chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
        done += chunk.size();
        // A 3 MiB file gives 33, 66 and 100; a zero size must not divide.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        if (percent != reported) {
            reported = percent;
            QMetaObject::invokeMethod(this, [this, percent] { emit value(percent); });
        }
    }
    // Leaving without commit discards the temporary file, so a cancel during the last chunk still
    // counts.
    if (m_canceled || in.error() != QFileDevice::NoError)
        return false;
    return out.commit();
}

} // namespace Vesk
