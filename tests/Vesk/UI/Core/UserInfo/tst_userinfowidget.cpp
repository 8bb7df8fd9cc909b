/*
 * Checks the account panel and the logOut() function behind its log-out button, using stored
 * settings and a double of the web service. A test signs in by writing account values, builds the
 * widget or calls logOut(), and lets a timer answer the message boxes. It then compares three
 * traces: the requests the double received, the signals sent, and what is left of the account in
 * Settings. Settings, the double and the application controller are shared by the tests, so init()
 * clears the first two before each one.
 */
#include "core/controller/ApplicationController.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/AppRunner/LogOut.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/UserInfo/UserInfoWidget.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

using Vesk::ApplicationController;
using Vesk::Settings;
using Vesk::Testing::WebDouble;
using Vesk::UI::UserInfoWidget;

// Answers the message boxes that come up, in turn, and keeps their texts.
class BoxAnswerer : public QObject
{
public:
    // Must exist before the action that brings up a box: that call returns only once the box is
    // answered, and the timer does it from the box's own event loop. Answers are used in the order
    // given, and each must name a button the box has.
    explicit BoxAnswerer(QList<int> answers) : m_answers(std::move(answers))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = top->findChild<Vesk::UI::Core::MessageBox*>())
                    if (box->isVisible() && !m_answered.contains(box)) {
                        // Noted before the click, so a later tick does not answer the same box
                        // twice. The list holds QPointers, which turn null when a box is deleted,
                        // so a new box at the same address still counts as new.
                        m_answered << box;
                        shown << box->text();
                        // A box without an OK button adds an empty text, which keeps labels and
                        // shown in step by index.
                        labels << (box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->text()
                                                                : QString());
                        // Once the answers are used up, further boxes get Cancel, so an unexpected
                        // one does not hang the test but shows up in the count.
                        const int answer = m_answers.isEmpty() ? QMessageBox::Cancel : m_answers.takeFirst();
                        box->button(QMessageBox::StandardButton(answer))->click();
                    }
        });
        m_timer.start(20);
    }
    QStringList shown;
    QStringList labels; // the OK button's text of each box

private:
    QList<int> m_answers;
    QList<QPointer<QObject>> m_answered;
    QTimer m_timer;
};

// Receives what would go to the system's web browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by its name, given as "open" to setUrlHandler(), so it has to stay a slot that takes
    // one QUrl.
    void open(const QUrl& url) { urls << url; }
};

class UserInfoWidgetTest : public QObject
{
    Q_OBJECT
    WebDouble m_double;

    // Finds buttons by their standard role and not by their text, which is itself under test.
    static QPushButton* button(UserInfoWidget& w, QDialogButtonBox::StandardButton which)
    {
        return w.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(which);
    }

    // A failing QVERIFY here marks the test as failed but returns only from this helper; the
    // calling test runs on.
    void signIn(const QString& visitorId = QStringLiteral("v77"))
    {
        QVERIFY(Settings::storeAccountValues({{QStringLiteral("personId"), QStringLiteral("p1001")},
                                              {QStringLiteral("visitorId"), visitorId},
                                              {QStringLiteral("accessToken"), QStringLiteral("token-5f1c")},
                                              {QStringLiteral("givenName"), QStringLiteral("Sara")},
                                              {QStringLiteral("familyName"), QStringLiteral("Karimi")},
                                              {QStringLiteral("preferredUsername"), QStringLiteral("sara")},
                                              {QStringLiteral("email"), QStringLiteral("reader@example.org")},
                                              {QStringLiteral("mobile"), QStringLiteral("+98 912")}},
                                             true));
    }

    int leaveRequests() const { return m_double.requestsTo(QStringLiteral("/desktop/device/leave")).size(); }

private slots:
    void initTestCase() { m_double.useAsServiceBase(); }

    // QtTest calls this before each test function and each data row, so request counts start at
    // zero for every row, and an account kept by one row, as after "no", is not there in the next.
    void init()
    {
        m_double.reset();
        m_double.clearRequests();
        Settings::clearUserInfo();
    }

    void showsTheStoredAccount()
    {
        // The account is stored before the widget is built, because the labels are read right
        // after construction with no event loop in between.
        signIn();
        UserInfoWidget w;
        const QStringList labels{"name", "family", "username", "email", "mobileNumber"};
        QStringList texts;
        for (const QString& label : labels)
            texts << w.findChild<QLabel*>(label)->text();
        QCOMPARE(texts, (QStringList{"Sara", "Karimi", "sara", "reader@example.org", "+98 912"}));
        QCOMPARE(button(w, QDialogButtonBox::Open)->text(), QStringLiteral("Edit Profile"));
        QCOMPARE(button(w, QDialogButtonBox::Reset)->text(), QStringLiteral("Log out"));
    }

    void pictureFitsTheBox_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("shown");
        // The picture is scaled to a box of 250 by 250 with its proportions kept: 800 x 400
        // shrinks by 250/800 to 250 x 125, and 30 x 60 grows by 250/60 to 125 x 250.
        QTest::newRow("wide and large") << QSize(800, 400) << QSize(250, 125);
        QTest::newRow("tall and small") << QSize(30, 60) << QSize(125, 250);
    }

    void pictureFitsTheBox()
    {
        QFETCH(QSize, stored);
        QFETCH(QSize, shown);
        signIn();
        QImage picture(stored, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // The file goes into the user's config folder, while the account keeps only its name,
        // "me.png".
        QVERIFY(picture.save(Settings::getUserConfigPath() + QStringLiteral("/me.png")));
        QVERIFY(Settings::storeAccountValues({{QStringLiteral("pictureFile"), QStringLiteral("me.png")}}, false));
        UserInfoWidget w;
        QCOMPARE(w.findChild<QLabel*>(QStringLiteral("image"))->pixmap(Qt::ReturnByValue).size(), shown);
    }

    void editProfileOpensTheBrowserAndCloses()
    {
        signIn();
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
        UserInfoWidget w;
        QSignalSpy done(&w, &UserInfoWidget::done);
        button(w, QDialogButtonBox::Open)->click();
        // Unset before the checks, since a failing QCOMPARE returns at once and would leave the
        // handler registered for later tests.
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), int(QDialog::Accepted));
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls.at(0).path(), QStringLiteral("/desktop/profile"));
    }

    // The panel closes as accepted only after the account is gone.
    void logOutButton_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("loggedOut");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }

    void logOutButton()
    {
        QFETCH(int, answer);
        QFETCH(bool, loggedOut);
        signIn();
        UserInfoWidget w;
        QSignalSpy done(&w, &UserInfoWidget::done);
        QSignalSpy announced(ApplicationController::instance(), &ApplicationController::loggedOut);
        BoxAnswerer boxes({answer});
        button(w, QDialogButtonBox::Reset)->click();
        // Exactly one box in both rows: when the service confirms, no second question follows.
        QCOMPARE(boxes.shown, QStringList{"If you log out, all your data from this device will be deleted.\n"
                                          "Are you sure?"});
        QCOMPARE(done.size(), loggedOut ? 1 : 0);
        QCOMPARE(announced.size(), loggedOut ? 1 : 0);
        QCOMPARE(leaveRequests(), loggedOut ? 1 : 0);
        QCOMPARE(Settings::iVeskPersonId().isEmpty(), loggedOut);
        // The account file goes with the values: after "no" it is still there, after "yes" it is
        // gone.
        QCOMPARE(QFileInfo::exists(Settings::accountFilePath()), !loggedOut);
        if (loggedOut) {
            // The request carries the token and visitor id that signIn() stored, so it has to be
            // put together before the account is cleared.
            const auto sent = m_double.requestsTo(QStringLiteral("/desktop/device/leave")).at(0);
            QCOMPARE(sent.headers.value("authorization"), QByteArray("Bearer token-5f1c"));
            QCOMPARE(QUrlQuery(sent.query).queryItemValue(QStringLiteral("visitorId")), QStringLiteral("v77"));
        }
    }

    void logOutWithNobodySignedIn()
    {
        BoxAnswerer boxes({});
        QSignalSpy announced(ApplicationController::instance(), &ApplicationController::loggedOut);
        // Both flags are true, yet no box appears: with no account there is nothing to ask or
        // announce, and the result is still true.
        QVERIFY(Vesk::UI::logOut(nullptr, true, true));
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(announced.size(), 0);
    }

    // A service that does not confirm: local log-out without the offer;
    // with it, Retry asks again as often as chosen, and the last answer
    // decides.
    void serviceNotTold_data()
    {
        QTest::addColumn<bool>("offer");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("requests");
        using B = int;
        QTest::newRow("no offer") << false << QList<B>{} << true << 1;
        // Each Retry costs one more request: the first fails, two retries fail as well, and Ok
        // ends it at three requests and three boxes.
        QTest::newRow("retry twice, then log out anyway")
            << true << QList<B>{QMessageBox::Retry, QMessageBox::Retry, QMessageBox::Ok} << true << 3;
        QTest::newRow("cancel") << true << QList<B>{QMessageBox::Cancel} << false << 1;
    }

    void serviceNotTold()
    {
        QFETCH(bool, offer);
        QFETCH(QList<int>, answers);
        QFETCH(bool, result);
        QFETCH(int, requests);
        signIn();
        // The 500 is what makes the service fail to confirm; it stays in force for the retries
        // too.
        m_double.setStatus(QStringLiteral("/desktop/device/leave"), 500);
        QSignalSpy announced(ApplicationController::instance(), &ApplicationController::loggedOut);
        BoxAnswerer boxes(answers);
        QCOMPARE(Vesk::UI::logOut(nullptr, false, offer), result);
        QCOMPARE(leaveRequests(), requests);
        // One box for each answer, so no separate "Are you sure?" comes up on this path.
        QCOMPARE(boxes.shown.size(), answers.size());
        if (!answers.isEmpty()) {
            QVERIFY(boxes.shown.at(0).startsWith(QStringLiteral("Cannot connect to the server.")));
            // The OK button is relabelled to say what it does, so it is checked by its text as
            // well as by its role.
            QCOMPARE(boxes.labels.at(0), QStringLiteral("Log out without informing the server"));
        }
        // Cancel leaves the account in place and announces nothing; otherwise the log-out
        // completes although the service never agreed.
        QCOMPARE(announced.size(), result ? 1 : 0);
        QCOMPARE(Settings::iVeskPersonId().isEmpty(), result);
    }

    // The service is told only for a device it knows; without a visitor id
    // the account is forgotten here alone.
    void noVisitorLogsOutLocally()
    {
        // The empty visitor id is the only difference from a normal sign-in. No BoxAnswerer is set
        // up, as without a request there is no failure to ask about.
        signIn(QString());
        QVERIFY(Vesk::UI::logOut(nullptr, false, true));
        QCOMPARE(leaveRequests(), 0);
        QVERIFY(Settings::iVeskPersonId().isEmpty());
    }
};

// UrlCatcher and the test class have Q_OBJECT in this .cpp file and need moc's output included
// below them; BoxAnswerer does without, as it only connects a lambda.
VESK_TEST_MAIN(UserInfoWidgetTest)
#include "tst_userinfowidget.moc"
