/*
 * Runs modal message boxes without a user and checks their answers, default buttons, look and
 * cleanup. The static calls block until the box is closed, so the tests hand them an adjust
 * function from observeThen(), which notes how the box looks and queues the action that will close
 * it. The notes go into a Seen on the test's stack and are read once the call has returned. A box
 * that nobody closes would block its test.
 */
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include "tests/support/TestSupport.h"

#include <QPushButton>

using Vesk::UI::Core::Frame;
using Vesk::UI::Core::MessageBox;

namespace {
using Show = QMessageBox::StandardButton (*)(QWidget*, const QString&, const QString&,
                                             QMessageBox::StandardButtons, QMessageBox::StandardButton,
                                             MessageBox::AdjustFunction);

// What a box looked like once its buttons existed.
struct Seen
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Filled by appending, so a Seen serves one box; a second one would add its buttons to the
    // first.
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // Lets kinds() check that the adjust function is called exactly once for a box.
    int adjustCalls = 0;
};

// The returned function holds a bare pointer to seen and a copy of act. The pointer stays good
// because seen lives in the test that is blocked in the call.
MessageBox::AdjustFunction observeThen(Seen* seen, std::function<void(MessageBox&)> act)
{
    return [seen, act](MessageBox& box) {
        ++seen->adjustCalls;
        seen->icon = box.icon();
        for (QAbstractButton* b : box.buttons())
            seen->buttons << box.standardButton(b);
        // A box without a default button gives null here, which is noted as NoButton so that the
        // tables can expect it by value.
        seen->defaultButton =
            box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton;
        // The action waits for an event loop, so it runs after the adjust function has returned
        // and not in the middle of setting up the box. With the box as context, the timer is
        // dropped if the box goes first.
        QTimer::singleShot(0, &box, [&box, act] { act(box); });
    };
}

// The box must have been given this button, since button() returns null for one it does not have.
void click(MessageBox& box, QMessageBox::StandardButton which)
{
    box.button(which)->click();
}

// Counts hidden frames too, because topLevelWidgets() lists them, so a frame that was closed but
// not deleted still shows up. Embedded frames are no top-level widgets and are not counted.
int frameWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<Frame*>(w))
            ++n;
    return n;
}
} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void defaultButtons_data();
    void defaultButtons();
    void closeButtonGivesNoButton();
    void minusOneGivesCancel();
    void frameLooksLikeABox();
    void noFrameIsLeftBehind();
    void aboutThrows();
};

void TestMessageBox::kinds_data()
{
    // Function pointers travel through the table as void*. Show fixes the signature before the
    // cast, and kinds() must cast back to that same type before it calls.
    QTest::addColumn<void*>("function");
    QTest::addColumn<int>("icon");
    QTest::newRow("critical") << reinterpret_cast<void*>(Show(&MessageBox::critical))
                              << int(QMessageBox::Critical);
    QTest::newRow("information") << reinterpret_cast<void*>(Show(&MessageBox::information))
                                 << int(QMessageBox::Information);
    QTest::newRow("question") << reinterpret_cast<void*>(Show(&MessageBox::question))
                              << int(QMessageBox::Question);
    QTest::newRow("warning") << reinterpret_cast<void*>(Show(&MessageBox::warning))
                             << int(QMessageBox::Warning);
    QTest::newRow("message") << reinterpret_cast<void*>(Show(&MessageBox::message))
                             << int(QMessageBox::NoIcon);
}

void TestMessageBox::kinds()
{
    QFETCH(void*, function);
    QFETCH(int, icon);
    Seen seen;
    const auto show = reinterpret_cast<Show>(function);
    const auto answer =
        show(nullptr, QStringLiteral("Title"), QStringLiteral("Text"), QMessageBox::Ok, QMessageBox::NoButton,
             observeThen(&seen, [](MessageBox& box) { click(box, QMessageBox::Ok); }));
    QCOMPARE(answer, QMessageBox::Ok);
    QCOMPARE(int(seen.icon), icon);
    QCOMPARE(seen.adjustCalls, 1);
    // No default was asked for, yet Ok becomes the default, as in the first row of
    // defaultButtons_data().
    QCOMPARE(seen.defaultButton, QMessageBox::Ok);
}

void TestMessageBox::defaultButtons_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("expectedDefault");
    QTest::addColumn<int>("buttonCount");
    // With no button asked for, Ok becomes the default if the box has it, while a box with just
    // Yes and No gets none.
    QTest::newRow("ok|cancel, none asked") << int(QMessageBox::Ok | QMessageBox::Cancel)
                                           << int(QMessageBox::NoButton) << int(QMessageBox::Ok) << 2;
    QTest::newRow("yes|no, none asked") << int(QMessageBox::Yes | QMessageBox::No)
                                        << int(QMessageBox::NoButton) << int(QMessageBox::NoButton) << 2;
    QTest::newRow("yes|no, no asked")
        << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No) << int(QMessageBox::No) << 2;
    // Asking for a button that the box does not have gives no default at all; it does not fall
    // back to Ok.
    QTest::newRow("asked button missing")
        << int(QMessageBox::Ok) << int(QMessageBox::Cancel) << int(QMessageBox::NoButton) << 1;
    QTest::newRow("ok|retry|cancel, retry") << int(QMessageBox::Ok | QMessageBox::Retry | QMessageBox::Cancel)
                                            << int(QMessageBox::Retry) << int(QMessageBox::Retry) << 3;
}

void TestMessageBox::defaultButtons()
{
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, expectedDefault);
    QFETCH(int, buttonCount);
    Seen seen;
    // Keeps the lowest set bit, so Ok | Retry | Cancel gives Ok, and Yes | No gives Yes. In the
    // retry row the clicked button thus differs from the default, which shows that the answer
    // comes from the click.
    const QMessageBox::StandardButton first = QMessageBox::StandardButton(buttons & -buttons);
    const auto answer = MessageBox::question(
        nullptr, QStringLiteral("Title"), QStringLiteral("Text"), QMessageBox::StandardButtons(buttons),
        QMessageBox::StandardButton(defaultButton),
        observeThen(&seen, [first](MessageBox& box) { click(box, first); }));
    QCOMPARE(answer, first);
    QCOMPARE(int(seen.defaultButton), expectedDefault);
    QCOMPARE(seen.buttons.size(), buttonCount);
}

// Closing through the caption must answer NoButton even though the box has a Cancel button. A
// plain QMessageBox would answer with that button instead.
void TestMessageBox::closeButtonGivesNoButton()
{
    Seen seen;
    const auto answer = MessageBox::warning(
        nullptr, QStringLiteral("Title"), QStringLiteral("Text"), QMessageBox::Ok | QMessageBox::Cancel,
        QMessageBox::NoButton, observeThen(&seen, [](MessageBox& box) { box.frame()->onCloseBtn(); }));
    QCOMPARE(answer, QMessageBox::NoButton);
}

// The result -1 is turned into Cancel, although this box has nothing but an Ok button. It is set
// on the frame, past the box's buttons.
void TestMessageBox::minusOneGivesCancel()
{
    Seen seen;
    const auto answer = MessageBox::information(
        nullptr, QStringLiteral("Title"), QStringLiteral("Text"), QMessageBox::Ok, QMessageBox::NoButton,
        observeThen(&seen, [](MessageBox& box) { box.frame()->done(-1); }));
    QCOMPARE(answer, QMessageBox::Cancel);
}

void TestMessageBox::frameLooksLikeABox()
{
    Seen seen;
    // The checks run inside the action, where a failed one leaves just the lambda. The flag is set
    // after the last of them, so it shows that they ran through.
    bool checked = false;
    MessageBox::information(
        nullptr, QStringLiteral("Box title"), QStringLiteral("Text"), QMessageBox::Ok, QMessageBox::NoButton,
        observeThen(&seen, [&checked](MessageBox& box) {
            Frame* frame = box.frame();
            QVERIFY(frame->isWindow());
            QCOMPARE(frame->windowTitle(), QStringLiteral("Box title"));
            QVERIFY(!frame->findChild<QWidget*>(QStringLiteral("captionMinBtn"))->isVisible());
            QVERIFY(!frame->findChild<QWidget*>(QStringLiteral("captionMaxBtn"))->isVisible());
            QVERIFY(frame->findChild<QWidget*>(QStringLiteral("captionCloseBtn"))->isVisible());
            // The box chooses its own place and size, so the point is taken from the real
            // geometry. Two pixels inside the left edge would be on the resize band of a resizable
            // frame; here it must be client.
            const QRect g = frame->geometry();
            QCOMPARE(frame->hitTest(QPoint(g.left() + 2, g.center().y())), Frame::HitClient);
            QCOMPARE(box.layout()->contentsMargins(), QMargins(11, 11, 11, 5));
            checked = true;
            click(box, QMessageBox::Ok);
        }));
    QVERIFY(checked);
}

void TestMessageBox::noFrameIsLeftBehind()
{
    // The test compares with the count from before, so a frame that exists for some other reason
    // does not matter.
    const int before = frameWindows();
    Seen seen;
    MessageBox::message(nullptr, QStringLiteral("Title"), QStringLiteral("Text"), QMessageBox::Ok,
                        QMessageBox::NoButton,
                        observeThen(&seen, [](MessageBox& box) { click(box, QMessageBox::Ok); }));
    // Once the call has returned no event loop is running, so a deletion deferred by the box has
    // to be carried out here before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(frameWindows(), before);
}

void TestMessageBox::aboutThrows()
{
    const int before = frameWindows();
    bool thrown = false;
    try {
        MessageBox::about(nullptr, QStringLiteral("Title"), QStringLiteral("Text"));
    } catch (const char* text) {
        // What is thrown is a plain C string, so the handler must catch that type. QByteArray
        // compares the text, where == on the pointers would compare addresses.
        thrown = QByteArray(text) == "Not implemented yet!";
    }
    QVERIFY(thrown);
    // Counted without running deferred deletions first, so not even a frame waiting for its
    // deletion may remain.
    QCOMPARE(frameWindows(), before);
}

VESK_TEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
