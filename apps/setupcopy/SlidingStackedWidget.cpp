/*
 * Turns pages by moving two of them at once: the current page leaves while the next arrives beside
 * it. The slide calls end in slideInWgt, which records both pages and their resting positions,
 * sets m_active and starts one animation group. The stack's current index changes in
 * animationDoneSlot, so during the slide currentIndex still names the leaving page. A step asked
 * for meanwhile waits in m_pending and is started there; showAtOnce ends the slide early and drops
 * it.
 */
#include "apps/setupcopy/SlidingStackedWidget.h"

#include <QDebug>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

SlidingStackedWidget::SlidingStackedWidget(QWidget* parent) : QStackedWidget(parent), m_mainwindow(parent)
{
    if (!parent) {
        m_mainwindow = this;
        qDebug() << "ATTENTION: untested mainwindow case !";
    }
}

void SlidingStackedWidget::setSpeed(int speed)
{
    m_speed = speed;
}

void SlidingStackedWidget::setAnimation(QEasingCurve::Type animationtype)
{
    m_animationtype = animationtype;
}

void SlidingStackedWidget::setVerticalMode(bool vertical)
{
    m_vertical = vertical;
}

void SlidingStackedWidget::setVerticalMode()
{
    m_vertical = true;
}

void SlidingStackedWidget::setWrap(bool wrap)
{
    m_wrap = wrap;
}

void SlidingStackedWidget::slideInNext()
{
    // During a slide only the first request is kept, as m_pending must still be 2 to take it. The
    // call below then does nothing, since slideInWgt returns while m_active is set.
    if (m_active && m_pending == 2)
        m_pending = 0;
    const int now = currentIndex();
    if (m_wrap || now < count() - 1)
        slideInIdx(now + 1);
}

void SlidingStackedWidget::slideInPrev()
{
    if (m_active && m_pending == 2)
        m_pending = 1;
    const int now = currentIndex();
    if (m_wrap || now > 0)
        slideInIdx(now - 1);
}

void SlidingStackedWidget::slideInIdx(int idx)
{
    slideInIdx(idx, Automatic);
}

void SlidingStackedWidget::slideInIdx(int idx, t_direction direction)
{
    if (count() == 0)
        return;
    // With three pages, 3 becomes 3 % 3 = 0 and -1 becomes (-1 + 3) % 3 = 2. The direction is set
    // here because Automatic compares indexes and would show last to first as a step back.
    if (idx > count() - 1) {
        direction = m_vertical ? TopToBottom : RightToLeft;
        idx = idx % count();
    } else if (idx < 0) {
        direction = m_vertical ? BottomToTop : LeftToRight;
        idx = (idx + count()) % count();
    }
    slideInWgt(widget(idx), direction);
}

void SlidingStackedWidget::slideInWgt(QWidget* newWidget, t_direction direction)
{
    if (m_active)
        return;
    m_active = true;
    const int now = currentIndex();
    const int next = indexOf(newWidget);
    if (now == next) {
        m_active = false;
        return;
    }
    if (direction == Automatic) {
        if (now < next)
            direction = m_vertical ? TopToBottom : RightToLeft;
        else
            direction = m_vertical ? BottomToTop : LeftToRight;
    }
    const int w = frameRect().width();
    const int h = frameRect().height();
    widget(next)->setGeometry(0, 0, w, h);
    // In a frame 400 wide, RightToLeft gives an offset of -400: the new page starts at 0 - (-400)
    // = 400 and moves to 0, while the old one goes from 0 to -400.
    QPoint offset;
    switch (direction) {
    case LeftToRight:
        offset = QPoint(w, 0);
        break;
    case RightToLeft:
        offset = QPoint(-w, 0);
        break;
    case TopToBottom:
        offset = QPoint(0, h);
        break;
    case BottomToTop:
        offset = QPoint(0, -h);
        break;
    case Automatic:
        break;
    }
    const QPoint pnext = widget(next)->pos();
    const QPoint pnow = widget(now)->pos();
    m_pnow = pnow;
    m_pnext = pnext;
    widget(next)->move(pnext - offset);
    widget(next)->show();
    widget(next)->raise();

    auto* leaving = new QPropertyAnimation(widget(now), "pos");
    leaving->setDuration(m_speed);
    leaving->setEasingCurve(m_animationtype);
    leaving->setStartValue(pnow);
    leaving->setEndValue(pnow + offset);
    auto* arriving = new QPropertyAnimation(widget(next), "pos");
    arriving->setDuration(m_speed);
    arriving->setEasingCurve(m_animationtype);
    arriving->setStartValue(pnext - offset);
    arriving->setEndValue(pnext);
    auto* group = new QParallelAnimationGroup;
    group->addAnimation(leaving);
    group->addAnimation(arriving);
    connect(group, &QParallelAnimationGroup::finished, this, &SlidingStackedWidget::animationDoneSlot);
    m_next = next;
    m_now = now;
    m_active = true;
    // The group and its animations go when they stop.
    m_group = group;
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void SlidingStackedWidget::showAtOnce(int idx)
{
    if (idx < 0 || idx >= count())
        return;
    m_pending = 2;
    if (m_active) {
        // Stopped, the group goes without telling it finished.
        if (m_group)
            m_group->stop();
        // Stopped midway, both pages are off their places, so each returns to where it rested
        // before the slide.
        widget(m_now)->move(m_pnow);
        widget(m_next)->move(m_pnext);
        m_active = false;
    }
    setCurrentIndex(idx);
    for (int i = 0; i < count(); ++i)
        if (i != idx)
            widget(i)->hide();
}

void SlidingStackedWidget::animationDoneSlot()
{
    setCurrentIndex(m_next);
    widget(m_now)->hide();
    // The slide left this page a whole frame away; put back, it is in place when it is next shown.
    widget(m_now)->move(m_pnow);
    m_active = false;
    if (m_pending == 0) {
        // Cleared before the new slide starts, so that a step can be queued during that one too.
        m_pending = 2;
        slideInNext();
    } else if (m_pending == 1) {
        m_pending = 2;
        if (m_wrap || currentIndex() > 0)
            slideInIdx(currentIndex() - 1);
    } else {
        emit animationFinished();
    }
}
