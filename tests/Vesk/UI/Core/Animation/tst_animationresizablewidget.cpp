#include "Vesk/UI/Core/Animation/AnimationResizableWidget.h"

#include "tests/support/TestSupport.h"

#include <QParallelAnimationGroup>
#include <QPointer>
#include <QPropertyAnimation>

using Vesk::UI::Core::AnimationResizableWidget;

namespace {
// Stands in for the GIF widget: a widget with a scaled size.
class Picture : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QSize scaledSize READ scaledSize WRITE setScaledSize)
public:
    QSize scaledSize() const { return m_size; }
    void setScaledSize(const QSize& size) { m_size = size; }

private:
    QSize m_size;
};
} // namespace

class AnimationResizableWidgetTest : public QObject
{
    Q_OBJECT
private slots:
    // Nothing moves before the first resize; 300 ms after the last of
    // several resizes the picture runs from the lower left corner to below
    // the middle, and shows as it starts moving.
    void courseFollowsTheLastSize()
    {
        QWidget watched;
        auto* picture = new Picture;
        picture->setParent(&watched);
        AnimationResizableWidget animation(&watched, picture);
        QPropertyAnimation* geometry = animation.geometryAnimation();
        QCOMPARE(geometry->endValue().toRect(), QRect(-251, -251, 120, 120));
        QCOMPARE(animation.group()->animationAt(0), geometry);
        QCOMPARE(animation.sizeAnimation()->endValue().toSize(), QSize(120, 120));

        watched.resize(400, 300);
        watched.show();
        QCOMPARE(animation.group()->state(), QAbstractAnimation::Stopped);
        QVERIFY(picture->isHidden());
        watched.resize(800, 600);
        QTRY_COMPARE(animation.group()->state(), QAbstractAnimation::Running);
        QCOMPARE(geometry->startValue().toRect(), QRect(0, 600, 10, 10));
        QCOMPARE(geometry->endValue().toRect(), QRect(350, 320, 120, 120));
        QCOMPARE(geometry->duration(), 8000);
        QVERIFY(!picture->isHidden());

        // A resize while it runs hides the picture and starts the course again.
        QTRY_VERIFY(geometry->currentTime() >= 500);
        watched.resize(801, 601);
        QVERIFY(picture->isHidden());
        QTRY_VERIFY(!picture->isHidden());
        QCOMPARE(geometry->endValue().toRect(), QRect(350, 320, 120, 120));
        QVERIFY(geometry->currentTime() < 400);
    }

    // A restart still pending when the animation goes is dropped.
    void pendingRestartAfterDestruction()
    {
        QWidget watched;
        Picture picture;
        QPointer<AnimationResizableWidget> animation = new AnimationResizableWidget(&watched, &picture);
        watched.resize(200, 100);
        delete animation;
        // The dropped restart sends nothing: a while for it to have come.
        QTest::qWait(400);
        QVERIFY(!animation);
    }
};

VESK_TEST_MAIN(AnimationResizableWidgetTest)
#include "tst_animationresizablewidget.moc"
