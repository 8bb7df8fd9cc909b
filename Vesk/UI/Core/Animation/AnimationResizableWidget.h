#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QWidget>

class QParallelAnimationGroup;
class QPropertyAnimation;

namespace Vesk::UI::Core {

// Pops a small animated picture up over a widget: it grows from 10 x 10 at
// the widget's lower left corner to 120 x 120 near its middle in 8 seconds,
// and starts again 300 ms after every resize or show of the widget. The
// target needs a QSize property "scaledSize".
class VESK_EXPORT AnimationResizableWidget : public QWidget
{
    Q_OBJECT
public:
    AnimationResizableWidget(QWidget* watched, QWidget* target);

    QPropertyAnimation* geometryAnimation() const { return m_geometry; }
    QPropertyAnimation* sizeAnimation() const { return m_size; }
    QParallelAnimationGroup* group() const { return m_group; }

public slots:
    void onStateChanged(QAbstractAnimation::State newState, QAbstractAnimation::State oldState);
    void start();
    void run();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restart();

    QWidget* m_watched;
    int m_width = -1;
    int m_height = -1;
    QPointer<QWidget> m_target;
    QPropertyAnimation* m_geometry;
    QPropertyAnimation* m_size;
    QParallelAnimationGroup* m_group;
};

} // namespace Vesk::UI::Core
