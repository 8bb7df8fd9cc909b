/*
 * Drives LoginWidget through a sign-in without a browser or the real service. A fake web view
 * records the addresses it is told to load and is told by hand which address has arrived, while
 * WebDouble answers the requests that follow. The cases read the state from the sign-in address,
 * send back a reply with that state or a foreign one, and watch the visible page, the accepted
 * signal and the token requests. The last case runs the whole dialog modally, including the
 * message boxes after it.
 */
#include "core/service/UserInfo.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/WebEngine/FakeWebView.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/Login/LoginWidget.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using Vesk::Settings;
using Vesk::Testing::WebDouble;
using Vesk::UI::LoginWidget;

namespace {
// The cases know three pages by number: 0 shows the sign-in site, 1 the progress text and 2 the
// error message. Reordering the pages of the stacked widget breaks them.
int pageOf(const QWidget* w)
{
    return w->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex();
}

QString textOf(const QWidget* w, const char* label)
{
    return w->findChild<QLabel*>(QLatin1String(label))->text();
}

// The cast is unchecked. It holds because initTestCase installs the factory for fake views before
// the first LoginWidget is made.
FakeWebView* viewOf(LoginWidget* w)
{
    return static_cast<FakeWebView*>(w->webEngineView());
}

QString stateOf(const QUrl& url)
{
    return QUrlQuery(url).queryItemValue(QStringLiteral("state"));
}
} // namespace

// The service double is shared by the cases, so what one of them sets on it could reach the next.
// init() therefore puts it back before each case.
class LoginWidgetTest : public QObject
{
    Q_OBJECT
    WebDouble m_double;

    QUrl at(const QString& path) const { return QUrl(m_double.baseUrl() + path); }

    // Where the service sends the browser after the user signed in.
    QUrl callback(const QString& state, const QString& code) const
    {
        QUrl url = at(QStringLiteral("/desktop/callback"));
        url.setQuery(QStringLiteral("code=%1&state=%2").arg(code, state));
        return url;
    }

    // Brings the page up: the check and the page's own load.
    void showPage(LoginWidget* w)
    {
        viewOf(w)->arrive(viewOf(w)->urls.last());
        QTRY_COMPARE(pageOf(w), 0);
    }

private slots:
    // Both steps must come before a LoginWidget exists: the widget gets its view from the factory
    // and asks for its first address when it is constructed.
    void initTestCase()
    {
        FakeWebViewFactory::install();
        m_double.useAsServiceBase();
    }

    // Qt Test calls this before each data row too, so the stored user, the recorded requests and a
    // status such as the 500 of the refused row do not carry over.
    void init()
    {
        Settings::clearUserInfo();
        m_double.clearRequests();
        m_double.reset();
    }

    void theSignInPage()
    {
        LoginWidget w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Log in"));
        const QUrl page = viewOf(&w)->urls.last();
        QCOMPARE(page.path(), QStringLiteral("/desktop/login"));
        QCOMPARE(stateOf(page).size(), 32);
        showPage(&w);

        // Pages of the sign-in site come and go; nothing else happens.
        QSignalSpy accepted(&w, &LoginWidget::accepted);
        viewOf(&w)->arrive(at(QStringLiteral("/desktop/login?step=2")));
        // Path and state are those of a real reply and just the site is another one. It has to be
        // treated as an ordinary page, so matching the path alone would not do.
        viewOf(&w)->arrive(
            QUrl(QStringLiteral("https://help.example.org/desktop/callback?code=1&state=") + stateOf(page)));
        QCOMPARE(pageOf(&w), 0);
        // A request started by mistake would go out later, from the event loop. Without this wait
        // the two checks below would pass even then.
        QTest::qWait(50);
        QCOMPARE(accepted.count(), 0);
        QVERIFY(m_double.requestsTo(QStringLiteral("/desktop/token")).isEmpty());
    }

    // The service's reply with the page's state signs the user in; the
    // dialog closes once the last request of the sign-in has ended.
    void theReplySignsIn()
    {
        LoginWidget w;
        const QString state = stateOf(viewOf(&w)->urls.last());
        showPage(&w);
        QString givenNameAtTheEnd;
        // The name is read at the very moment the signal comes, which shows that the user's data
        // is already stored by then. Reading it after the wait would hide an early signal.
        connect(&w, &LoginWidget::accepted, [&] { givenNameAtTheEnd = Settings::userInfo().givenName(); });
        QSignalSpy accepted(&w, &LoginWidget::accepted);
        viewOf(&w)->arrive(callback(state, m_double.issueCode(state)));
        // No waiting here: the progress page has to be up as soon as the reply arrives, before the
        // service has answered.
        QCOMPARE(pageOf(&w), 1);
        QCOMPARE(textOf(&w, "labelProgress"), QStringLiteral("Logging in...\nPlease wait."));
        QCOMPARE(w.windowTitle(), QStringLiteral("Log in"));
        // Loads meanwhile change nothing.
        emit viewOf(&w)->loadFinished(false);
        QCOMPARE(pageOf(&w), 1);

        QTRY_COMPARE(accepted.count(), 1);
        QCOMPARE(givenNameAtTheEnd, m_double.account().givenName);
        QCOMPARE(Settings::iVeskPersonId(), m_double.account().personId);
        // The code is exchanged once, even though another load ended while the request was under
        // way.
        QCOMPARE(m_double.requestsTo(QStringLiteral("/desktop/token")).size(), 1);
    }

    // The reply address with another state signs nobody in.
    void aForeignReplyFails()
    {
        LoginWidget w;
        showPage(&w);
        QSignalSpy accepted(&w, &LoginWidget::accepted);
        // This state has the right length of 32 characters but is not the one the page was opened
        // with. The widget can tell by itself, so the error shows at once and no token request is
        // sent.
        viewOf(&w)->arrive(
            callback(QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("c0de")));
        QCOMPARE(pageOf(&w), 2);
        QCOMPARE(textOf(&w, "labelErrorMessage"), QStringLiteral("Login Failed."));
        QCOMPARE(w.windowTitle(), QStringLiteral("Error"));
        QTest::qWait(50);
        QCOMPARE(accepted.count(), 0);
        QVERIFY(m_double.requestsTo(QStringLiteral("/desktop/token")).isEmpty());

        // Retry goes back to the sign-in page; its first page clears the error.
        const QUrl page = viewOf(&w)->urls.last();
        w.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Retry)->click();
        // The whole address is equal, query included, so a retry keeps the state of the first
        // attempt.
        QCOMPARE(viewOf(&w)->urls.last(), page);
        showPage(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("Log in"));
    }

    // Log out first: the log-out page, then once the sign-in page.
    void logOutFirst()
    {
        LoginWidget w(true, nullptr);
        QCOMPARE(viewOf(&w)->urls.last(), at(QStringLiteral("/desktop/logout")));
        viewOf(&w)->arrive(at(QStringLiteral("/desktop/logout")));
        QCOMPARE(viewOf(&w)->urls.last().path(), QStringLiteral("/desktop/login"));
        // The number of loads is taken after the log-out page has led to the sign-in page. If
        // later arrivals set off the sign-in page again, the count would grow and the user could
        // not get past it.
        const int loads = viewOf(&w)->urls.size();
        showPage(&w);
        viewOf(&w)->arrive(at(QStringLiteral("/desktop/login?again")));
        QCOMPARE(viewOf(&w)->urls.size(), loads);
    }

    // The dialog's result, and what the user is told afterwards.
    void theDialog_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("signed in") << "sign in" << int(QDialog::Accepted) << QString();
        // The result is Accepted even here, where the token request fails. The result tells that
        // the sign-in ran to its end; whether an account came of it is told by the message
        // afterwards.
        QTest::newRow("no account came")
            << "refused" << int(QDialog::Accepted) << "An error occured during logging in.";
        QTest::newRow("the service's word") << "visitor" << int(QDialog::Accepted) << "Too many devices.";
        QTest::newRow("cancelled") << "cancel" << int(QDialog::Rejected) << QString();
    }
    // The row's word picks the obstacle: an error for the account, a failing token address, or
    // Cancel instead of a reply. The rest of the path is the same for the rows.
    void theDialog()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        QFETCH(QString, message);
        WebDouble::Account account;
        if (how == QLatin1String("visitor"))
            account.visitorError = QStringLiteral("Too many devices.");
        m_double.setAccount(account);
        if (how == QLatin1String("refused"))
            m_double.setStatus(QStringLiteral("/desktop/token"), 500);

        QStringList shown;
        // execLoginDialog blocks, so the user's part is queued first and runs inside the dialog's
        // event loop. A failed check in here leaves just this function, not the test.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto* w = QApplication::activeModalWidget()->findChild<LoginWidget*>();
            QVERIFY(w);
            showPage(w);
            if (how == QLatin1String("cancel")) {
                // The cancelled row puts up an error first and cancels from there. It expects no
                // message box, so text shown inside the dialog is not repeated after it.
                w->showMessage(QStringLiteral("Error"), QStringLiteral("x"));
                w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
                return;
            }
            const QString state = stateOf(viewOf(w)->urls.last());
            viewOf(w)->arrive(callback(state, m_double.issueCode(state)));
        });
        // Message boxes after the dialog are read and closed.
        QTimer boxes;
        // A message box blocks too, in a loop of its own where timers still fire. Looking for one
        // every 20 ms finds it as a child of a top-level window, and the test for visibility keeps
        // a closed box from being read twice.
        connect(&boxes, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = top->findChild<Vesk::UI::Core::MessageBox*>())
                    if (box->isVisible()) {
                        shown << box->text();
                        box->button(QMessageBox::Ok)->click();
                    }
        });
        boxes.start(20);
        QCOMPARE(int(LoginWidget::execLoginDialog(nullptr)), result);
        boxes.stop();
        // The boxes have been closed by the time the dialog call returns, so the list is complete.
        // It must hold exactly the one message expected, or nothing.
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
        m_double.setAccount(WebDouble::Account());
    }
};

VESK_TEST_MAIN(LoginWidgetTest)
#include "tst_loginwidget.moc"
