/*
 * Tests a frameless window that supplies its own caption, border and resize band, and the dialog
 * widget that lives inside such a window. Most tests start from a ShownFrame, whose fixed place
 * and size turn window points into the screen points that hitTest() takes. Inner widgets are found
 * by object name and their look is read from dynamic properties, so those names and strings are
 * part of what is tested. The style sheet belongs to the whole application, so a test that sets
 * one resets it through a scope guard. Deletions are deferred, and the tests run them by hand
 * before looking at the result.
 */
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/FrameWidget/FrameWidget.h"

#include "core/base/EventFilter.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

using Vesk::UI::Core::Frame;
using Vesk::UI::Core::FrameWidget;

namespace {
// The search goes through the whole subtree and gives null when no widget has the name. Callers
// use the result unchecked, so the names passed here must match the object names in the form.
QWidget* child(QWidget* frame, const char* name)
{
    return frame->findChild<QWidget*>(QLatin1String(name));
}

// An unset property reads as an empty string, so a widget that was never given a style type fails
// the comparison in the test instead of matching by chance.
QString styleType(QWidget* frame, const char* name)
{
    return child(frame, name)->property("veskStyleSheetType").toString();
}

// A shown frameless frame at a known place, with some content.
struct ShownFrame
{
    // The frame takes the content over, so a caller passes a heap widget and does not delete it. A
    // failed QVERIFY here leaves this constructor, not the test function that is making the
    // object.
    explicit ShownFrame(QWidget* content = nullptr)
    {
        frame.setCentralWidget(content ? content : new QLabel(QStringLiteral("content")));
        // global() adds the same 100, 100, and the points in the hit zone table rest on the 400 x
        // 300 size, so these numbers must change together.
        frame.setGeometry(100, 100, 400, 300);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    }
    // Turns a point of the window into a screen point, so (2, 150) becomes (102, 250). It uses the
    // starting position and is right only until the window is moved or maximized.
    QPoint global(int x, int y) const { return QPoint(100 + x, 100 + y); }
    // The point lies 5 pixels into the title label, away from the caption buttons, and half a
    // caption height below the label's top. It is mapped anew on each call, so it still fits after
    // the window has moved or changed size.
    QPoint captionCentre() const
    {
        QWidget* caption = frame.findChild<QWidget*>(QStringLiteral("captionWidget"));
        QWidget* title = frame.findChild<QWidget*>(QStringLiteral("captionTitleLabel"));
        return title->mapToGlobal(QPoint(5, caption->height() / 2));
    }
    // Held by value and without a parent, so the window goes away with the struct at the end of
    // the test.
    Frame frame{nullptr, false};
};
} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. Each test makes its own frames, so none depends on what an earlier one left
// behind.
class TestFrame : public QObject
{
    Q_OBJECT
private slots:
    void newFrameIsFramelessTopLevel();
    void embeddedFrameActsOnOutermostWindow();
    void builtLikeARestyledFrame_data();
    void builtLikeARestyledFrame();
    void hitZones_data();
    void hitZones();
    void captionButtonsAreClient();
    void shadowMovesTheResizeBand();
    void notResizableStillDrags();
    void captionFunctionClaimsPoints();
    void maximizedWindowHasNoCaptionOrBorder();
    void activeLook();
    void maximizeAndRestoreThroughButton();
    void maximizeThroughTheSystem();
    void doubleClickOnCaptionMaximizesAndRestores();
    void dragByCaptionAndResizeByBorder();
    void escapeSwitch();
    void centralWidgetGoneDeletesFrame();
    void centralWidgetMadeInPlaceIsNotMoved();

    void dialogRunsModallyWithSignals();
    void dialogTitleFollowsIntoCaption();
    void dialogSizeAdjustment();
    void deletingDialogDeletesFrame();
    void embeddedDialogLivesInParent();
};

void TestFrame::newFrameIsFramelessTopLevel()
{
    // Declared before the frame so that it is destroyed after it. The other way round, the parent
    // would delete a child that lives on the stack.
    QWidget parent;
    Frame frame(&parent, false);
    QVERIFY(frame.isWindow());
    QVERIFY(frame.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(frame.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(frame.controlledWindow(), &frame);
    QCOMPARE(styleType(&frame, "frameWidget"), QStringLiteral("veskWidgetsFrameInactive"));
    QCOMPARE(child(&frame, "frameWidget")->property("veskFrameType").toString(),
             QStringLiteral("WithoutShadow"));
    // The margin without a shadow. shadowMovesTheResizeBand() sees it grow to 38 with one.
    QCOMPARE(frame.getFrameMargin(), 2);
}

// Two plain widgets lie between the frame and the outer window, so controlledWindow() has to climb
// past its direct parent to get the right answer. The button slots must then act on that outer
// window, not on the frame.
void TestFrame::embeddedFrameActsOnOutermostWindow()
{
    QWidget outer;
    auto* middle = new QWidget(&outer);
    auto* inner = new QWidget(middle);
    auto* frame = new Frame(inner, true);
    QVERIFY(!frame->isWindow());
    QVERIFY(!(frame->windowFlags() & Qt::FramelessWindowHint));
    QCOMPARE(frame->controlledWindow(), &outer);

    outer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outer));
    QSignalSpy changed(frame, &Frame::maxNormChanged);
    frame->onMaxNormBtn(true);
    QVERIFY(outer.isMaximized());
    QCOMPARE(changed.count(), 1);
    frame->onMaxNormBtn(false);
    QVERIFY(!outer.isMaximized());
    frame->onCloseBtn();
    QVERIFY(!outer.isVisible());
}

// The second row asks for an embedded frame but gives no parent. There is nothing to embed it in,
// so it is expected to be a window like the first.
void TestFrame::builtLikeARestyledFrame_data()
{
    QTest::addColumn<bool>("withParent");
    QTest::addColumn<bool>("embedded");
    QTest::addColumn<int>("windowType");
    QTest::newRow("top-level with a parent") << true << false << int(Qt::Window);
    QTest::newRow("top-level, embedded without a parent") << false << true << int(Qt::Window);
    QTest::newRow("embedded") << true << true << int(Qt::Widget);
}

// A frame gets its flags before its form is built, so that no restyle of
// the form follows. It must come out as a frame whose flags changed after
// the form was built and so went through the style sheets again: same
// flags, attributes and size, and the same picture.
void TestFrame::builtLikeARestyledFrame()
{
    QFETCH(bool, withParent);
    QFETCH(bool, embedded);
    QFETCH(int, windowType);
    // The rules set sizes and a font as well as colours, so a missed or doubled restyle can show
    // up in the button's size hint or the title's font and not just in the picture.
    const QString sheet = QStringLiteral(
        "QDialog { background: rgb(200, 210, 220); }"
        "QWidget[veskStyleSheetType=\"veskWidgetsFrameInactive\"] { background: rgb(20, 120, 40); }"
        "QWidget[veskFrameType=\"WithoutShadow\"] { border: 3px solid rgb(90, 30, 160); }"
        "QPushButton { min-width: 31px; min-height: 17px; background: rgb(250, 200, 0); }"
        "#captionTitleLabel { font-size: 19px; color: rgb(160, 0, 0); }");
    qApp->setStyleSheet(sheet);
    // Runs on every way out, including the early return of a failed QCOMPARE, so the sheet does
    // not leak into later tests.
    auto cleanup = qScopeGuard([] { qApp->setStyleSheet(QString()); });

    // Must outlive both frames below, which are its children in two of the rows. The unique_ptrs
    // are destroyed first and take the frames out of the parent before it goes.
    QWidget parent;
    parent.resize(500, 400);
    auto build = [&] {
        auto* frame = new Frame(withParent ? &parent : nullptr, embedded);
        frame->setCentralWidget(new QLabel(QStringLiteral("content")));
        frame->resize(400, 300);
        return frame;
    };
    std::unique_ptr<Frame> frame(build());
    std::unique_ptr<Frame> restyled(build());
    const Qt::WindowFlags flags = restyled->windowFlags();
    // setWindowFlags() does nothing when the flags are unchanged, so setting the same value once
    // would not restyle anything. The XOR guarantees a real change, and the second call brings the
    // old flags back.
    restyled->setWindowFlags(flags ^ Qt::WindowStaysOnTopHint);
    restyled->setWindowFlags(flags);

    QCOMPARE(int(frame->windowType()), windowType);
    QCOMPARE(frame->isWindow(), windowType == int(Qt::Window));
    QCOMPARE(bool(frame->windowFlags() & Qt::FramelessWindowHint), frame->isWindow());
    QCOMPARE(frame->windowFlags(), restyled->windowFlags());
    for (Qt::WidgetAttribute attribute : {Qt::WA_TranslucentBackground, Qt::WA_NoSystemBackground,
                                          Qt::WA_QuitOnClose, Qt::WA_MouseTracking})
        QCOMPARE(frame->testAttribute(attribute), restyled->testAttribute(attribute));
    // The translucent background goes with being a window; an embedded frame must not have it.
    QCOMPARE(frame->testAttribute(Qt::WA_TranslucentBackground), frame->isWindow());
    QCOMPARE(frame->controlledWindow(), frame->isWindow() ? frame.get() : &parent);
    QCOMPARE(frame->size(), restyled->size());
    QCOMPARE(child(frame.get(), "captionMaxBtn")->sizeHint(), child(restyled.get(), "captionMaxBtn")->sizeHint());
    // Two frames that both missed the sheet would also give equal pictures, so the checks after
    // the comparison look for the sheet itself. Pixel (200, 1) lies in the 3 pixel border at the
    // top, and the title font must be 19 pixels.
    const QImage picture = frame->grab().toImage();
    QCOMPARE(picture, restyled->grab().toImage());
    // The sheet reached the form.
    QCOMPARE(picture.pixelColor(frame->width() / 2, 1), QColor(90, 30, 160));
    QCOMPARE(child(frame.get(), "captionTitleLabel")->font().pixelSize(), 19);
}

void TestFrame::hitZones_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("zone");
    // A 400 x 300 window without shadow: the outermost pixel ring is client,
    // the band runs from 1 to 5 pixels inside.
    QTest::newRow("outermost pixel") << QPoint(0, 150) << int(Frame::HitClient);
    // Pixels run from 0 to 399 across and from 0 to 299 down, so 397 and 297 lie 2 pixels inside
    // the right and bottom edges, just as 2 does on the left.
    QTest::newRow("left band") << QPoint(2, 150) << int(Frame::HitLeft);
    QTest::newRow("right band") << QPoint(397, 150) << int(Frame::HitRight);
    QTest::newRow("bottom band") << QPoint(200, 297) << int(Frame::HitBottom);
    // The caption starts inside the margin and wins over the top band.
    QTest::newRow("top-left corner") << QPoint(1, 1) << int(Frame::HitTopLeft);
    QTest::newRow("top-right corner") << QPoint(398, 1) << int(Frame::HitTopRight);
    // One pixel further in than the corner row at (1, 1). The margin is 2, so this point already
    // belongs to the caption and no longer counts as the corner.
    QTest::newRow("top band under the caption") << QPoint(2, 2) << int(Frame::HitCaption);
    QTest::newRow("bottom-left corner") << QPoint(2, 297) << int(Frame::HitBottomLeft);
    QTest::newRow("bottom-right corner") << QPoint(397, 297) << int(Frame::HitBottomRight);
    QTest::newRow("inside") << QPoint(200, 200) << int(Frame::HitClient);
    // 100 pixels past the right edge. A point off the window gets the plain client answer.
    QTest::newRow("outside") << QPoint(500, 200) << int(Frame::HitClient);
}

void TestFrame::hitZones()
{
    QFETCH(QPoint, point);
    QFETCH(int, zone);
    ShownFrame shown;
    // The table holds window points while hitTest() wants screen points, so the row (397, 150) is
    // asked as (497, 250).
    QCOMPARE(int(shown.frame.hitTest(shown.global(point.x(), point.y()))), zone);
    QCOMPARE(int(shown.frame.hitTest(shown.captionCentre())), int(Frame::HitCaption));
}

// The buttons sit on the caption, yet their points must not count as caption, or a press would
// start a window drag instead of reaching the button.
void TestFrame::captionButtonsAreClient()
{
    ShownFrame shown;
    for (const char* name : {"captionCloseBtn", "captionMaxBtn", "captionMinBtn"}) {
        QWidget* button = child(&shown.frame, name);
        QCOMPARE(shown.frame.hitTest(button->mapToGlobal(button->rect().center())), Frame::HitClient);
    }
}

void TestFrame::shadowMovesTheResizeBand()
{
    ShownFrame shown;
    shown.frame.setFrameShadowType(Vesk::UI::Core::FrameWithShadow);
    QCOMPARE(child(&shown.frame, "frameWidget")->property("veskFrameType").toString(), QString());
    QCOMPARE(shown.frame.getFrameMargin(), 38);
    // Three points on one row bracket the band: 20 is still in the shadow, 30 is on the band, and
    // 40 is past the margin of 38. Without the shadow the band is back at 2.
    QCOMPARE(shown.frame.hitTest(shown.global(20, 150)), Frame::HitClient);
    QCOMPARE(shown.frame.hitTest(shown.global(30, 150)), Frame::HitLeft);
    QCOMPARE(shown.frame.hitTest(shown.global(40, 150)), Frame::HitClient);
    shown.frame.setFrameShadowType(Vesk::UI::Core::FrameWithoutShadow);
    QCOMPARE(shown.frame.hitTest(shown.global(2, 150)), Frame::HitLeft);
}

void TestFrame::notResizableStillDrags()
{
    ShownFrame shown;
    shown.frame.setEnableResizableFrame(false);
    // The same point is HitLeft in the hit zone table, so the switch alone makes the difference
    // here. Moving the window by its caption is not affected by it.
    QCOMPARE(shown.frame.hitTest(shown.global(2, 150)), Frame::HitClient);
    QCOMPARE(shown.frame.hitTest(shown.captionCentre()), Frame::HitCaption);
}

void TestFrame::captionFunctionClaimsPoints()
{
    ShownFrame shown;
    const QPoint claimed = shown.global(200, 200);
    // With the caption switched off, its old place answers as client, so a caption answer further
    // down can come only from the function.
    shown.frame.setShowCaption(false);
    QCOMPARE(shown.frame.hitTest(shown.captionCentre()), Frame::HitClient);
    // Claims exactly one screen point, (300, 300), which hitZones() knows as plain client area.
    // The point is captured by value because the frame keeps the function.
    shown.frame.setCenteralWidgetCaptionFunc([claimed](long x, long y) { return QPoint(x, y) == claimed; });
    QCOMPARE(shown.frame.hitTest(claimed), Frame::HitCaption);
    QVERIFY(shown.frame.isCaptionPoint(claimed));

    // A double click on a claimed point of a normal window maximizes it.
    QWindow* window = shown.frame.windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(claimed));
    QTRY_VERIFY(shown.frame.isMaximized());
}

void TestFrame::maximizedWindowHasNoCaptionOrBorder()
{
    ShownFrame shown;
    shown.frame.onMaxNormBtn(true);
    QVERIFY(shown.frame.isMaximized());
    QCOMPARE(shown.frame.hitTest(shown.captionCentre()), Frame::HitClient);
    // global() no longer fits once the window is maximized, so the point 2 pixels inside the left
    // edge is taken from the real geometry. On a normal window it would be on the resize band.
    const QRect g = shown.frame.geometry();
    QCOMPARE(shown.frame.hitTest(QPoint(g.left() + 2, g.center().y())), Frame::HitClient);
}

void TestFrame::activeLook()
{
    ShownFrame shown;
    QList<bool> told;
    // Set after the frame was shown, so an activation that came with showing it is not in the
    // list. The events are then sent by hand, which makes their order and number independent of
    // the window system.
    shown.frame.setCenteralWidgetFocusFunc([&told](bool active) { told << active; });
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&shown.frame, &activate);
    QCOMPARE(styleType(&shown.frame, "frameWidget"), QStringLiteral("veskWidgetsFrameActive"));
    QCOMPARE(styleType(&shown.frame, "captionWidget"), QStringLiteral("captionBarBgActive"));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&shown.frame, &deactivate);
    QCOMPARE(styleType(&shown.frame, "frameWidget"), QStringLiteral("veskWidgetsFrameInactive"));
    QCOMPARE(styleType(&shown.frame, "captionWidget"), QStringLiteral("captionBarBgInactive"));
    QCOMPARE(told, (QList<bool>{true, false}));

    // Maximized, the frame keeps its no-frame look; the caption still follows.
    shown.frame.onMaxNormBtn(true);
    QApplication::sendEvent(&shown.frame, &activate);
    QCOMPARE(styleType(&shown.frame, "frameWidget"), QStringLiteral("veskWidgetsFrameNoFrame"));
    QCOMPARE(styleType(&shown.frame, "captionWidget"), QStringLiteral("captionBarBgActive"));

    // With two widgets in the content the focus function is not told.
    shown.frame.setCentralWidget(new QLabel(QStringLiteral("second")));
    QApplication::sendEvent(&shown.frame, &deactivate);
    // The list holds true, false and the true from the activation while maximized. Had the last
    // deactivation been told as well, there would be four entries.
    QCOMPARE(told.size(), 3);
}

// The button is the source of the change here: clicking it must change the window state, the look
// and the margin together, and tell it once per click. maximizeThroughTheSystem() covers the
// opposite direction.
void TestFrame::maximizeAndRestoreThroughButton()
{
    ShownFrame shown;
    QSignalSpy changed(&shown.frame, &Frame::maxNormChanged);
    auto* maxButton = qobject_cast<QPushButton*>(child(&shown.frame, "captionMaxBtn"));
    QWidget* frameWidget = child(&shown.frame, "frameWidget");
    maxButton->click();
    QVERIFY(shown.frame.isMaximized());
    QVERIFY(maxButton->isChecked());
    QCOMPARE(styleType(&shown.frame, "frameWidget"), QStringLiteral("veskWidgetsFrameNoFrame"));
    // Maximized, the content reaches the window edge. The 2 pixel margin must come back on
    // restoring, or the border would have no room.
    QCOMPARE(frameWidget->layout()->contentsMargins().left(), 0);
    maxButton->click();
    QVERIFY(!shown.frame.isMaximized());
    // Restoring gives the active look, although a newly made frame starts with the inactive one.
    QCOMPARE(styleType(&shown.frame, "frameWidget"), QStringLiteral("veskWidgetsFrameActive"));
    QCOMPARE(frameWidget->layout()->contentsMargins().left(), 2);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QCOMPARE(changed.at(1).at(0).toBool(), false);
}

// showMaximized() goes past the caption button, so the frame has to notice the state change itself
// and bring button, look and margin into line. One signal per change shows that updating the
// button does not report the change a second time.
void TestFrame::maximizeThroughTheSystem()
{
    ShownFrame shown;
    QSignalSpy changed(&shown.frame, &Frame::maxNormChanged);
    auto* maxButton = qobject_cast<QPushButton*>(child(&shown.frame, "captionMaxBtn"));
    shown.frame.showMaximized();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QVERIFY(maxButton->isChecked());
    QCOMPARE(styleType(&shown.frame, "frameWidget"), QStringLiteral("veskWidgetsFrameNoFrame"));
    shown.frame.showNormal();
    QCOMPARE(changed.count(), 2);
    QVERIFY(!maxButton->isChecked());
    QCOMPARE(styleType(&shown.frame, "frameWidget"), QStringLiteral("veskWidgetsFrameActive"));
    QCOMPARE(child(&shown.frame, "frameWidget")->layout()->contentsMargins().left(), 2);
    // Minimizing a normal window is no maximize/restore.
    shown.frame.showMinimized();
    QCOMPARE(changed.count(), 2);
}

void TestFrame::doubleClickOnCaptionMaximizesAndRestores()
{
    ShownFrame shown;
    // Events go to the native window rather than to a widget, so Qt finds the receiver as it does
    // for real input. The second click maps its point again, since maximizing has moved the
    // caption.
    QWindow* window = shown.frame.windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(shown.captionCentre()));
    QTRY_VERIFY(shown.frame.isMaximized());
    // The maximized window's caption is client area: the double click reaches
    // the frame's own handler, which restores.
    QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(shown.captionCentre()));
    QTRY_VERIFY(!shown.frame.isMaximized());
}

void TestFrame::dragByCaptionAndResizeByBorder()
{
    ShownFrame shown;
    QWindow* window = shown.frame.windowHandle();
    const QPoint start = window->mapFromGlobal(shown.captionCentre());
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, start + QPoint(30, 20));
    // The window started at (100, 100) and the pointer moved by (30, 20), which gives (130, 120).
    QTRY_COMPARE(shown.frame.pos(), QPoint(130, 120));
    // The window followed the pointer, so the pointer is still over the same window point. Mapping
    // out through the moved frame and back gives that point, not start plus the move.
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(shown.frame.mapToGlobal(start)));

    // A point on the right band, as in the hit zone table. Pulling it 50 pixels to the right
    // widens the window from 400 to 450 while the left edge stays.
    const QPoint border(397, 150);
    QTest::mousePress(window, Qt::LeftButton, {}, border);
    QTest::mouseMove(window, border + QPoint(50, 0));
    QTRY_COMPARE(shown.frame.width(), 450);
    QTest::mouseRelease(window, Qt::LeftButton, {}, border + QPoint(50, 0));

    shown.frame.setEnableResizableFrame(false);
    // 397 + 50, again 2 pixels inside the right edge of the window that is now 450 wide. The same
    // pull would make it 500 if resizing were still on.
    const QPoint edge(447, 150);
    QTest::mousePress(window, Qt::LeftButton, {}, edge);
    QTest::mouseMove(window, edge + QPoint(50, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, edge + QPoint(50, 0));
    QCOMPARE(shown.frame.width(), 450);
}

void TestFrame::escapeSwitch()
{
    ShownFrame shown;
    // The switched-off case comes first because the second Escape hides the dialog.
    shown.frame.setEnableEscapeKey(false);
    QTest::keyClick(&shown.frame, Qt::Key_Escape);
    QVERIFY(shown.frame.isVisible());
    shown.frame.setEnableEscapeKey(true);
    QSignalSpy rejected(&shown.frame, &QDialog::rejected);
    QTest::keyClick(&shown.frame, Qt::Key_Escape);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!shown.frame.isVisible());
}

void TestFrame::centralWidgetGoneDeletesFrame()
{
    QPointer<Frame> frame = new Frame(nullptr, false);
    auto* content = new QLabel(QStringLiteral("content"));
    frame->setCentralWidget(content);
    delete content;
    // The frame is still there right after the delete: it only schedules its own deletion. No
    // event loop runs in this test, so the deferred deletion has to be sent by hand, and the
    // QPointer then turns null.
    QVERIFY(frame);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frame);
}

void TestFrame::centralWidgetMadeInPlaceIsNotMoved()
{
    Frame frame(nullptr, false);
    auto* content = new QLabel(QStringLiteral("content"), frame.centralParent());
    content->setWindowTitle(QStringLiteral("Made in place"));
    int moves = 0;
    // Counts reparenting without disturbing it; returning false lets the event go on to the label.
    Vesk::EventFilter counter(QEvent::ParentChange, [&moves](QObject*, QEvent*) {
        ++moves;
        return false;
    });
    content->installEventFilter(&counter);
    frame.setCentralWidget(content);
    QCOMPARE(moves, 0);
    QCOMPARE(content->parentWidget(), frame.centralParent());
    QCOMPARE(frame.windowTitle(), QStringLiteral("Made in place"));
    // Made anywhere else, it moves there.
    auto* other = new QLabel(QStringLiteral("other"), &frame);
    other->installEventFilter(&counter);
    // The label was a child of the frame but not of centralParent(), so it moves once. The first
    // label still carries the same filter, so a count of one also shows that it stayed where it
    // was.
    frame.setCentralWidget(other);
    QCOMPARE(moves, 1);
    QCOMPARE(other->parentWidget(), frame.centralParent());

    // A frame made around a widget goes over the widget with the style
    // sheets once, as it moves the widget in.
    qApp->setStyleSheet(QStringLiteral("QLabel { color: rgb(160, 0, 0); }"));
    auto cleanup = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    QWidget owner;
    auto* wrapped = new QLabel(QStringLiteral("wrapped"));
    wrapped->setWindowTitle(QStringLiteral("Wrapped"));
    int restyles = 0;
    Vesk::EventFilter styles(QEvent::StyleChange, [&restyles](QObject*, QEvent*) {
        ++restyles;
        return false;
    });
    // The sheet is already set and the label already made, so the count starts with what
    // Frame::create() does. The move into the frame is expected to cause the one restyle.
    wrapped->installEventFilter(&styles);
    std::unique_ptr<Frame> around(Frame::create(wrapped, &owner));
    QCOMPARE(restyles, 1);
    QVERIFY(around->centralParent()->isAncestorOf(wrapped));
    QCOMPARE(around->windowTitle(), QStringLiteral("Wrapped"));
}

namespace {
// The smallest dialog that serves the tests below. Its layout and label give it a natural size,
// which dialogSizeAdjustment() needs as something to shrink to.
class Dialog : public FrameWidget
{
public:
    explicit Dialog(QWidget* parent = nullptr, bool embedded = false) : FrameWidget(parent, embedded)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("A dialog of the system")));
        setWindowTitle(QStringLiteral("Dialog"));
    }
};
} // namespace

void TestFrame::dialogRunsModallyWithSignals()
{
    Dialog dialog;
    QSignalSpy accepted(&dialog, &FrameWidget::accepted);
    QSignalSpy rejected(&dialog, &FrameWidget::rejected);
    QSignalSpy finished(&dialog, &FrameWidget::finished);

    // exec() blocks, so the step that ends it has to be queued beforehand. The zero timer fires
    // once the dialog's own event loop is running, when both the dialog and its frame must be
    // visible.
    QTimer::singleShot(0, &dialog, [&dialog] {
        QVERIFY(dialog.frame()->isVisible());
        QVERIFY(dialog.isVisible());
        dialog.accept();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(finished.count(), 1);
    // This finished() carries no result code, unlike the one of QDialog. The result comes from the
    // return value of exec().
    QVERIFY(finished.at(0).isEmpty());

    QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(7); });
    QCOMPARE(dialog.exec(), 7);
    QCOMPARE(finished.count(), 2);

    // The frame's close button ends the dialog as a rejection.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.frame()->onCloseBtn(); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // A count of one after three runs shows that neither accept() nor done(7) was reported as a
    // rejection.
    QCOMPARE(rejected.count(), 1);
}

void TestFrame::dialogTitleFollowsIntoCaption()
{
    Dialog dialog;
    auto* caption = dialog.frame()->findChild<QLabel*>(QStringLiteral("captionTitleLabel"));
    QCOMPARE(caption->text(), QStringLiteral("Dialog"));
    // The title takes two steps, from the dialog to its frame and from there to the caption label,
    // and both ends are checked.
    dialog.setWindowTitle(QStringLiteral("Another title"));
    QCOMPARE(dialog.frame()->windowTitle(), QStringLiteral("Another title"));
    QCOMPARE(caption->text(), QStringLiteral("Another title"));
}

void TestFrame::dialogSizeAdjustment()
{
    Dialog adjusted;
    // Showing the dialog must replace this size with one that fits the content.
    adjusted.frame()->resize(900, 700);
    adjusted.show();
    QVERIFY(adjusted.frame()->width() < 900 && adjusted.frame()->height() < 700);

    Dialog kept;
    // Has to come before show(), where the adjustment would happen. The resize() on the dialog
    // then sizes the frame around it, and hide() likewise takes the frame off the screen.
    kept.enableSizeAdjustment(false);
    kept.resize(900, 700);
    kept.show();
    QCOMPARE(kept.frame()->size(), QSize(900, 700));
    kept.hide();
    QVERIFY(!kept.frame()->isVisible());
}

void TestFrame::deletingDialogDeletesFrame()
{
    auto* dialog = new Dialog;
    QPointer<Frame> frame = dialog->frame();
    delete dialog;
    // The dialog is the content of its frame, so this is the case of
    // centralWidgetGoneDeletesFrame() seen from the dialog: the frame follows by a deferred
    // deletion that must be run here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!frame);
}

void TestFrame::embeddedDialogLivesInParent()
{
    QWidget window;
    auto* host = new QWidget(&window);
    auto* dialog = new Dialog(host, true);
    QVERIFY(!dialog->frame()->isWindow());
    QCOMPARE(dialog->frame()->parentWidget(), host);
    QCOMPARE(dialog->frame()->controlledWindow(), &window);
    window.show();
    // The frame is no window of its own here, so the button must minimize the outermost one, past
    // the host.
    dialog->frame()->onMinBtn();
    QVERIFY(window.isMinimized());
}

// The moc file has to be included here because the Q_OBJECT class is defined in this source file;
// without it the class would lack its meta-object code.
VESK_TEST_MAIN(TestFrame)
#include "tst_frame.moc"
