/*
 * Tests the service layer against a test server: which addresses may be reached, how request
 * addresses are built, how replies are handed to completions, and how downloads start, resume,
 * fail and end. Downloads collect their data in a partial file beside the target, and the target
 * appears once the transfer is complete, so the tests compare both files with a known block of
 * bytes. They also look at the requests the server recorded. Most server settings made by a test
 * are undone before the next, and each download test uses a file name of its own.
 */
#include "core/service/Network.h"
#include "core/service/ReplyHandler.h"
#include "core/service/Requests.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/WebDouble.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Vesk::Service;
using Vesk::Testing::WebDouble;

namespace {
QByteArray bytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The second term shifts the pattern so that it does not simply repeat after 256 bytes: byte 0
    // is 0, while byte 256 is (1792 + 1) & 255 = 1. Data written at a wrong offset is then more
    // likely to show up in a comparison.
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xff);
    return data;
}

QByteArray fileContent(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so tests that care
    // about the difference ask for its existence separately.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. It is flushed and closed when the function returns, so a handler
// that opens it next finds the whole content.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}
} // namespace

class ServiceTest : public QObject
{
    Q_OBJECT
    WebDouble m_double;
    // Shared by the tests of this class and removed with it.
    QTemporaryDir m_dir;
    const QByteArray m_book = bytes(200000);

    // Runs a transfer to its end; the reply's error.
    QNetworkReply::NetworkError transfer(DownloadReplyHandler* handler, bool resume)
    {
        QNetworkReply* reply = resume ? handler->resume() : handler->start();
        if (!reply)
            return QNetworkReply::UnknownNetworkError;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        bool done = false;
        IReplyHandler::handle(reply, [&](QNetworkReply* r) {
            error = r->error();
            done = true;
        });
        // Ties the handler's life to the reply, which is deleted after its completion has run.
        // Callers must therefore not use the handler after transfer(); signal spies keep their own
        // records and can still be read.
        handler->setParent(reply);
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return QNetworkReply::TimeoutError;
        return error;
    }

    QUrl contentUrl(const QString& id) const
    {
        return QUrl(m_double.baseUrl() + QStringLiteral("/api/content/mbk/") + id +
                    QStringLiteral("?ver=1.0"));
    }

private slots:
    void initTestCase()
    {
        m_double.useAsServiceBase();
        m_double.addContent(QStringLiteral("mbk"), QStringLiteral("B1"), m_book);
    }

    void init()
    {
        m_double.clearRequests();
        m_double.reset();
    }

    // Only https, and http to this machine, leave the program.
    void addressesTheNetworkMayReach_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://api.example.org/api/ping" << true;
        QTest::newRow("loopback http") << "http://127.0.0.1:1/x" << true;
        QTest::newRow("localhost http") << "http://localhost:1/x" << true;
        QTest::newRow("other http") << "http://api.example.org/api/ping" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void addressesTheNetworkMayReach()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(isAllowedUrl(QUrl(url)), allowed);
        // Refused addresses must also be stopped by send(), which returns no reply for them. The
        // allowed ones are not sent, so the test makes no contact with outside hosts.
        if (!allowed)
            QVERIFY(!send(QNetworkRequest(QUrl(url)), true));
    }

    void serviceAddressesComeFromTheSettings()
    {
        QCOMPARE(internetConnectionRequest().url(), QUrl(m_double.baseUrl() + QStringLiteral("/api/ping")));
        // A plain http host other than this machine is reached over https.
        qputenv("VESK_SERVICE_BASE", "http://services.example.org/");
        // The base ends with a slash and the path begins with one; they are joined into a single
        // slash.
        QCOMPARE(serviceUrl(QStringLiteral("api"), QStringLiteral("/api/ping")),
                 QUrl(QStringLiteral("https://services.example.org/api/ping")));
        // init() does not set the service base, so it is put back here for the tests that follow.
        m_double.useAsServiceBase();
    }

    void contentRequests()
    {
        const QString base = m_double.baseUrl();
        QCOMPARE(Content::Request::downloadMbk(QStringLiteral("00012_3"), QStringLiteral("1.0")).url(),
                 QUrl(base + QStringLiteral("/api/content/mbk/00012_3?ver=1.0")));
        QCOMPARE(Content::Request::downloadSampleMbk(QStringLiteral("7"), QStringLiteral("1.0")).url(),
                 QUrl(base + QStringLiteral("/api/content/sample/7?ver=1.0")));
        QCOMPARE(Content::Request::downloadPbk(QStringLiteral("7"), QStringLiteral("1.0")).url(),
                 QUrl(base + QStringLiteral("/api/content/pbk/7?ver=1.0")));
        QCOMPARE(UpdateData::Request::downloadMbk(QStringLiteral("7"), QStringLiteral("1.0"), 1).url(),
                 QUrl(base + QStringLiteral("/api/content/mbk/7?ver=1.0&list=1")));
        QCOMPARE(UpdateData::Request::downloadPbk(QStringLiteral("7"), QStringLiteral("2.0"), 3).url(),
                 QUrl(base + QStringLiteral("/api/content/pbk/7?ver=2.0&list=3")));
        // An id becomes part of the path, so one with a slash, dot, space, percent or question
        // mark gives an empty address, as does an empty id. If "7?list=9" were accepted, it would
        // add a query of its own to the request.
        for (const char* id : {"../7", "a/b", "", "a b", "x.y", "%2e%2e", "7?list=9"})
            QVERIFY2(
                Content::Request::downloadMbk(QString::fromUtf8(id), QStringLiteral("1.0")).url().isEmpty(),
                id);
    }

    // The completion runs once, and the reply goes afterwards.
    void handleRunsTheCompletionOnce()
    {
        QVERIFY(!IReplyHandler::handle(nullptr, [](QNetworkReply*) {}));
        QNetworkReply* reply = send(internetConnectionRequest(), true);
        QVERIFY(reply);
        // Turns null when the reply is deleted, which lets the test see that the reply goes after
        // the completion.
        const QPointer<QNetworkReply> guard(reply);
        int calls = 0;
        QCOMPARE(IReplyHandler::handle(reply,
                                       [&](QNetworkReply* r) {
                                           ++calls;
                                           QCOMPARE(r->error(), QNetworkReply::NoError);
                                       }),
                 reply);
        QTRY_COMPARE(calls, 1);
        QTRY_VERIFY(!guard);
        QCOMPARE(calls, 1);

        // A context that is gone hears nothing.
        auto* context = new QObject;
        reply = send(internetConnectionRequest(), true);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        IReplyHandler::handle(reply, context, [&](QNetworkReply*) { ++calls; });
        delete context;
        QVERIFY(finished.wait(10000));
        // A completion that had been queued would run now, so the count compared next would show
        // it.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    void waitForNetworkReplyTimesOut()
    {
        // The answer takes 400 ms, so a wait of 50 ms gives up. Giving up leaves the reply
        // running, and the second wait on the same reply succeeds.
        m_double.setLatency(400);
        QNetworkReply* reply = send(internetConnectionRequest(), true);
        QVERIFY(!Vesk::waitForNetworkReply(reply, 50));
        QVERIFY(Vesk::waitForNetworkReply(reply, 5000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        // This reply was not passed to handle(), so the test has to delete it.
        reply->deleteLater();
        QVERIFY(!Vesk::waitForNetworkReply(nullptr, 10));
    }

    // The file appears under its name only when it arrived whole.
    void startWritesTheWholeFile()
    {
        // The folder "new" does not exist yet; the handler has to create it.
        const QString file = m_dir.filePath(QStringLiteral("new/B1.mbk"));
        auto* handler = new DownloadReplyHandler(file, contentUrl(QStringLiteral("B1")));
        QSignalSpy progress(handler, &DownloadReplyHandler::downloadProgress);
        QCOMPARE(transfer(handler, false), QNetworkReply::NoError);
        QCOMPARE(fileContent(file), m_book);
        QVERIFY(!QFileInfo::exists(DownloadReplyHandler::partialFileName(file)));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(m_book.size()));
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(m_book.size()));
        // A fresh start asks for the whole file, so it must not send a range.
        QVERIFY(!m_double.requests().last().headers.contains("range"));
    }

    // A resume asks for the rest with a Range header; a server that sends
    // the whole file anyway is read from the start.
    void resumeContinuesThePartialFile_data()
    {
        QTest::addColumn<bool>("ignoreRange");
        QTest::newRow("partial content") << false;
        QTest::newRow("whole file instead") << true;
    }
    void resumeContinuesThePartialFile()
    {
        QFETCH(bool, ignoreRange);
        m_double.setIgnoreRange(ignoreRange);
        const QString file = m_dir.filePath(QStringLiteral("resume%1.mbk").arg(ignoreRange));
        writeFile(DownloadReplyHandler::partialFileName(file), m_book.left(70000));
        auto* handler = new DownloadReplyHandler(file, contentUrl(QStringLiteral("B1")));
        QSignalSpy progress(handler, &DownloadReplyHandler::downloadProgress);
        QCOMPARE(transfer(handler, true), QNetworkReply::NoError);
        // The partial file holds bytes 0 to 69999, so the request goes on at 70000.
        QCOMPARE(m_double.requests().last().headers.value("range"), QByteArray("bytes=70000-"));
        // If the server sends the whole file and it were appended, the result would be 270000
        // bytes long. The equality shows that the old part was replaced in that case.
        QCOMPARE(fileContent(file), m_book);
        // The total reported is that of the whole file, not the 130000 bytes still missing.
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(m_book.size()));
    }

    // A broken connection keeps what arrived, and a resume finishes it. (The
    // reply itself does not always tell: a connection closed early may end
    // without error.)
    void aBrokenConnectionKeepsThePartialFile()
    {
        const QString file = m_dir.filePath(QStringLiteral("broken.mbk"));
        m_double.setBreakAfter(QStringLiteral("/api/content/"), 5000);
        auto* handler = new DownloadReplyHandler(file, contentUrl(QStringLiteral("B1")));
        transfer(handler, false);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(fileContent(DownloadReplyHandler::partialFileName(file)), m_book.left(5000));

        m_double.setBreakAfter(QStringLiteral("/api/content/"), -1);
        // The first handler went with its reply, so the resume uses a new one. It takes its
        // starting point from the partial file, not from the earlier object.
        handler = new DownloadReplyHandler(file, contentUrl(QStringLiteral("B1")));
        QCOMPARE(transfer(handler, true), QNetworkReply::NoError);
        QCOMPARE(m_double.requests().last().headers.value("range"), QByteArray("bytes=5000-"));
        QCOMPARE(fileContent(file), m_book);
    }

    // Error pages never reach the file; the partial file stays as it was.
    void errorsLeaveNoFile_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::newRow("404") << "nothing" << 0;
        QTest::newRow("500") << "B1" << 500;
    }
    void errorsLeaveNoFile()
    {
        QFETCH(QString, id);
        QFETCH(int, status);
        const QString file = m_dir.filePath(QStringLiteral("error%1.mbk").arg(status));
        writeFile(DownloadReplyHandler::partialFileName(file), "kept");
        // A status of 0 leaves the server to its normal answer. That gives the 404 of the first
        // row, since no content was added under the id "nothing".
        m_double.setStatus(QStringLiteral("/api/content/"), status);
        auto* handler = new DownloadReplyHandler(file, contentUrl(id));
        QSignalSpy progress(handler, &DownloadReplyHandler::downloadProgress);
        QVERIFY(transfer(handler, true) != QNetworkReply::NoError);
        // An error page has a body too; its bytes must not be reported as download progress.
        QVERIFY(progress.isEmpty());
        m_double.setStatus(QStringLiteral("/api/content/"), 0);
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(fileContent(DownloadReplyHandler::partialFileName(file)), QByteArray("kept"));
    }

    void refusedConnection()
    {
        const QString file = m_dir.filePath(QStringLiteral("refused.mbk"));
        m_double.setRefusing(true);
        auto* handler = new DownloadReplyHandler(file, contentUrl(QStringLiteral("B1")));
        const QNetworkReply::NetworkError error = transfer(handler, false);
        // Switched back before the checks, so that a failing comparison does not leave the server
        // refusing connections.
        m_double.setRefusing(false);
        QCOMPARE(error, QNetworkReply::ConnectionRefusedError);
        QVERIFY(!QFileInfo::exists(file));
    }

    // init makes an empty partial file; cancel ends it for good, running or not.
    void initAndCancel()
    {
        const QString file = m_dir.filePath(QStringLiteral("later/B1.mbk"));
        const QString partial = DownloadReplyHandler::partialFileName(file);
        QVERIFY(DownloadReplyHandler(file, contentUrl(QStringLiteral("B1"))).init());
        QVERIFY(QFileInfo::exists(partial));
        QCOMPARE(QFileInfo(partial).size(), qint64(0));
        // Cancelling needs the file name alone: this handler has no address and started no
        // transfer, yet it removes the partial file.
        QVERIFY(DownloadReplyHandler(file).cancel());
        QVERIFY(!QFileInfo::exists(partial));

        // The server keeps the transfer open, so the cancel below meets a running download. The
        // two waits make sure that the request has arrived and that some data is already in the
        // partial file.
        m_double.setHeld(true);
        auto* handler = new DownloadReplyHandler(file, contentUrl(QStringLiteral("B1")));
        QNetworkReply* reply = handler->start();
        handler->setParent(reply);
        QTRY_COMPARE(m_double.heldTransfers(), 1);
        QTRY_VERIFY(QFileInfo(partial).size() > 0);
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(handler->cancel());
        // No events are processed between the cancel and this check, so the reply must have
        // finished within cancel() itself.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        QVERIFY(!QFileInfo::exists(partial));
        QVERIFY(!QFileInfo::exists(file));
        reply->deleteLater();
        m_double.setHeld(false);
        QTRY_COMPARE(m_double.heldTransfers(), 0);
    }
};

VESK_TEST_MAIN(ServiceTest)
#include "tst_service.moc"
