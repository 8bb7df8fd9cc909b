#include "pdfviewer/widget/RenderTask.h"

#include <QThreadPool>

RenderTask::RenderTask(QObject* parent) : QObject(parent)
{
    // The owner deletes the task, never the pool.
    setAutoDelete(false);
}

void RenderTask::wait()
{
    QMutexLocker locker(&m_mutex);
    while (m_isRunning)
        m_waitCondition.wait(&m_mutex);
}

bool RenderTask::isRunning() const
{
    QMutexLocker locker(&m_mutex);
    return m_isRunning;
}

void RenderTask::start(Model::Page* page, int resolutionX, int resolutionY, qreal devicePixelRatio,
                       qreal scaleFactor, Rotation rotation, bool invertColors, bool prefetch)
{
    m_page = page;
    m_resolutionX = resolutionX;
    m_resolutionY = resolutionY;
    m_devicePixelRatio = devicePixelRatio;
    m_scaleFactor = scaleFactor;
    m_rotation = rotation;
    m_invertColors = invertColors;
    m_prefetch = prefetch;

    m_mutex.lock();
    m_isRunning = true;
    m_mutex.unlock();

    m_canceled = false;
    m_abandoned = false;
    QThreadPool::globalInstance()->start(this);
}

void RenderTask::cancel()
{
    m_canceled = true;
    // A prefetch fills the cache for later and is not abandoned.
    if (!m_prefetch)
        m_abandoned = true;
}

void RenderTask::abandon()
{
    m_canceled = true;
    m_abandoned = true;
}

void RenderTask::run()
{
    if (m_abandoned) {
        finish();
        return;
    }

    const bool turned = m_rotation == RotateBy90 || m_rotation == RotateBy270;
    const qreal factor = m_devicePixelRatio * m_scaleFactor;
    const qreal horizontal = factor * (turned ? m_resolutionY : m_resolutionX);
    const qreal vertical = factor * (turned ? m_resolutionX : m_resolutionY);

    const QSizeF points = m_page->size();
    const qreal scale =
        Model::renderBudgetScale(points.width() * horizontal / 72.0 * points.height() * vertical / 72.0);

    QImage image;
    bool tooHeavy = false;
    {
        const Model::Cancellation cancellation(&m_abandoned);
        const Model::PageBudget budget;
        image = m_page->render(scale * horizontal, scale * vertical, m_rotation, QRect());
        tooHeavy = budget.exceeded();
    }
    image.setDevicePixelRatio(m_devicePixelRatio * scale);

    if (m_abandoned) {
        finish();
        return;
    }
    if (m_invertColors)
        image.invertPixels(QImage::InvertRgb);

    emit imageReady(m_resolutionX, m_resolutionY, m_devicePixelRatio, m_scaleFactor, m_rotation,
                    m_invertColors, m_prefetch, image, tooHeavy);
    finish();
}

void RenderTask::finish()
{
    // Emitted while the running flag still holds the owner in wait(), so the
    // owner cannot delete the task under this emission.
    emit finished();

    // Woken under the lock: once the flag drops, a waiting owner may delete
    // this task, so nothing of it may be touched after the unlock.
    m_mutex.lock();
    m_isRunning = false;
    m_waitCondition.wakeAll();
    m_mutex.unlock();
}
