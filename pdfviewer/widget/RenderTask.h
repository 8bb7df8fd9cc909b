#pragma once

#include "pdfviewer/plugin/interface/Model.h"
#include "platform/os/Export.h"

#include <QMutex>
#include <QObject>
#include <QRunnable>
#include <QWaitCondition>

#include <atomic>

// Renders one page into an image on the global thread pool. A page item owns
// one task for its life and restarts it whenever it needs a new image. An
// image larger than the render budget is rendered at a lower resolution and
// carries the matching device pixel ratio, so that it is drawn at full size.
// A page whose drawing passes the page budget (Model::PageBudget) is given up:
// its image is null and `tooHeavy` says why.
class VESK_EXPORT RenderTask : public QObject, public QRunnable
{
    Q_OBJECT
public:
    explicit RenderTask(QObject* parent = nullptr);

    void wait();
    bool isRunning() const;
    bool wasCanceled() const { return m_canceled; }

    void run() override;

public slots:
    void start(Model::Page* page, int resolutionX, int resolutionY, qreal devicePixelRatio, qreal scaleFactor,
               Rotation rotation, bool invertColors, bool prefetch);
    // Abandons a display run, also while it renders; a prefetch run goes on.
    void cancel();
    // Abandons the run whatever it is: for an owner about to go.
    void abandon();

signals:
    void finished();
    void imageReady(int resolutionX, int resolutionY, qreal devicePixelRatio, qreal scaleFactor,
                    Rotation rotation, bool invertColors, bool prefetch, QImage image, bool tooHeavy);

private:
    void finish();

    mutable QMutex m_mutex;
    QWaitCondition m_waitCondition;
    bool m_isRunning = false;
    std::atomic_bool m_canceled{false};
    // Tells the page to stop rendering; set by cancel() for a display run.
    std::atomic_bool m_abandoned{false};

    Model::Page* m_page = nullptr;
    int m_resolutionX = 72;
    int m_resolutionY = 72;
    qreal m_devicePixelRatio = 1.0;
    qreal m_scaleFactor = 1.0;
    Rotation m_rotation = RotateBy0;
    bool m_invertColors = false;
    bool m_prefetch = false;
};
