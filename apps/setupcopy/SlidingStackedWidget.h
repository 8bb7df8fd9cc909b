#pragma once

#include <QEasingCurve>
#include <QPoint>
#include <QPointer>
#include <QStackedWidget>

// A stacked widget that changes page with a slide: the leaving page moves out
// while the new one moves in from the opposite edge. One step asked for
// during a slide is carried out when it ends.
class QParallelAnimationGroup;

class SlidingStackedWidget : public QStackedWidget
{
    Q_OBJECT
    // For whoever waits for a slide's end without the class at hand.
    Q_PROPERTY(bool sliding READ isSliding)
public:
    enum t_direction
    {
        LeftToRight,
        RightToLeft,
        TopToBottom,
        BottomToTop,
        Automatic
    };
    Q_ENUM(t_direction)

    explicit SlidingStackedWidget(QWidget* parent = nullptr);

    bool isSliding() const { return m_active; }
    int speed() const { return m_speed; }

signals:
    void animationFinished();

public slots:
    void setSpeed(int speed);
    void setAnimation(QEasingCurve::Type animationtype);
    void setVerticalMode(bool vertical);
    void setVerticalMode();
    void setWrap(bool wrap);
    void slideInNext();
    void slideInPrev();
    void slideInIdx(int idx, t_direction direction);
    void slideInIdx(int idx);
    // Shows the page in place at once, ending a slide under way: the end of
    // a wait is no turn of the page, and the wait's page must not show
    // beside it.
    void showAtOnce(int idx);
    void animationDoneSlot();

private:
    void slideInWgt(QWidget* widget, t_direction direction);

    QWidget* m_mainwindow;
    int m_speed = 500;
    QEasingCurve::Type m_animationtype = QEasingCurve::OutBack;
    bool m_vertical = false;
    int m_now = 0;
    int m_next = 0;
    bool m_wrap = false;
    QPoint m_pnow;
    QPoint m_pnext;
    QPointer<QParallelAnimationGroup> m_group;
    bool m_active = false;
    int m_pending = 2; // 0 next, 1 previous, 2 none
};
