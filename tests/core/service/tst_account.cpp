/*
 * Signs in against a test server that plays the service, and checks what ends up in the settings,
 * in the account file and in the server's list of requests. A sign-in starts with a login page
 * address and its state; the callback brings back a code with that state, the code is exchanged
 * for an account, and a further request fetches the details. Each reply names its successor
 * through an attribute, which the tests follow to the end of the chain. Settings and server
 * outlive a single test, so both are put back before each one.
 */
#include "core/controller/ApplicationController.h"
#include "core/service/Account.h"
#include "core/service/Network.h"
#include "core/service/UserInfo.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/WebDouble.h"

#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace Vesk::Service;
using Vesk::Settings;
using Vesk::Testing::WebDouble;

namespace {
// At file level because qInstallMessageHandler() takes a plain function, which cannot capture a
// list of the test's own.
QStringList g_log;
void keepMessages(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

QString stateOf(const QUrl& loginPage)
{
    return QUrlQuery(loginPage).queryItemValue(QStringLiteral("state"));
}
} // namespace

class AccountTest : public QObject
{
    Q_OBJECT
    WebDouble m_double;

    // A null string leaves its item out of the query, while an empty one is added with an empty
    // value. The two are different cases for the code that reads the address.
    QUrl callback(const QString& code, const QString& state) const
    {
        QUrl url(m_double.baseUrl() + QStringLiteral("/desktop/callback"));
        QUrlQuery query;
        if (!code.isNull())
            query.addQueryItem(QStringLiteral("code"), code);
        if (!state.isNull())
            query.addQueryItem(QStringLiteral("state"), state);
        url.setQuery(query);
        return url;
    }

    // Waits for a sign-in request chain to end, as the sign-in page watches it.
    void waitForChain(QNetworkReply* reply)
    {
        bool done = false;
        std::function<void(QNetworkReply*)> watch = [&](QNetworkReply* r) {
            // The reply is captured by value because the parameter ends with this call. The flag
            // and the function itself are captured by reference and live in the enclosing method,
            // which keeps waiting while the chain runs.
            connect(r, &QNetworkReply::finished, this, [&, r] {
                // Read when the reply finishes, so the next reply must have been attached by then.
                // No next reply means the chain is over, whether it succeeded or was refused.
                if (auto* next = qobject_cast<QNetworkReply*>(r->attribute(NextReply).value<QObject*>()))
                    watch(next);
                else
                    done = true;
            });
        };
        watch(reply);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    }

private slots:
    void initTestCase() { m_double.useAsServiceBase(); }

    // The stored account, the server's answers and its request list would otherwise carry over:
    // theDetailsAreOptional() needs the token address to work again after
    // aRefusedCodeStoresNothing() made it answer 500.
    void init()
    {
        Settings::clearUserInfo();
        m_double.clearRequests();
        m_double.reset();
        m_double.setAccount(WebDouble::Account());
    }

    void theSignInPageCarriesAFreshState()
    {
        const auto first = iVesk::Request::loginWeb();
        const auto second = iVesk::Request::loginWeb();
        QCOMPARE(first.first.path(), QStringLiteral("/desktop/login"));
        QCOMPARE(stateOf(first.first), first.second);
        // 32 hexadecimal digits carry 128 bits, and a second call must give other ones.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first.second).hasMatch());
        QVERIFY(first.second != second.second);
        // The callback address travels percent-encoded inside another address, so it is decoded
        // fully before the comparison.
        QCOMPARE(QUrl(QUrlQuery(first.first).queryItemValue(QStringLiteral("redirect"), QUrl::FullyDecoded)),
                 iVesk::Request::callbackUrl());
        QCOMPARE(iVesk::Request::logoutWeb(), QUrl(m_double.baseUrl() + QStringLiteral("/desktop/logout")));
    }

    // The callback is known by its scheme, host, port and path alone.
    void theReplyAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("isReply");
        const QString base = m_double.baseUrl();
        const QString port = QString::number(m_double.port());
        QTest::newRow("callback") << base + "/desktop/callback" << true;
        QTest::newRow("with query") << base + "/desktop/callback?code=1&state=2" << true;
        QTest::newRow("other path") << base + "/desktop/callbacks" << false;
        QTest::newRow("trailing slash") << base + "/desktop/callback/" << false;
        QTest::newRow("parent path") << base + "/desktop" << false;
        // The dot segments resolve to /desktop/callback, so the path is compared in its normalized
        // form and not as it was written.
        QTest::newRow("dot segments") << base + "/other/../desktop/callback" << true;
        QTest::newRow("other host") << "http://127.0.0.2:" + port + "/desktop/callback" << false;
        QTest::newRow("other port") << "http://127.0.0.1:1/desktop/callback" << false;
        QTest::newRow("other scheme") << "https://127.0.0.1:" + port + "/desktop/callback" << false;
        // Here the text before the @ is user name and password, and the host is what follows it.
        // This row and the next contain the callback's text yet lead elsewhere, so comparing
        // beginnings or searching the string would get them wrong.
        QTest::newRow("user part") << "http://127.0.0.1:" + port + "@evil.example/desktop/callback" << false;
        QTest::newRow("in the query") << "https://evil.example/?next=" + base + "/desktop/callback" << false;
    }
    void theReplyAddress()
    {
        QFETCH(QString, url);
        QFETCH(bool, isReply);
        QCOMPARE(iVesk::Request::isReplyUrl(QUrl(url)), isReply);
    }

    // Only the callback carrying a code and the state handed out starts a request.
    void addressesThatSignNobodyIn_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("state");
        const QString base = m_double.baseUrl();
        QTest::newRow("other state") << base + "/desktop/callback?code=c1&state=other"
                                     << "mine";
        QTest::newRow("no state") << base + "/desktop/callback?code=c1"
                                  << "mine";
        // Both states are empty and therefore equal. Equality is not enough: without a state
        // handed out, the callback must not count.
        QTest::newRow("no state handed out") << base + "/desktop/callback?code=c1&state="
                                             << "";
        QTest::newRow("no code") << base + "/desktop/callback?state=mine"
                                 << "mine";
        QTest::newRow("other host") << "http://127.0.0.2:" + QString::number(m_double.port()) +
                                           "/desktop/callback?code=c1&state=mine"
                                    << "mine";
        QTest::newRow("ordinary page") << base + "/desktop/login?code=c1&state=mine"
                                       << "mine";
    }
    void addressesThatSignNobodyIn()
    {
        QFETCH(QString, url);
        QFETCH(QString, state);
        QVERIFY(!iVesk::ReplyHandler().loginWeb({QUrl(url), state}));
        // Gives a request that was started by mistake time to reach the server, so that the empty
        // list below means something.
        QTest::qWait(50);
        QVERIFY(m_double.requestsTo(QStringLiteral("/desktop/token")).isEmpty());
        QVERIFY(Settings::iVeskPersonId().isEmpty());
    }

    // The code becomes the account, stored for the user alone; the details
    // follow in a second request, and the tokens are never logged.
    void aSignInStoresTheAccount()
    {
        QSignalSpy loggedIn(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::loggedIn);
        const auto page = iVesk::Request::loginWeb();
        const QString code = m_double.issueCode(page.second);
        g_log.clear();
        // Installed before the exchange and taken out after the account has arrived, so the log
        // covers the requests for both token and details.
        const QtMessageHandler previous = qInstallMessageHandler(&keepMessages);
        QNetworkReply* reply = iVesk::ReplyHandler().loginWeb({callback(code, page.second), page.second});
        QVERIFY(reply);
        waitForChain(reply);
        QTRY_COMPARE(loggedIn.count(), 1);
        qInstallMessageHandler(previous);

        const auto token = m_double.requestsTo(QStringLiteral("/desktop/token"));
        QCOMPARE(token.size(), 1);
        QCOMPARE(token.first().method, QByteArray("POST"));
        // The details are requested with the token from the first exchange, carried in the
        // authorization header.
        QCOMPARE(
            m_double.requestsTo(QStringLiteral("/desktop/userinfo")).first().headers.value("authorization"),
            QByteArray("Bearer token-5f1c"));

        const WebDouble::Account account = m_double.account();
        QCOMPARE(Settings::iVeskPersonId(), account.personId);
        QCOMPARE(Settings::visitorId(), account.visitorId);
        QCOMPARE(Settings::iVeskEmail(), account.email);
        QCOMPARE(Settings::userInfo().name(), account.name);
        QCOMPARE(Settings::userInfo().givenName(), account.givenName);
        QCOMPARE(Settings::userInfo().mobile(), account.mobile);
        QSettings stored(Settings::accountFilePath(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("accessToken")).toString(), account.accessToken);
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(Settings::accountFilePath()).constData(), &status), 0);
        // The mask drops the file type bits and leaves the permissions. 0600 lets the owner read
        // and write and gives group and others nothing.
        QCOMPARE(int(status.st_mode & 0777), 0600);
        for (const QString& line : qAsConst(g_log)) {
            QVERIFY2(!line.contains(account.accessToken), qPrintable(line));
            QVERIFY2(!line.contains(code), qPrintable(line));
        }

        // A code is good once.
        QNetworkReply* again = iVesk::ReplyHandler().loginWeb({callback(code, page.second), page.second});
        // The address and state still match, so a request does start; it is the server that turns
        // the used code down.
        QVERIFY(again);
        // Removes the account of the first sign-in. Otherwise the check for an empty id could not
        // tell an old account from a newly stored one.
        Settings::clearUserInfo();
        waitForChain(again);
        QTest::qWait(50);
        QVERIFY(Settings::iVeskPersonId().isEmpty());
        QCOMPARE(loggedIn.count(), 1);
    }

    // A refused exchange stores nothing and ends the chain at once.
    void aRefusedCodeStoresNothing()
    {
        QSignalSpy loggedIn(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::loggedIn);
        const auto page = iVesk::Request::loginWeb();
        m_double.setStatus(QStringLiteral("/desktop/token"), 500);
        QNetworkReply* reply = iVesk::ReplyHandler().loginWeb(
            {callback(m_double.issueCode(page.second), page.second), page.second});
        QVERIFY(reply);
        // Starts out non-null, so the check below passes only if the finished handler ran and
        // found no further reply. The handler is connected before waitForChain() connects its own,
        // and so has run when the wait ends.
        QObject* next = reply;
        connect(reply, &QNetworkReply::finished, this,
                [&] { next = reply->attribute(NextReply).value<QObject*>(); });
        waitForChain(reply);
        QVERIFY(!next);
        QTest::qWait(50);
        QVERIFY(Settings::iVeskPersonId().isEmpty());
        QVERIFY(Settings::iVeskSettingsPath().isEmpty());
        QCOMPARE(loggedIn.count(), 0);
    }

    // Without the details the account is still signed in; the service's
    // word about this device is kept for the sign-in dialog.
    void theDetailsAreOptional()
    {
        QSignalSpy loggedIn(Vesk::ApplicationController::instance(), &Vesk::ApplicationController::loggedIn);
        WebDouble::Account account;
        account.visitorError = QStringLiteral("This device is not registered.");
        m_double.setAccount(account);
        m_double.setStatus(QStringLiteral("/desktop/userinfo"), 500);
        const auto page = iVesk::Request::loginWeb();
        QNetworkReply* reply = iVesk::ReplyHandler().loginWeb(
            {callback(m_double.issueCode(page.second), page.second), page.second});
        waitForChain(reply);
        QTRY_COMPARE(loggedIn.count(), 1);
        QCOMPARE(Settings::iVeskPersonId(), account.personId);
        QVERIFY(Settings::userInfo().givenName().isEmpty());
        QCOMPARE(Settings::visitorErrorMessage(false), account.visitorError);
        QCOMPARE(Settings::visitorErrorMessage(true), account.visitorError);
        // Reading with false leaves the message in place, while reading with true takes it away:
        // the first two calls return it and this third one finds nothing.
        QVERIFY(Settings::visitorErrorMessage(false).isEmpty());
    }
};

VESK_TEST_MAIN(AccountTest)
#include "tst_account.moc"
