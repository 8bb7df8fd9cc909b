/*
 * Runs InputDialog's static getters for real and answers them from a timer, because such a call
 * does not return until its modal dialog has ended. A test first arms answerWhenShown with a way
 * out and an optional callback, then calls the getter. The timer fires inside the dialog's event
 * loop, lets the callback read or change the input field, and then ends the dialog. Once the
 * getter returns, the test compares its value, the ok flag and whatever the callback captured.
 * Arming has to come first, and one arming answers one dialog.
 */
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/InputDialog/InputDialog.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>

using Vesk::UI::Core::Frame;
using Vesk::UI::Core::InputDialog;

namespace {

// Passed through the data table of answers() as an int and cast back there.
enum class Answer
{
    Ok,
    Cancel,
    Escape,
    Close
};

// Answers the framed dialog once it runs, after letting `look` see it.
void answerWhenShown(Answer answer, std::function<void(Frame*, QInputDialog*)> look = {})
{
    // The timer has no parent. Its own handler frees it once a framed dialog is found; until then
    // it polls every 10 ms.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer, look] {
        // The active modal window is the frame, and the QInputDialog is looked up inside it. While
        // either is missing the handler returns and the next tick tries again.
        auto* frame = qobject_cast<Frame*>(QApplication::activeModalWidget());
        auto* dialog = frame ? frame->findChild<QInputDialog*>() : nullptr;
        if (!dialog)
            return;
        // Stopped before the callback and the click, since both may process events and another
        // tick could then answer the dialog twice.
        timer->stop();
        timer->deleteLater();
        if (look)
            look(frame, dialog);
        switch (answer) {
        case Answer::Ok:
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            break;
        case Answer::Cancel:
            dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            break;
        case Answer::Escape: {
            // Sent to the frame rather than to the dialog inside it. Qt passes an unhandled key up
            // to parents, not down to children, so the frame has to turn Escape into a refusal
            // itself.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(frame, &escape);
            break;
        }
        case Answer::Close:
            frame->onCloseBtn();
            break;
        }
    });
    timer->start();
}

// Lists hidden frames as well, because topLevelWidgets does not look at visibility. An empty
// result therefore means the frames are destroyed, not merely closed.
QList<Frame*> frameWindows()
{
    QList<Frame*> frames;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = qobject_cast<Frame*>(w))
            frames << frame;
    return frames;
}

} // namespace

class TestInputDialog : public QObject
{
    Q_OBJECT
private slots:
    void answers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("ok") << int(Answer::Ok) << true;
        QTest::newRow("cancel") << int(Answer::Cancel) << false;
        QTest::newRow("escape") << int(Answer::Escape) << false;
        QTest::newRow("close button") << int(Answer::Close) << false;
    }

    // A typed text comes back only on acceptance; any other way out gives
    // the starting text and ok false. The caption shows the title, and no
    // frame window is left behind.
    void answers()
    {
        QFETCH(int, answer);
        QFETCH(bool, accepted);
        QString caption;
        // Capturing a local by reference works because the callback runs while getText below is
        // still on this function's stack.
        answerWhenShown(Answer(answer), [&caption](Frame* frame, QInputDialog* dialog) {
            caption = frame->windowTitle();
            // A failure here returns from the callback alone, so the dialog is still answered and
            // the getter still comes back.
            QVERIFY(dialog->isVisible());
            dialog->findChild<QLineEdit*>()->setText(QStringLiteral("یادداشت‌های من"));
        });
        // Starts as the opposite of the expected result, so the comparison fails if getText leaves
        // ok untouched.
        bool ok = !accepted;
        const QString text = InputDialog::getText(nullptr, QStringLiteral("نام دفتر"), QStringLiteral("نام:"),
                                                  QLineEdit::Normal, QStringLiteral("دفتر"), &ok);
        QCOMPARE(ok, accepted);
        QCOMPARE(text, accepted ? QStringLiteral("یادداشت‌های من") : QStringLiteral("دفتر"));
        QCOMPARE(caption, QStringLiteral("نام دفتر"));
        // Carries out pending deleteLater calls now; a frame released that way would otherwise
        // still be listed below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frameWindows().isEmpty());
    }

    // The start value 50 lies outside 1 to 10, so the spin box shows 10, yet cancelling hands back
    // 50 as it was given. Accepting returns what the box holds: 7, set by the callback in place of
    // 3.
    void intIsClampedWhenShownButNotWhenCancelled()
    {
        int shown = 0;
        answerWhenShown(Answer::Cancel, [&shown](Frame*, QInputDialog* dialog) {
            shown = dialog->findChild<QSpinBox*>()->value();
        });
        const int value =
            InputDialog::getInt(nullptr, QStringLiteral("t"), QStringLiteral("l"), 50, 1, 10, 1);
        QCOMPARE(shown, 10);
        QCOMPARE(value, 50);

        // The first timer has stopped itself, so the next getter call needs an arming of its own.
        answerWhenShown(Answer::Ok,
                        [](Frame*, QInputDialog* dialog) { dialog->findChild<QSpinBox*>()->setValue(7); });
        bool ok = false;
        QCOMPARE(InputDialog::getInt(nullptr, QStringLiteral("t"), QStringLiteral("l"), 3, 1, 10, 1, &ok), 7);
        QVERIFY(ok);

        answerWhenShown(Answer::Ok);
        QCOMPARE(InputDialog::getDouble(nullptr, QStringLiteral("t"), QStringLiteral("l"), 2.5, 0, 5, 2),
                 2.5);
    }

    void itemOutOfRangeStartsEmpty_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("expected");
        // The list has two items, so 0 and 1 are valid and -1 and 2 fall just outside on either
        // side.
        QTest::newRow("in range") << 1 << QStringLiteral("عربی");
        QTest::newRow("negative") << -1 << QString();
        QTest::newRow("past the end") << 2 << QString();
    }

    // A combo box would by itself select its first entry, so the empty text for a bad index has to
    // be set on purpose. Cancelling returns the starting text, hence the same expectation for what
    // was shown and what came back.
    void itemOutOfRangeStartsEmpty()
    {
        QFETCH(int, current);
        QFETCH(QString, expected);
        // Differs from every expected value, so a callback that did not run shows up as a failure.
        QString shown = QStringLiteral("unset");
        answerWhenShown(Answer::Cancel, [&shown](Frame*, QInputDialog* dialog) {
            shown = dialog->findChild<QComboBox*>()->currentText();
        });
        bool ok = true;
        const QString item =
            InputDialog::getItem(nullptr, QStringLiteral("t"), QStringLiteral("l"),
                                 {QStringLiteral("فارسی"), QStringLiteral("عربی")}, current, true, &ok);
        QVERIFY(!ok);
        QCOMPARE(item, expected);
        QCOMPARE(shown, expected);
    }

    // The ok argument is left out, and accepting must still return the text unchanged.
    void nullOkIsNotWritten()
    {
        answerWhenShown(Answer::Ok);
        QCOMPARE(InputDialog::getMultiLineText(nullptr, QStringLiteral("t"), QStringLiteral("l"),
                                               QStringLiteral("سطر")),
                 QStringLiteral("سطر"));
    }
};

VESK_TEST_MAIN(TestInputDialog)
#include "tst_inputdialog.moc"
