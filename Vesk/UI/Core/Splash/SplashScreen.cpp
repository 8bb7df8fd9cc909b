#include "Vesk/UI/Core/Splash/SplashScreen.h"

#include "core/settings/Settings.h"

#include <QMouseEvent>
#include <QPainter>

namespace Vesk::UI::Core {

namespace {
const int kFramesCount = 229;
const int kFramesInterval = 2;
const int kRevealInterval = 72;
const int kPlayInterval = 300;
} // namespace

SplashScreen::SplashScreen(SplashDirection direction, QWidget* parent)
    : QSplashScreen(QPixmap(), Qt::WindowStaysOnTopHint), m_direction(direction)
{
    // Replacing the flags would drop the stay-on-top hint, so it is kept.
    setParent(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);

    int interval = kRevealInterval;
    if (m_direction == SplashDirection::Frames) {
        m_progress = QPixmap(Vesk::Settings::getSplashImagesPath() + QStringLiteral("0.png"));
        m_frameCount = kFramesCount;
        interval = kFramesInterval;
    } else {
        m_progress = QPixmap(QStringLiteral(":/Resources/splash/spashProgres.PNG"));
    }
    m_timerId = startTimer(interval, Qt::CoarseTimer);
    m_width = m_progress.width();
    m_height = m_progress.height();
    setMinimumSize(m_width, m_height);
}

SplashScreen::~SplashScreen() = default;

void SplashScreen::setSplashDirection(SplashDirection direction)
{
    m_direction = direction;
    update();
}

void SplashScreen::setDynamicObjectsText(QLocale::Language language)
{
    QString suffix = QStringLiteral("En");
    if (language == QLocale::Persian)
        suffix = QStringLiteral("Fa");
    else if (language == QLocale::Arabic)
        suffix = QStringLiteral("Ar");
    // The splash pixmap only places and sizes the window; it is not painted.
    setPixmap(QPixmap(QStringLiteral(":/Resources/splash/Splash-%1.png").arg(suffix)));
    m_progress = QPixmap(QStringLiteral(":/Resources/splash/Progress-%1.png").arg(suffix));
    update();
}

void SplashScreen::setFrame(int)
{
    goNextFrame();
}

void SplashScreen::goNextFrame()
{
    m_frame = m_frame % m_frameCount + 1;
    update();
}

void SplashScreen::play()
{
    startTimer(kPlayInterval, Qt::CoarseTimer);
}

void SplashScreen::timerEvent(QTimerEvent*)
{
    if (m_frame == m_frameCount) {
        emit splashFinished();
        // A timer of play() may get here after the animation timer stopped.
        if (m_timerId) {
            killTimer(m_timerId);
            m_timerId = 0;
        }
        return;
    }
    m_frame = m_frame % m_frameCount + 1;
    if (m_direction == SplashDirection::Frames) {
        // A missing picture leaves this frame empty; the animation goes on.
        m_progress = QPixmap(Vesk::Settings::getSplashImagesPath() + QStringLiteral("%1.png").arg(m_frame));
    }
    update();
}

bool SplashScreen::event(QEvent* event)
{
    // The base class draws its splash pixmap on every paint event before
    // paintEvent; only the progress picture is to be seen.
    if (event->type() == QEvent::Paint)
        return QWidget::event(event);
    return QSplashScreen::event(event);
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_direction == SplashDirection::Frames) {
        painter.drawPixmap(0, 0, m_progress);
        return;
    }
    const int w = m_width;
    const int h = m_height;
    QRect part;
    switch (m_direction) {
    case SplashDirection::RightToLeft: {
        const int x = w - (w / m_frameCount) * m_frame;
        part = QRect(x, 0, w - x, h);
        break;
    }
    case SplashDirection::LeftToRight:
        part = QRect(0, 0, (w / m_frameCount) * m_frame, h);
        break;
    case SplashDirection::TopToBottom:
        part = QRect(0, 0, w, (h / m_frameCount) * m_frame);
        break;
    case SplashDirection::BottomToTop: {
        const int y = h - (h / m_frameCount) * m_frame;
        part = QRect(0, y, w, h - y);
        break;
    }
    case SplashDirection::Frames:
        break;
    }
    // An empty source rectangle would make drawPixmap draw the whole picture.
    if (part.isEmpty())
        return;
    painter.drawPixmap(part.topLeft(), m_progress, part);
}

void SplashScreen::mousePressEvent(QMouseEvent*)
{
    // The base class would hide the splash on a click.
}

} // namespace Vesk::UI::Core
