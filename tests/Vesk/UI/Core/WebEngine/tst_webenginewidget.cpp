/*
 * Steers the two inputs of WebEngineWidget separately and checks which page of its stack results.
 * The connection check is a ping answered by WebDouble with a chosen status and delay, while the
 * page load is reported by hand through FakeWebView::arrive(). The web page needs both to succeed;
 * a failure or a timeout leads to the error page. The fake factory has to be installed before the
 * first widget is built, and init() resets the double so that one test's status, delay or requests
 * do not carry into the next.
 */
#include "core/serialization/Serialization.h"
#include "FakeWebView.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/WebEngine/WebEngineWidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

using Vesk::Testing::WebDouble;
using Vesk::UI::WebEngineWidget;

namespace {
// The values are page indexes in the widget's stack, so they have to follow the order of the pages
// there.
enum Page
{
    WebPage = 0,
    BusyPage = 1,
    ErrorPage = 2
};

// The stack is found by object name, so that name is part of what these tests rely on.
int pageOf(const QWidget* w)
{
    return w->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex();
}

QString textOf(const QWidget* w, const char* label)
{
    return w->findChild<QLabel*>(QLatin1String(label))->text();
}

// The static_cast holds because initTestCase() installs the fake factory before any widget exists.
// After deleteWebEngine() the result is null.
FakeWebView* viewOf(WebEngineWidget* w)
{
    return static_cast<FakeWebView*>(w->webEngineView());
}

const QString kNoConnection =
    QStringLiteral("There is no connection to the Internet.\nPlease check the connection and try again.");
} // namespace

class WebEngineWidgetTest : public QObject
{
    Q_OBJECT
    WebDouble m_double;

    // The fake view only records this address, so the page itself is not fetched.
    QUrl page() const { return QUrl(m_double.baseUrl() + QStringLiteral("/desktop/logout")); }

private slots:
    void initTestCase()
    {
        FakeWebViewFactory::install();
        m_double.useAsServiceBase();
    }

    // Runs before each data row as well as each function, so every row starts with an empty
    // request list.
    void init()
    {
        m_double.reset();
        m_double.clearRequests();
    }

    void construction()
    {
        WebEngineWidget plain;
        QCOMPARE(pageOf(&plain), int(BusyPage));
        QVERIFY(textOf(&plain, "labelProgress").isEmpty());
        QCOMPARE(plain.windowTitle(), QStringLiteral("WebEngine"));
        // Without a URL the view is still given one, an empty QUrl, and the widget waits on the
        // busy page.
        QCOMPARE(viewOf(&plain)->urls, QVector<QUrl>({QUrl()}));
        QVERIFY(plain.cancelButtonVisibility());
        // A URL given at construction goes straight to the view, unchecked.
        WebEngineWidget direct(page());
        QCOMPARE(viewOf(&direct)->urls, QVector<QUrl>({page()}));
        // A check that is not made sends no signal: a moment for one to arrive.
        QTest::qWait(50);
        QVERIFY(m_double.requestsTo(QStringLiteral("/api/ping")).isEmpty());
        QCOMPARE(direct.url(), QString());
    }

    // The page shows once both the check and the load have succeeded, in
    // either order.
    void thePageShowsAfterCheckAndLoad_data()
    {
        QTest::addColumn<bool>("checkFirst");
        QTest::newRow("check first") << true;
        QTest::newRow("load first") << false;
    }
    void thePageShowsAfterCheckAndLoad()
    {
        QFETCH(bool, checkFirst);
        WebEngineWidget w;
        w.setWindowTitle(QStringLiteral("Account"));
        // The delay of 300 ms keeps the ping unanswered while arrive() reports the load, which
        // produces the "load first" order.
        if (!checkFirst)
            m_double.setLatency(300);
        w.setUrl(page());
        // The view gets the URL at once, without waiting for the check; the busy page stays in
        // front meanwhile.
        QCOMPARE(viewOf(&w)->urls.last(), page());
        QCOMPARE(pageOf(&w), int(BusyPage));
        QCOMPARE(textOf(&w, "labelProgress"),
                 QStringLiteral("Checking the Internet connection...\nPlease wait."));
        QCOMPARE(w.windowTitle(), QStringLiteral("Account"));
        if (checkFirst) {
            QTRY_COMPARE(m_double.requestsTo(QStringLiteral("/api/ping")).size(), 1);
            // The page must stay busy until the load arrives; nothing marks "not yet".
            QTest::qWait(100);
            QCOMPARE(pageOf(&w), int(BusyPage));
        }
        QSignalSpy loaded(&w, &Vesk::UI::Core::IWebEngineView::loadFinished);
        viewOf(&w)->arrive(page());
        // The inner view's signal is passed on directly, so it is counted as soon as arrive()
        // returns.
        QCOMPARE(loaded.count(), 1);
        // Polled, because in the "load first" row the ping's answer is still on its way.
        QTRY_COMPARE(pageOf(&w), int(WebPage));
        QCOMPARE(w.windowTitle(), QStringLiteral("Account"));
    }

    // A failed check, a failed load, no reply at all: the error page.
    void failuresShowTheErrorPage_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("check fails") << "check";
        QTest::newRow("load fails") << "load";
        QTest::newRow("no reply") << "send";
    }
    void failuresShowTheErrorPage()
    {
        QFETCH(QString, failure);
        WebEngineWidget w;
        w.setWindowTitle(QStringLiteral("Log in"));
        if (failure == QLatin1String("check"))
            m_double.setStatus(QStringLiteral("/api/ping"), 500);
        if (failure == QLatin1String("send"))
            qputenv("VESK_SERVICE_BASE", "ftp://127.0.0.1");
        w.setUrl(page());
        // Only the setUrl() above should see the ftp address. Putting the double back here lets
        // the Retry further down reach it; in the other rows this changes nothing.
        m_double.useAsServiceBase();
        // Just one thing fails per row: the load is reported as good unless it is the one under
        // test.
        if (failure == QLatin1String("load"))
            viewOf(&w)->arrive(page(), false);
        else
            viewOf(&w)->arrive(page());
        QTRY_COMPARE(pageOf(&w), int(ErrorPage));
        QCOMPARE(textOf(&w, "labelErrorMessage"), kNoConnection);
        // The widget puts its own title over "Log in" while the error shows, and has to remember
        // the owner's title for the way back.
        QCOMPARE(w.windowTitle(), QStringLiteral("Error"));

        // Retry loads the page again; the owner's title comes back with it.
        m_double.setStatus(QStringLiteral("/api/ping"), 0);
        w.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Retry)->click();
        QCOMPARE(pageOf(&w), int(BusyPage));
        QCOMPARE(viewOf(&w)->urls.last(), page());
        viewOf(&w)->arrive(page());
        QTRY_COMPARE(pageOf(&w), int(WebPage));
        QCOMPARE(w.windowTitle(), QStringLiteral("Log in"));
    }

    // A check still unanswered after 5 s shows the error page; its late
    // answer still shows the loaded page.
    void aSlowCheck()
    {
        // The answer comes at 6 s and the widget gives up at about 5 s, so the error page shows
        // for roughly a second before the late answer arrives.
        m_double.setLatency(6000);
        WebEngineWidget w;
        w.setUrl(page());
        viewOf(&w)->arrive(page());
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(pageOf(&w), int(BusyPage));
        // Not before its time: the error page comes about 5 s on.
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(&w), int(ErrorPage), 8000);
        QVERIFY(clock.elapsed() >= 4500); // a coarse timer may fire 5 % early
        QTRY_COMPARE_WITH_TIMEOUT(pageOf(&w), int(WebPage), 8000);
    }

    void theCancelButton()
    {
        WebEngineWidget w;
        auto* box = w.findChild<QDialogButtonBox*>();
        QCOMPARE(box->standardButtons(), QDialogButtonBox::Retry | QDialogButtonBox::Cancel);
        w.setCancelButtonVisibility(false);
        // Both sides of QCOMPARE need the same type, so the single flag is wrapped in
        // StandardButtons.
        QCOMPARE(box->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Retry));
        QVERIFY(!w.property("cancelButtonVisibility").toBool());
        w.setProperty("cancelButtonVisibility", true);
        QCOMPARE(box->standardButtons(), QDialogButtonBox::Retry | QDialogButtonBox::Cancel);
        QSignalSpy rejected(&w, &WebEngineWidget::rejected);
        box->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(rejected.count(), 1);
    }

    // Web-view operations reach the inner view until it is gone.
    void forwardingAndDeletion()
    {
        WebEngineWidget w;
        int answers = 0;
        // The fake view calls back before runJavaScript() returns, so the count can be checked
        // without waiting.
        w.runJavaScript(QStringLiteral("1+1"), [&](const QVariant&) { ++answers; });
        QCOMPARE(answers, 1);
        QCOMPARE(viewOf(&w)->scripts, QStringList{QStringLiteral("1+1")});
        w.backward();
        w.forward();
        QCOMPARE(w.url(), QString());
        // From here on there is no view. A script's callback is not run, so the count stays at 1,
        // and setHtml() has no effect to check; setUrl() still shows the busy page and sends its
        // ping.
        w.deleteWebEngine();
        QVERIFY(!w.webEngineView());
        w.runJavaScript(QStringLiteral("2"), [&](const QVariant&) { ++answers; });
        w.setHtml(QStringLiteral("<p/>"), QUrl());
        QCOMPARE(answers, 1);
        w.setUrl(page());
        QCOMPARE(pageOf(&w), int(BusyPage));
        QTRY_COMPARE(m_double.requestsTo(QStringLiteral("/api/ping")).size(), 1);
    }

    // The modal dialog ends rejected by Cancel or by its frame, accepted
    // only when the widget says so.
    void theModalDialog_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("cancel") << "cancel" << int(QDialog::Rejected);
        QTest::newRow("frame closed") << "close" << int(QDialog::Rejected);
        QTest::newRow("task done") << "accepted" << int(QDialog::Accepted);
    }
    void theModalDialog()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        // The failed ping brings up the error page, where the Cancel button is.
        m_double.setStatus(QStringLiteral("/api/ping"), 500);
        // execWebEngineDialog() blocks in an event loop of its own, so the steps are queued
        // beforehand and run inside that loop. The captured references stay valid because this
        // function is still waiting in the call.
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            auto* frame = qobject_cast<Vesk::UI::Core::Frame*>(QApplication::activeModalWidget());
            QVERIFY(frame);
            QCOMPARE(frame->size(), QSize(800, 600));
            auto* w = frame->findChild<WebEngineWidget*>();
            QTRY_COMPARE(pageOf(w), int(ErrorPage));
            if (how == QLatin1String("cancel"))
                w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
            else if (how == QLatin1String("close"))
                frame->close();
            else
                emit w->accepted();
        });
        QCOMPARE(int(WebEngineWidget::execWebEngineDialog(page(), nullptr)), result);
    }

    void registeredWithTheSerializationRegistry()
    {
        // Registrations are queued until this runs, so it comes before serialize().
        Vesk::Serialization::runQueuedRegistrations();
        WebEngineWidget w;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QVERIFY(Vesk::Serialization::serialize(out, w));
        // Serializing succeeds and writes nothing: the type is known to the registry but adds no
        // bytes.
        QVERIFY(bytes.isEmpty());
    }
};

VESK_TEST_MAIN(WebEngineWidgetTest)
#include "tst_webenginewidget.moc"
