// Zooming a picture keeps the point under the mouse where it is.

#include "Vesk/UI/Core/GraphicView/ExtGraphicView.h"
#include "Vesk/UI/Core/GraphicView/GraphicsViewZoom.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QScrollBar>
#include <QtMath>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSignalSpy>

using Vesk::UI::Core::ExtGraphicView;
using Vesk::UI::Core::GraphicsViewZoom;

namespace {

void moveMouse(QGraphicsView& view, const QPoint& at)
{
    QMouseEvent move(QEvent::MouseMove, at, view.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
}

// A wheel notch with the modifiers; answers whether the view took it.
bool wheel(QGraphicsView& view, const QPoint& at, int delta, Qt::KeyboardModifiers modifiers,
           bool horizontal = false)
{
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(),
                      horizontal ? QPoint(delta, 0) : QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &event);
    return event.isAccepted();
}

// The keyboard state that the zoom reads, as a key press sets it.
void hold(QWidget& widget, Qt::KeyboardModifiers modifiers)
{
    QTest::keyPress(&widget, Qt::Key_Control, modifiers);
}

// A picture larger than the view, shown at its own scale.
struct Picture
{
    Picture()
    {
        scene.setSceneRect(0, 0, 2000, 1500);
        view.setScene(&scene);
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }
    QGraphicsScene scene;
    QGraphicsView view;
};

} // namespace

class GraphicsViewZoomTest : public QObject
{
    Q_OBJECT
private slots:
    // One notch with Ctrl scales about the mouse and does not scroll.
    void wheelZoomsAboutTheMouse()
    {
        Picture picture;
        QGraphicsView& view = picture.view;
        view.centerOn(1000, 750);
        GraphicsViewZoom zoom(&view);
        QSignalSpy zoomed(&zoom, &GraphicsViewZoom::zoomed);
        const QPoint at(300, 80);
        moveMouse(view, at);
        const QPointF under = view.mapToScene(at);
        hold(view, Qt::ControlModifier);
        wheel(view, at, 120, Qt::ControlModifier);
        QCOMPARE(zoomed.size(), 1);
        QVERIFY(qAbs(view.transform().m11() - qPow(1.0015, 120)) < 1e-9);
        const QPoint now = view.mapFromScene(under);
        QVERIFY2((now - at).manhattanLength() <= 2, qPrintable(QString("%1,%2").arg(now.x()).arg(now.y())));

        // The modifiers must match exactly; an empty set zooms the plain
        // wheel and leaves Ctrl to the view.
        hold(view, Qt::ControlModifier | Qt::ShiftModifier);
        wheel(view, at, 120, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(zoomed.size(), 1);
        zoom.setModifiers({});
        hold(view, Qt::NoModifier);
        wheel(view, at, -120, Qt::NoModifier);
        QCOMPARE(zoomed.size(), 2);
        hold(view, Qt::ControlModifier);
        wheel(view, at, -120, Qt::ControlModifier);
        QCOMPARE(zoomed.size(), 2);
    }

    // Moves of up to five pixels keep the point zoomed about.
    void smallMovesKeepTheTarget()
    {
        Picture picture;
        QGraphicsView& view = picture.view;
        GraphicsViewZoom zoom(&view);
        moveMouse(view, QPoint(100, 100));
        const QPointF first = view.mapToScene(QPoint(100, 100));
        moveMouse(view, QPoint(105, 105));
        zoom.gentleZoom(2);
        QVERIFY((view.mapFromScene(first) - QPoint(100, 100)).manhattanLength() <= 2);
        moveMouse(view, QPoint(100, 100));
        moveMouse(view, QPoint(106, 100));
        const QPointF second = view.mapToScene(QPoint(106, 100));
        zoom.gentleZoom(0.5);
        QVERIFY((view.mapFromScene(second) - QPoint(106, 100)).manhattanLength() <= 2);
    }

    void buttonsAndFit()
    {
        Picture picture;
        GraphicsViewZoom zoom(&picture.view);
        QSignalSpy zoomed(&zoom, &GraphicsViewZoom::zoomed);
        zoom.zoomIn();
        zoom.zoomOut();
        // The two steps are not each other's inverse.
        QVERIFY(qAbs(picture.view.transform().m11() - 1.1015000014901161 * 0.9014999985098839) < 1e-9);
        zoom.zoomIn();
        zoom.fitInCenter();
        QCOMPARE(picture.view.transform().m11(), 0.4);
        QCOMPARE(zoomed.last().first().toDouble(), 0.4);
    }

    // The graphics view of the cover view asks to zoom and never scrolls
    // for Ctrl with the wheel; a sideways wheel scrolls.
    void extViewAsksToZoom()
    {
        ExtGraphicView view;
        QGraphicsScene scene(0, 0, 2000, 1500);
        view.setScene(&scene);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy in(&view, &ExtGraphicView::zoomIn);
        QSignalSpy out(&view, &ExtGraphicView::zoomOut);
        const int before = view.verticalScrollBar()->value();
        wheel(view, QPoint(50, 50), 120, Qt::ControlModifier);
        wheel(view, QPoint(50, 50), -120, Qt::ControlModifier);
        QCOMPARE(in.size(), 1);
        QCOMPARE(out.size(), 1);
        QCOMPARE(view.verticalScrollBar()->value(), before);
        QCOMPARE(view.transform().m11(), 1.0);
        const int left = view.horizontalScrollBar()->value();
        wheel(view, QPoint(50, 50), -120, Qt::ControlModifier, true);
        QCOMPARE(in.size() + out.size(), 2);
        QVERIFY(view.horizontalScrollBar()->value() != left);
    }
};

VESK_TEST_MAIN(GraphicsViewZoomTest)
#include "tst_graphicsviewzoom.moc"
