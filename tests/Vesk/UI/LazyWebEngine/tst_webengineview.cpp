// The system's web view and the module's exports: one channel object per
// page, the "oob" scheme answered empty, objects reachable only from the
// program's own pages, views that survive the application's quitting.
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidgetFactory.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/Module.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/WebEngineView.h"

#include "core/serialization/Serialization.h"
#include "platform/os/ProcessEnd.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

using Vesk::UI::LazyWebEngine::WebEngineView;

namespace {

// Pages of two sites on this machine: 127.0.0.1 and localhost. Each page
// links to the address in its query ("?to=...").
class Sites : public QTcpServer
{
public:
    Sites()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    const QByteArray request = socket->readAll();
                    const QByteArray target = request.split(' ').value(1);
                    const QString to = QUrl::fromPercentEncoding(target.mid(target.indexOf("to=") + 3));
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n"
                                  "<html><body><a id='next' href='" +
                                  to.toHtmlEscaped().toUtf8() + "'>next</a></body></html>");
                    socket->disconnectFromHost();
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QUrl page(const QString& host, const QString& name, const QUrl& to = QUrl()) const
    {
        QUrl url(QString("http://%1:%2/%3").arg(host).arg(serverPort()).arg(name));
        if (!to.isEmpty())
            url.setQuery("to=" + QString::fromLatin1(QUrl::toPercentEncoding(to.toString())));
        return url;
    }
};

QVariant run(WebEngineView& view, const QString& script)
{
    // Shared with the callback: an answer later than the wait must not
    // write into this returned frame.
    struct Answer
    {
        bool done = false;
        QVariant value;
    };
    const auto answer = std::make_shared<Answer>();
    view.runJavaScript(script, [answer](const QVariant& value) {
        answer->value = value;
        answer->done = true;
    });
    if (!QTest::qWaitFor([&] { return answer->done; }, 30000))
        qWarning() << "No answer from the page to" << script;
    return answer->value;
}

bool load(WebEngineView& view, const std::function<void()>& start)
{
    QSignalSpy finished(&view, &WebEngineView::loadFinished);
    start();
    return QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000) && finished.last().at(0).toBool();
}

// Whether the page's scripts can reach the channel.
bool bridged(WebEngineView& view)
{
    return run(view, "typeof qt !== 'undefined' && !!qt.webChannelTransport").toBool();
}

} // namespace

class TestWebEngineView : public QObject
{
    Q_OBJECT
private slots:
    void exportsAnswerOneFactoryEach()
    {
        QVERIFY(ILazyTextViewFactoryInstance());
        QCOMPARE(ILazyTextViewFactoryInstance().get(), ILazyTextViewFactoryInstance().get());
        QVERIFY(IWebEngineViewFactoryInstance());
        QCOMPARE(IWebEngineViewFactoryInstance().get(), IWebEngineViewFactoryInstance().get());
        loadDependencies();
        loadDependencies();
        QWidget parent;
        auto* view = ILazyTextViewFactoryInstance()->create(&parent);
        QCOMPARE(view->parent(), &parent);
        QCOMPARE(view->metaObject()->className(), "Vesk::UI::LazyWebEngine::LazyWebEngineWidget");
        auto* web = IWebEngineViewFactoryInstance()->create(&parent);
        QCOMPARE(web->parent(), &parent);
        QCOMPARE(web->metaObject()->className(), "Vesk::UI::LazyWebEngine::WebEngineView");
        // The web view's state is registered when the module loads, and is
        // nothing.
        QByteArray state;
        QDataStream out(&state, QIODevice::WriteOnly);
        QVERIFY(Vesk::Serialization::serialize(out, *web));
        QVERIFY(state.isEmpty());
    }

    // Each registration makes a new channel: the page reaches only the
    // object registered last; deregistering another object keeps it.
    void oneChannelObjectPerPage()
    {
        WebEngineView view;
        view.resize(300, 200);
        view.show();
        QObject first, second, other;
        first.setObjectName("first");
        second.setObjectName("second");
        view.registerObject("first", &first);
        view.registerObject("second", &second);
        view.deregisterObject("second", &other);
        view.deregisterObject("unknown", &second);
        const QString page =
            "<html><head><script src='qrc:///qtwebchannel/qwebchannel.js'></script></head><body>"
            "<script>new QWebChannel(qt.webChannelTransport,function(c){"
            "window.names=Object.keys(c.objects).sort().join(',');});</script></body></html>";
        QVERIFY(load(view, [&] { view.setHtml(page, QUrl("qrc:/")); }));
        QVERIFY(
            QTest::qWaitFor([&] { return run(view, "typeof window.names").toString() == "string"; }, 30000));
        QCOMPARE(run(view, "window.names").toString(), QString("second"));

        // A script without a callback runs all the same.
        view.runJavaScript("document.title='ran'", {});
        QVERIFY(QTest::qWaitFor([&] { return run(view, "document.title").toString() == "ran"; }, 30000));
    }

    // A view given no address and not shown (the store page, as the program
    // starts) has no engine process of its own until it is given one; the
    // objects registered meanwhile reach the page it then loads.
    void noProcessUntilAnAddress()
    {
        WebEngineView view;
        QObject bridge;
        view.registerObject("myQt", &bridge);
        view.setUrl(QUrl());
        auto* inner = view.findChild<QWebEngineView*>();
        QVERIFY(inner);
        QSignalSpy started(inner->page(), &QWebEnginePage::loadStarted);
        // A load that does not start sends no signal: a while for one to come.
        QTest::qWait(1000);
        QCOMPARE(started.count(), 0);
        QCOMPARE(inner->page()->renderProcessPid(), qint64(0));
        QVERIFY(load(view, [&] { view.setHtml("<html><body>mine</body></html>", QUrl("qrc:/")); }));
        QVERIFY(inner->page()->renderProcessPid() > 0);
        QVERIFY(bridged(view));
    }

    // Every "oob" address answers an empty text; two views share one handler.
    void oobAnswersEmpty()
    {
        WebEngineView a, b;
        const QWebEngineUrlSchemeHandler* handler =
            QWebEngineProfile::defaultProfile()->urlSchemeHandler("oob");
        QVERIFY(handler);
        QVERIFY(load(a, [&] { a.setUrl(QUrl("oob:anything/at/all")); }));
        QCOMPARE(run(a, "document.body ? document.body.textContent : ''").toString(), QString());
        QVERIFY(load(b, [&] { b.setUrl(QUrl("oob:other")); }));
        QCOMPARE(QWebEngineProfile::defaultProfile()->urlSchemeHandler("oob"), handler);
        QCOMPARE(a.url(), QString("oob:anything/at/all"));
        // The engine's own menu never shows.
        auto* inner = a.findChild<QWebEngineView*>();
        QVERIFY(inner);
        QCOMPARE(inner->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    // A site's cookies and storage are written only as the engine shuts
    // down: once a site's page has come or a cookie has changed, the process
    // must end the orderly way. The program's own pages and a site that
    // could not be reached leave nothing. Each case in a process of its own.
    void sitesNeedTheOrderlyEnd_data()
    {
        QTest::addColumn<bool>("orderly");
        QTest::newRow("own pages, a site out of reach") << false;
        QTest::newRow("a site's page") << true;
        QTest::newRow("a cookie") << true;
    }
    void sitesNeedTheOrderlyEnd()
    {
        QFETCH(bool, orderly);
        if (!qEnvironmentVariableIsSet("VESK_TEST_CHILD")) {
            QString output;
            QCOMPARE(
                Vesk::Testing::runSelf({QStringLiteral("sitesNeedTheOrderlyEnd:") + QTest::currentDataTag()},
                                       &output, 300000),
                0);
            return;
        }
        WebEngineView view;
        QVERIFY(load(view, [&] { view.setHtml("<html><body>mine</body></html>", QUrl("qrc:/")); }));
        QVERIFY(load(view, [&] { view.setUrl(QUrl("oob:x")); }));
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl unreachable(QString("http://127.0.0.1:%1/").arg(closed.serverPort()));
        closed.close();
        QVERIFY(!load(view, [&] { view.setUrl(unreachable); }));
        QVERIFY(!Vesk::Os::ProcessEnd::orderlyEndRequired());
        Sites sites;
        if (QByteArray(QTest::currentDataTag()) == "a site's page") {
            QVERIFY(load(view, [&] { view.setUrl(sites.page("127.0.0.1", "page.html")); }));
        } else if (QByteArray(QTest::currentDataTag()) == "a cookie") {
            QNetworkCookie cookie("kept", "1");
            cookie.setDomain("127.0.0.1");
            cookie.setExpirationDate(QDateTime::currentDateTime().addDays(1));
            QWebEngineProfile::defaultProfile()->cookieStore()->setCookie(cookie, QUrl("http://127.0.0.1/"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(Vesk::Os::ProcessEnd::orderlyEndRequired(), orderly, 30000);
    }

    // Registered objects are reached from the site the program opened and
    // from nowhere a link leads to.
    void objectsOnlyForTheProgramsOwnPages()
    {
        Sites sites;
        QVERIFY(sites.isListening());
        WebEngineView view;
        view.resize(300, 200);
        view.show();
        QObject bridge;
        view.registerObject("myQt", &bridge);
        const QUrl back = sites.page("127.0.0.1", "back.html");
        const QUrl away = sites.page("localhost", "away.html", back);
        const QUrl own = sites.page("127.0.0.1", "own.html", away);
        QVERIFY(load(view, [&] { view.setUrl(own); }));
        QVERIFY(bridged(view));
        QVERIFY(load(view, [&] { run(view, "document.getElementById('next').click()"); }));
        QCOMPARE(QUrl(view.url()), away);
        QVERIFY(!bridged(view));
        QVERIFY(load(view, [&] { run(view, "document.getElementById('next').click()"); }));
        QCOMPARE(QUrl(view.url()), back);
        QVERIFY(bridged(view));
        // The program's own HTML is its own page.
        QVERIFY(load(view, [&] { view.setHtml("<html><body>mine</body></html>", QUrl()); }));
        QVERIFY(bridged(view));
    }

    // After the application's quit signal the views hold no engine view and
    // every call is harmless.
    void quittingLeavesHarmlessViews()
    {
        WebEngineView view;
        Vesk::UI::LazyWebEngine::LazyWebEngineWidget text;
        QMetaObject::invokeMethod(qApp, "aboutToQuit");
        QVERIFY(!view.findChild<QWebEngineView*>());
        view.setUrl(QUrl("oob:x"));
        view.setHtml("<p>x</p>", QUrl());
        view.setPluginsEnabled(true);
        view.backward();
        view.forward();
        view.registerObject("x", &view);
        view.deregisterObject("x", &view);
        bool called = false;
        view.runJavaScript("1", [&](const QVariant&) { called = true; });
        QCOMPARE(view.url(), QString());
        QVERIFY(!called);
    }
};

VESK_TEST_MAIN(TestWebEngineView)
#include "tst_webengineview.moc"
