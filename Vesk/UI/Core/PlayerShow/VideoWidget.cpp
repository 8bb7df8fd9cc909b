/*
 * Shows the frames of a video output, a plain cover or a poster picture. The setters for output
 * and playing only store their value and ask for a repaint; paintEvent then picks what to draw
 * from the output, the playing flag and the player. Resizes are passed on to the output, and
 * hiding the widget stops a linked player.
 */
#include "Vesk/UI/Core/PlayerShow/VideoWidget.h"

#include "Vesk/UI/Core/PlayerControls/MediaPlayer.h"
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"

#include "core/settings/Settings.h"
#include "core/settings/ThemeValues.h"

#include <QPainter>
#include <QPaintEvent>

namespace Vesk::UI::Core {

VideoOutput::~VideoOutput() = default;

VideoWidget::VideoWidget()
{
    setAutoFillBackground(false);
    // Qt no longer clears the widget first, so paintEvent has to cover what it wants gone.
    setAttribute(Qt::WA_NoSystemBackground, true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, getQColor(QStringLiteral("Background")));
    setPalette(colours);
    const QPixmap poster(Settings::getApplicationDirDataPath() + QStringLiteral("Images/General.jpg"));
    // The poster is scaled to cover 472 by 340: one of 1000 by 500 becomes 680 by 340. Without the
    // file m_poster stays null.
    if (!poster.isNull())
        m_poster = poster.scaled(472, 340, Qt::KeepAspectRatioByExpanding, Qt::FastTransformation);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

VideoWidget::~VideoWidget() = default;

void VideoWidget::setOutput(VideoOutput* output)
{
    m_output = output;
    update();
}

void VideoWidget::setPlaying(bool playing)
{
    m_playing = playing;
    update();
}

QSize VideoWidget::sizeHint() const
{
    // No stream yet: no size of its own, as an idle output tells.
    return m_output ? m_output->frameSizeHint() : QSize(0, 0);
}

void VideoWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndNotDestination);
    if (m_output && m_output->isActive()) {
        const QRect target = m_output->targetRect();
        if (!target.contains(event->rect())) {
            const QColor background = getQColor(QStringLiteral("Background"));
            // Only the part due for repainting that lies outside the frame is filled.
            for (const QRect& rect : event->region().subtracted(target))
                painter.fillRect(rect, background);
        }
        m_output->paintFrame(&painter);
    } else if (m_playing && (!m_controller || MediaPlayer::isPlaying())) {
        // Sound without a picture: the poster is covered.
        painter.fillRect(m_posterRect, palette().window());
    } else {
        painter.drawPixmap(event->rect(), m_poster);
        // Kept so that the branch above knows which area to cover once sound plays.
        m_posterRect = event->rect();
    }
}

void VideoWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_output)
        m_output->updateTargetRect();
}

void VideoWidget::hideEvent(QHideEvent* event)
{
    // Without a controller nothing is stopped here.
    if (m_controller && MediaPlayer::isPlaying())
        m_controller->stop();
    QWidget::hideEvent(event);
}

} // namespace Vesk::UI::Core
