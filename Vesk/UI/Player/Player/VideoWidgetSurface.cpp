/*
 * Takes decoded frames from Qt Multimedia and draws them into a widget. The format is agreed first
 * through supportedPixelFormats(), isFormatSupported() and start(); present() then keeps a frame
 * that matches it and repaints the widget, and paintFrame() draws the kept frame from the source
 * rectangle set by start() into the target rectangle of updateTargetRect(). stop() drops the frame
 * and the target. Frames come either as memory to be mapped or as a ready pixmap.
 */
#include "Vesk/UI/Player/Player/VideoWidgetSurface.h"

#include <QPainter>
#include <QVideoSurfaceFormat>

#include <algorithm>

namespace Vesk::UI::Player {

VideoWidgetSurface::VideoWidgetSurface(Core::VideoWidget* widget)
    : QAbstractVideoSurface(widget), m_widget(widget)
{
    using F = QVideoFrame;
    m_formatsNoHandle = {F::Format_RGB32,
                         F::Format_BGR32,
                         F::Format_ARGB32,
                         F::Format_RGB24,
                         F::Format_BGR24,
                         F::Format_RGB565,
                         F::Format_AYUV444,
                         F::Format_YUV444,
                         F::Format_YV12,
                         F::Format_YUV420P,
                         F::Format_ARGB32_Premultiplied,
                         F::Format_RGB565,
                         F::Format_RGB555};
    // Only what can be painted is offered: a decoder's YUV would otherwise be
    // taken, then refused by start, and no video would ever show.
    m_formatsNoHandle.erase(std::remove_if(m_formatsNoHandle.begin(), m_formatsNoHandle.end(),
                                           [](F::PixelFormat format) {
                                               // The same conversion decides in start(), so a
                                               // format left in the list is not refused there for
                                               // its kind.
                                               return F::imageFormatFromPixelFormat(format) ==
                                                      QImage::Format_Invalid;
                                           }),
                            m_formatsNoHandle.end());
    // Relies on the enumeration's values running without gaps from ARGB32 to AdobeDng.
    for (int format = F::Format_ARGB32; format <= F::Format_AdobeDng; ++format)
        m_formatsPixmap << F::PixelFormat(format);
    widget->setOutput(this);
}

QList<QVideoFrame::PixelFormat>
VideoWidgetSurface::supportedPixelFormats(QAbstractVideoBuffer::HandleType handleType) const
{
    if (handleType == QAbstractVideoBuffer::NoHandle)
        return m_formatsNoHandle;
    if (handleType == QAbstractVideoBuffer::QPixmapHandle)
        return m_formatsPixmap;
    return {};
}

bool VideoWidgetSurface::isFormatSupported(const QVideoSurfaceFormat& format) const
{
    if (format.frameWidth() <= 0 || format.frameHeight() <= 0)
        return false;
    const auto type = format.handleType();
    if (type != QAbstractVideoBuffer::NoHandle && type != QAbstractVideoBuffer::QPixmapHandle)
        return false;
    return supportedPixelFormats(type).contains(format.pixelFormat());
}

bool VideoWidgetSurface::start(const QVideoSurfaceFormat& format)
{
    const QImage::Format imageFormat = QVideoFrame::imageFormatFromPixelFormat(format.pixelFormat());
    const QSize size = format.frameSize();
    // Refused before any member is touched, so a failed start leaves the earlier settings.
    if (imageFormat == QImage::Format_Invalid || size.width() <= 0 || size.height() <= 0)
        return false;
    m_imageFormat = imageFormat;
    m_sourceRect = format.viewport();
    // The base class stores the format that surfaceFormat() returns, so this has to come before
    // updateTargetRect().
    QAbstractVideoSurface::start(format);
    m_widget->updateGeometry();
    updateTargetRect();
    return true;
}

void VideoWidgetSurface::stop()
{
    // Lets go of the decoder's buffer; paintFrame() then takes its branch for no frame.
    m_currentFrame = QVideoFrame();
    m_targetRect = QRect();
    QAbstractVideoSurface::stop();
    m_widget->update();
}

bool VideoWidgetSurface::present(const QVideoFrame& frame)
{
    const QVideoSurfaceFormat format = surfaceFormat();
    // The source rectangle and image format were worked out for the agreed format, so a frame of
    // another kind or size ends the presentation.
    if (frame.pixelFormat() != format.pixelFormat() || frame.size() != format.frameSize()) {
        setError(IncorrectFormatError);
        stop();
        return false;
    }
    m_currentFrame = frame;
    // repaint() draws at once, where update() would wait for the event loop.
    m_widget->repaint(m_targetRect);
    return true;
}

void VideoWidgetSurface::updateTargetRect()
{
    QSize size = surfaceFormat().sizeHint();
    // A 1920x1080 video in an 800x600 widget becomes 800x450, and centring puts its top at 75.
    size.scale(m_widget->size().boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)), Qt::KeepAspectRatio);
    m_targetRect = QRect(QPoint(0, 0), size);
    m_targetRect.moveCenter(m_widget->rect().center());
}

void VideoWidgetSurface::paintFrame(QPainter* painter)
{
    if (!m_currentFrame.isValid()) {
        painter->fillRect(m_targetRect, Qt::black);
        return;
    }
    if (m_currentFrame.handleType() == QAbstractVideoBuffer::QPixmapHandle) {
        painter->drawPixmap(m_targetRect, m_currentFrame.handle().value<QPixmap>(), m_sourceRect);
        return;
    }
    if (!m_currentFrame.map(QAbstractVideoBuffer::ReadOnly))
        return;
    const QTransform saved = painter->transform();
    if (surfaceFormat().scanLineDirection() == QVideoSurfaceFormat::BottomToTop) {
        // Together these turn y into height - y: in a widget 600 high, 0 goes to 600 and 600 to 0,
        // which rights an image stored bottom row first.
        painter->scale(1, -1);
        painter->translate(0, -m_widget->height());
    }
    // Read-only bits: inverting below works on a copy, never on the
    // decoder's buffer.
    QImage image(static_cast<const uchar*>(m_currentFrame.bits()), m_currentFrame.width(),
                 m_currentFrame.height(), m_currentFrame.bytesPerLine(), m_imageFormat);
    // Some decoders hand frames with a zero alpha channel: turning alpha
    // over (colours twice, so they stay) draws them opaque.
    if (image.hasAlphaChannel() && qAlpha(image.pixel(0, 0)) == 0) {
        // Only the first pixel is tested. In an ARGB32 image a red of 200 goes to 55 and back to
        // 200, while alpha goes from 0 to 255.
        image.invertPixels(QImage::InvertRgb);
        image.invertPixels(QImage::InvertRgba);
    }
    // Unless it was inverted, the image still points into the mapped bits, so it is drawn before
    // unmap().
    painter->drawPixmap(m_targetRect, QPixmap::fromImage(image), m_sourceRect);
    painter->setTransform(saved);
    m_currentFrame.unmap();
}

QSize VideoWidgetSurface::frameSizeHint() const
{
    return surfaceFormat().sizeHint();
}

} // namespace Vesk::UI::Player
