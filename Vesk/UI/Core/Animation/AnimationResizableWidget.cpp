/*
 * Runs two property animations in parallel on a target widget, one for its geometry and one for
 * its scaled size. The constructor installs an event filter on the watched widget and prepares the
 * animations without starting them. Resize and show events then schedule a delayed restart, which
 * computes the positions from the last recorded size and starts the group.
 */
#include "Vesk/UI/Core/Animation/AnimationResizableWidget.h"

#include <QEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QResizeEvent>
#include <QTimer>

namespace Vesk::UI::Core {

namespace {
constexpr int kDuration = 8000;
constexpr int kRestartDelay = 300;
const QSize kSmall(10, 10);
const QSize kLarge(120, 120);
} // namespace

AnimationResizableWidget::AnimationResizableWidget(QWidget* watched, QWidget* target)
    : QWidget(watched), m_watched(watched), m_target(target), m_geometry(new QPropertyAnimation(watched)),
      m_size(new QPropertyAnimation(watched)), m_group(new QParallelAnimationGroup(watched))
{
    connect(m_geometry, &QAbstractAnimation::stateChanged, this, &AnimationResizableWidget::onStateChanged);
    if (m_watched)
        m_watched->installEventFilter(this);
    run();
}

void AnimationResizableWidget::run()
{
    m_geometry->setTargetObject(m_target);
    m_geometry->setPropertyName("geometry");
    m_geometry->setDuration(kDuration);
    m_geometry->setStartValue(QRect(QPoint(0, 600), kSmall));
    // In the constructor's call the size is still -1 by -1, which gives the corner (-251, -251).
    // restart sets both geometry values anew before it starts the group.
    m_geometry->setEndValue(QRect(QPoint(m_width - 250, m_height - 250), kLarge));
    m_size->setTargetObject(m_target);
    m_size->setPropertyName("scaledSize");
    m_size->setDuration(kDuration);
    m_size->setStartValue(kSmall);
    m_size->setEndValue(kLarge);
    // The membership checks let run be called again without adding an animation twice.
    if (m_group->indexOfAnimation(m_geometry) < 0)
        m_group->addAnimation(m_geometry);
    if (m_group->indexOfAnimation(m_size) < 0)
        m_group->addAnimation(m_size);
}

void AnimationResizableWidget::start()
{
    // Bound to this widget, so a restart still pending when it goes is dropped.
    QTimer::singleShot(kRestartDelay, this, &AnimationResizableWidget::restart);
}

void AnimationResizableWidget::restart()
{
    // Starting a running group does nothing in Qt, so it is stopped first. The stop also makes the
    // next start a new change to Running, which shows the target again.
    m_group->stop();
    m_geometry->setStartValue(QRect(QPoint(0, m_height), kSmall));
    // For a watched size of 800 x 600 the target moves from (0, 600) to (350, 320). Geometry is
    // relative to the target's parent, so these positions fit a target placed directly in the
    // watched widget.
    m_geometry->setEndValue(QRect(QPoint(m_width / 2 - 50, m_height / 2 + 20), kLarge));
    m_group->start();
}

void AnimationResizableWidget::onStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State)
{
    if (newState == QAbstractAnimation::Running && m_target)
        m_target->show();
}

bool AnimationResizableWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watched) {
        if (event->type() == QEvent::Resize) {
            const QSize size = static_cast<QResizeEvent*>(event)->size();
            m_width = size.width();
            m_height = size.height();
            // Hidden until the restart, so the target is not seen moving along a path computed for
            // the old size.
            if (m_target)
                m_target->hide();
            // Calls are not merged: two resizes 100 ms apart cause two restarts, the second
            // beginning the growth again.
            start();
        } else if (event->type() == QEvent::Show) {
            // Uses the size recorded at the last resize.
            start();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Vesk::UI::Core
