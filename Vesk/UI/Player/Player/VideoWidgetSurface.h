#pragma once

#include "Vesk/UI/Core/PlayerShow/VideoWidget.h"

#include <QAbstractVideoSurface>
#include <QImage>
#include <QVideoFrame>

namespace Vesk::UI::Player {

// Receives the player's frames and paints them into a video widget, scaled
// to fit and centred. Made as a child of the widget, which it becomes the
// output of.
class VESK_EXPORT VideoWidgetSurface : public QAbstractVideoSurface, public Core::VideoOutput
{
    Q_OBJECT
public:
    explicit VideoWidgetSurface(Core::VideoWidget* widget);

    QList<QVideoFrame::PixelFormat> supportedPixelFormats(
        QAbstractVideoBuffer::HandleType handleType = QAbstractVideoBuffer::NoHandle) const override;
    bool isFormatSupported(const QVideoSurfaceFormat& format) const override;
    bool start(const QVideoSurfaceFormat& format) override;
    void stop() override;
    bool present(const QVideoFrame& frame) override;

    bool isActive() const override { return QAbstractVideoSurface::isActive(); }
    QRect targetRect() const override { return m_targetRect; }
    QSize frameSizeHint() const override;
    void updateTargetRect() override;
    void paintFrame(QPainter* painter) override;

private:
    QWidget* m_widget;
    QImage::Format m_imageFormat = QImage::Format_Invalid;
    QRect m_targetRect;
    QRect m_sourceRect;
    QVideoFrame m_currentFrame;
    QList<QVideoFrame::PixelFormat> m_formatsNoHandle;
    QList<QVideoFrame::PixelFormat> m_formatsPixmap;
};

} // namespace Vesk::UI::Player
