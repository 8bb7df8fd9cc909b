#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QAbstractVideoSurface>
#include <QImage>
#include <QPixmap>
#include <QVideoFrame>
#include <QWidget>

namespace Vesk::UI::Core {

class PlayerControlsWidget;

// Receives the shared player's frames and paints them into its widget,
// scaled to fit and centred.
class VESK_EXPORT VideoWidgetSurface : public QAbstractVideoSurface
{
    Q_OBJECT
public:
    explicit VideoWidgetSurface(QWidget* widget);

    QList<QVideoFrame::PixelFormat> supportedPixelFormats(
        QAbstractVideoBuffer::HandleType handleType = QAbstractVideoBuffer::NoHandle) const override;
    bool isFormatSupported(const QVideoSurfaceFormat& format) const override;
    bool start(const QVideoSurfaceFormat& format) override;
    void stop() override;
    bool present(const QVideoFrame& frame) override;

    QRect targetRect() const { return m_targetRect; }
    void updateTargetRect();
    void paintFrame(QPainter* painter);

private:
    QWidget* m_widget;
    QImage::Format m_imageFormat = QImage::Format_Invalid;
    QRect m_targetRect;
    QSize m_imageSize;
    QRect m_sourceRect;
    QVideoFrame m_currentFrame;
    QList<QVideoFrame::PixelFormat> m_formatsNoHandle;
    QList<QVideoFrame::PixelFormat> m_formatsPixmap;
};

// The video area of a media show: the frames while a stream runs, the
// poster otherwise.
class VESK_EXPORT VideoWidget : public QWidget
{
    Q_OBJECT
public:
    VideoWidget();
    ~VideoWidget() override;

    VideoWidgetSurface* surface() const { return m_surface; }
    void setPlaying(bool playing);
    bool isPlaying() const { return m_playing; }
    void setController(PlayerControlsWidget* controller) { m_controller = controller; }
    PlayerControlsWidget* controller() const { return m_controller; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    VideoWidgetSurface* m_surface;
    bool m_playing = false;
    QRect m_posterRect;
    QPixmap m_poster;
    PlayerControlsWidget* m_controller = nullptr;
};

} // namespace Vesk::UI::Core
