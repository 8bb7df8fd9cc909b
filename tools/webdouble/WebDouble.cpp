#include "tools/webdouble/WebDouble.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

namespace Vesk::Testing {

namespace {

// Shared by the test's thread and the server's, so its fields are read and written with the mutex
// held.
struct State
{
    // Not recursive: a method that holds it must let go before calling another one that locks.
    mutable QMutex mutex;
    QMap<QString, QByteArray> content; // "<kind>/<id>"
    QMap<QString, QString> subjects;   // by series id
    // Keys are "mybooks", "applist/<list>" or "booklist/<start>", as respond() puts them together.
    QMap<QString, QByteArray> bookLists;
    QMap<QString, QByteArray> covers;
    QMap<QString, QByteArray> files;   // by path
    // Path prefix to status. The first match in key order wins, so "/api" beats "/api/ping".
    QMap<QString, int> statuses;
    // Path prefix to byte count. Here the last match wins, so the longest fitting prefix decides.
    QMap<QString, qint64> breaks;
    int latency = 0;
    bool held = false;
    qint64 heldBytes = 1024;
    bool ignoreRange = false;
    WebDouble::Account account;
    // An entry lasts until a token request names its code.
    QMap<QString, QString> codes; // code -> state
    QVector<WebDouble::Request> requests;
    // Content answers that were begun and whose connection has not ended; held ones are included.
    int active = 0;
    int heldCount = 0;
};

// setStatus() accepts any number, so a status without a text here still gets a word for the status
// line.
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 206:
        return "Partial Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 416:
        return "Range Not Satisfiable";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The pattern needs at least one character, so an empty id fails: "ab_12" passes, "a-b" does not.
bool isContentId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z_]+$"));
    return pattern.match(id).hasMatch();
}

} // namespace

// QThread's own run() is kept because it starts the event loop that the sockets, timers and posted
// calls depend on.
class WebDoubleThread : public QThread
{
};

// One connection: reads one request, answers it, closes.
class Connection : public QObject
{
public:
    Connection(QTcpSocket* socket, State* state, WebDouble::Server* server);

    QTcpSocket* socket() const { return m_socket; }
    const QString& contentId() const { return m_contentId; }
    // Null and empty differ here: a rest of no bytes that is not null still counts as held.
    bool isHeld() const { return !m_rest.isNull(); }
    void releaseHeld();

private:
    void onReadyRead();
    void respond();
    void send(int status, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers = {},
              const QByteArray& contentType = "application/json");
    void sendContent(const QString& kind, const QString& id);
    // Whether the request carries the account's token (or none, when that
    // is allowed); answers 401 otherwise.
    bool authorized(bool tokenOptional);
    void finishTransfer();

    QTcpSocket* m_socket;
    State* m_state;
    WebDouble::Server* m_server;
    QByteArray m_buffer;
    WebDouble::Request m_request;
    // Set once the request is complete; bytes that arrive later are buffered but start no second
    // answer.
    bool m_parsed = false;
    // True while this connection is counted in State::active, so that it is taken off just once.
    bool m_transfer = false;
    QString m_contentId;
    QByteArray m_rest; // a held body's remainder; null when nothing is held
};

// Lives in the server thread and is the parent of its connections, so deleting it deletes them
// too.
class WebDouble::Server : public QTcpServer
{
public:
    explicit Server(State* state) : m_state(state) {}
    State* state() const { return m_state; }

    // An empty id lets go of every held connection. It writes to sockets, so it has to run in the
    // server thread.
    void release(const QString& id)
    {
        for (const QPointer<Connection>& c : qAsConst(m_connections)) {
            if (c && c->isHeld() && (id.isEmpty() || c->contentId() == id))
                c->releaseHeld();
        }
    }

protected:
    // Taking the descriptor here keeps the socket out of QTcpServer's queue of pending
    // connections; the Connection owns it instead.
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket();
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Connections delete themselves when they end, which turns their pointers null. Dropping
        // those here keeps the list from growing through a run.
        m_connections.removeAll(nullptr);
        m_connections << new Connection(socket, m_state, this);
    }

private:
    State* m_state;
    QList<QPointer<Connection>> m_connections;
};

namespace {
State* stateOf(WebDouble::Server* server)
{
    return server->state();
}
} // namespace

Connection::Connection(QTcpSocket* socket, State* state, WebDouble::Server* server)
    : QObject(server), m_socket(socket), m_state(state), m_server(server)
{
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
    // Runs after a normal close as well as an abort, so the counters are put right in one place.
    // deleteLater() is needed because the socket, a child of this object, is still emitting its
    // signal.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        finishTransfer();
        deleteLater();
    });
}

void Connection::onReadyRead()
{
    // A request can arrive in pieces. Each call starts again from the whole buffer until the
    // headers and the announced body are there.
    m_buffer += m_socket->readAll();
    if (m_parsed)
        return;
    const int end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    // Splitting at "\n" leaves a "\r" at the line ends, which trimmed() removes below.
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    WebDouble::Request request;
    request.method = first.value(0);
    const QUrl url(QString::fromLatin1(first.value(1)));
    request.path = url.path();
    request.query = QUrlQuery(url);
    for (int i = 1; i < lines.size(); ++i) {
        // Names are stored in lower case, so look-ups must use "range" or "authorization" whatever
        // the client wrote. A line without a name before its colon is skipped.
        const int colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                   lines.at(i).mid(colon + 1).trimmed());
    }
    // A missing or unreadable length counts as 0, which completes a GET at its blank line. The 4
    // is that separator: headers ending at 100 with a length of 20 need 124 bytes.
    const int length = request.headers.value("content-length").toInt();
    if (m_buffer.size() < end + 4 + length)
        return;
    request.body = m_buffer.mid(end + 4, length);
    m_parsed = true;
    m_request = request;
    int latency = 0;
    {
        // Recorded before the delay and the answer, so a test can see a request that is still
        // waiting. The latency is fixed here; a later change does not touch this request.
        QMutexLocker lock(&m_state->mutex);
        m_state->requests << request;
        latency = m_state->latency;
    }
    // With this object as the timer's context, respond() is not called if the connection is gone
    // before the delay ends.
    if (latency > 0)
        QTimer::singleShot(latency, this, &Connection::respond);
    else
        respond();
}

// Sends a complete answer and ends the connection, so a caller must return after it and send
// nothing more.
void Connection::send(int status, const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers,
                      const QByteArray& contentType)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& header : headers)
        head += header.first + ": " + header.second + "\r\n";
    m_socket->write(head + "\r\n" + body);
    // The socket closes after the written bytes have gone out, so the answer is not cut short.
    m_socket->disconnectFromHost();
}

// The order of the checks decides: a status set by the test wins over every route, and a file from
// addFile() can replace the GET pages tested after it but not those before.
void Connection::respond()
{
    const QString path = m_request.path;
    {
        QMutexLocker lock(&m_state->mutex);
        for (auto it = m_state->statuses.cbegin(); it != m_state->statuses.cend(); ++it) {
            if (path.startsWith(it.key())) {
                const int status = it.value();
                // Unlocked before sending, because the close ends in finishTransfer(), which takes
                // the same mutex.
                lock.unlock();
                send(status, "{\"error\":\"status set by the test\"}");
                return;
            }
        }
    }

    // An empty id matches and gets 400 from sendContent(); an id with a slash does not match and
    // falls through to the later checks.
    static const QRegularExpression contentPath(QStringLiteral("^/api/content/(mbk|sample|pbk)/([^/]*)$"));
    const QRegularExpressionMatch content = contentPath.match(path);
    if (m_request.method == "GET" && content.hasMatch()) {
        sendContent(content.captured(1), content.captured(2));
        return;
    }
    if (m_request.method == "GET" &&
        (path == QLatin1String("/api/content/mybooks") || path == QLatin1String("/api/content/applist") ||
         path == QLatin1String("/api/content/booklist"))) {
        if (path.endsWith(QLatin1String("mybooks")) && !authorized(false))
            return;
        // The key is the last part of the path plus the query value: "applist?list=new" looks up
        // "applist/new".
        QString key = path.section(QLatin1Char('/'), -1);
        if (key == QLatin1String("applist"))
            key += QLatin1Char('/') + m_request.query.queryItemValue(QStringLiteral("list"), QUrl::FullyDecoded);
        else if (key == QLatin1String("booklist"))
            key += QLatin1Char('/') + m_request.query.queryItemValue(QStringLiteral("start"));
        QMutexLocker lock(&m_state->mutex);
        // A list that was not set is answered as an empty one, not as an error.
        const QByteArray body = m_state->bookLists.value(key, QByteArrayLiteral("{\"books\":[]}"));
        lock.unlock();
        send(200, body);
        return;
    }
    static const QRegularExpression coverPath(QStringLiteral("^/api/content/cover/([^/]*)$"));
    const QRegularExpressionMatch cover = coverPath.match(path);
    if (m_request.method == "GET" && cover.hasMatch()) {
        QMutexLocker lock(&m_state->mutex);
        const QByteArray body = m_state->covers.value(cover.captured(1));
        lock.unlock();
        // A cover stored with no bytes is answered like one that was not set.
        if (body.isEmpty())
            send(404, "{\"error\":\"no such cover\"}");
        else
            send(200, body, {}, "image/jpeg");
        return;
    }
    if (m_request.method == "GET" && path == QLatin1String("/desktop/device/online")) {
        if (!authorized(false))
            return;
        send(200, "{\"status\":\"ok\"}");
        return;
    }
    if (m_request.method == "GET" && path == QLatin1String("/api/content/subjects")) {
        QJsonObject subjects;
        {
            QMutexLocker lock(&m_state->mutex);
            const QStringList ids = m_request.query.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded)
                                        .split(QLatin1Char(','), Qt::SkipEmptyParts);
            // Unknown ids are left out of the reply, which is still 200; with only "1" stored,
            // "1,,9" returns just "1".
            for (const QString& id : ids)
                if (m_state->subjects.contains(id))
                    subjects.insert(id, m_state->subjects.value(id));
        }
        send(200, QJsonDocument(QJsonObject{{QStringLiteral("subjects"), subjects}})
                      .toJson(QJsonDocument::Compact));
        return;
    }
    if (m_request.method == "GET") {
        QMutexLocker lock(&m_state->mutex);
        const auto file = m_state->files.constFind(path);
        if (file != m_state->files.cend()) {
            // Copied while locked, since the iterator may not be used once the test's thread can
            // change the map.
            const QByteArray body = file.value();
            lock.unlock();
            send(200, body, {}, "application/octet-stream");
            return;
        }
    }
    if (m_request.method == "GET" && path == QLatin1String("/api/ping")) {
        send(200, "{\"status\":\"ok\"}");
        return;
    }
    if (m_request.method == "GET" && path == QLatin1String("/desktop/login")) {
        QUrlQuery authorize;
        authorize.addQueryItem(QStringLiteral("state"),
                               m_request.query.queryItemValue(QStringLiteral("state")));
        authorize.addQueryItem(QStringLiteral("redirect"),
                               m_request.query.queryItemValue(QStringLiteral("redirect")));
        // The link hands state and redirect on to the authorize step. Escaping turns the "&"
        // between them into "&amp;", as an HTML attribute needs.
        const QByteArray page = "<html><head><title>Sign in</title></head><body><h1>Sign in</h1>"
                                "<p><a id=\"signin\" href=\"/desktop/authorize?" +
                                authorize.toString(QUrl::FullyEncoded).toHtmlEscaped().toUtf8() +
                                "\">Sign in as the test reader</a></p></body></html>";
        send(200, page, {}, "text/html; charset=utf-8");
        return;
    }
    if (m_request.method == "GET" && path == QLatin1String("/desktop/authorize")) {
        const QString state = m_request.query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        const QUrl redirect(m_request.query.queryItemValue(QStringLiteral("redirect"), QUrl::FullyDecoded));
        const QUrl own(QStringLiteral("http://127.0.0.1:%1/desktop/callback").arg(m_server->serverPort()));
        // Apart from its query, the redirect has to equal this server's own callback address, port
        // included; another host, port or path gets 400.
        if (state.isEmpty() || redirect.adjusted(QUrl::RemoveQuery) != own) {
            send(400, "{\"error\":\"invalid_request\"}");
            return;
        }
        const QString code = QString::number(QRandomGenerator::global()->generate64(), 16);
        {
            QMutexLocker lock(&m_state->mutex);
            // Stored with its state so that the token request can be checked against the pair.
            m_state->codes.insert(code, state);
        }
        // Built from the server's own address, so a query that came with the redirect is dropped.
        QUrl target = own;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("code"), code);
        query.addQueryItem(QStringLiteral("state"), state);
        target.setQuery(query);
        send(302, QByteArray(), {{"Location", target.toEncoded()}}, "text/plain");
        return;
    }
    if (m_request.method == "GET" &&
        (path == QLatin1String("/desktop/callback") || path == QLatin1String("/desktop/logout"))) {
        send(200, "<html><body><p>" + path.toUtf8() + "</p></body></html>", {}, "text/html; charset=utf-8");
        return;
    }
    if (m_request.method == "POST" && path == QLatin1String("/desktop/token")) {
        const QUrlQuery form(QString::fromUtf8(m_request.body));
        const QString code = form.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        const QString state = form.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
        QMutexLocker lock(&m_state->mutex);
        // take() removes the code even when the state then proves wrong, so a code can be tried
        // once; a second request with it gets invalid_grant.
        const QString issuedFor = m_state->codes.take(code);
        if (code.isEmpty() || issuedFor.isEmpty() || issuedFor != state) {
            lock.unlock();
            send(400, "{\"error\":\"invalid_grant\"}");
            return;
        }
        // A copy, so the reply can be put together without holding the lock.
        const WebDouble::Account a = m_state->account;
        lock.unlock();
        QJsonObject reply{{QStringLiteral("personId"), a.personId},
                          {QStringLiteral("visitorId"), a.visitorId},
                          {QStringLiteral("email"), a.email},
                          {QStringLiteral("accessToken"), a.accessToken},
                          {QStringLiteral("expires"), a.expires}};
        if (!a.visitorError.isEmpty())
            reply.insert(QStringLiteral("visitorError"), a.visitorError);
        send(200, json(reply));
        return;
    }
    if (m_request.method == "GET" && path == QLatin1String("/desktop/userinfo")) {
        if (!authorized(false))
            return;
        QMutexLocker lock(&m_state->mutex);
        const WebDouble::Account a = m_state->account;
        lock.unlock();
        send(200, json({{QStringLiteral("givenName"), a.givenName},
                        {QStringLiteral("familyName"), a.familyName},
                        {QStringLiteral("preferredUsername"), a.preferredUsername},
                        {QStringLiteral("email"), a.email},
                        {QStringLiteral("mobile"), a.mobile},
                        {QStringLiteral("name"), a.name},
                        {QStringLiteral("picture"), QString()}}));
        return;
    }
    if (m_request.method == "GET" && path == QLatin1String("/desktop/device/leave")) {
        if (!authorized(false))
            return;
        send(200, "{\"status\":\"ok\"}");
        return;
    }
    if (m_request.method == "POST" && path == QLatin1String("/desktop/feedback")) {
        if (!authorized(true))
            return;
        const QJsonObject feedback = QJsonDocument::fromJson(m_request.body).object();
        // The type must be a JSON number and the message more than blanks. A body that is not JSON
        // parses to an empty object and is refused here too.
        if (!feedback.value(QStringLiteral("type")).isDouble() ||
            feedback.value(QStringLiteral("message")).toString().trimmed().isEmpty()) {
            send(400, "{\"error\":\"invalid_request\"}");
            return;
        }
        send(200, "{\"status\":\"ok\"}");
        return;
    }
    // Also reached by a known path with a method that no check above accepts.
    send(404, "{\"error\":\"not found\"}");
}

// On false the 401 has already been sent, so the caller just returns. A wrong token is refused
// even where the token is optional.
bool Connection::authorized(bool tokenOptional)
{
    QMutexLocker lock(&m_state->mutex);
    const QByteArray expected = "Bearer " + m_state->account.accessToken.toUtf8();
    lock.unlock();
    const QByteArray authorization = m_request.headers.value("authorization");
    if ((tokenOptional && authorization.isEmpty()) || authorization == expected)
        return true;
    send(401, "{\"error\":\"invalid_token\"}");
    return false;
}

// Answers with stored bytes whole, cut off or partly held back; a break wins over holding. The
// settings are copied under one lock, so a change by the test cannot mix old and new ones within
// an answer.
void Connection::sendContent(const QString& kind, const QString& id)
{
    if (!isContentId(id)) {
        send(400, "{\"error\":\"bad id\"}");
        return;
    }
    QMutexLocker lock(&m_state->mutex);
    const auto found = m_state->content.constFind(kind + QLatin1Char('/') + id);
    if (found == m_state->content.cend()) {
        lock.unlock();
        send(404, "{\"error\":\"no such content\"}");
        return;
    }
    const QByteArray whole = found.value();
    // Negative means no break. Zero is a real setting: the headers go out and no byte of the body.
    qint64 breakAfter = -1;
    for (auto it = m_state->breaks.cbegin(); it != m_state->breaks.cend(); ++it)
        if (m_request.path.startsWith(it.key()))
            breakAfter = it.value();
    const bool ignoreRange = m_state->ignoreRange;
    const bool held = m_state->held;
    const qint64 heldBytes = m_state->heldBytes;
    lock.unlock();

    int status = 200;
    QByteArray body = whole;
    QList<QPair<QByteArray, QByteArray>> headers{{"Accept-Ranges", "bytes"}};
    // Only an open range such as "bytes=500-" is understood; "bytes=0-99" is ignored and gets the
    // whole body with 200.
    static const QRegularExpression rangePattern(QStringLiteral("^bytes=(\\d+)-$"));
    const QRegularExpressionMatch range =
        rangePattern.match(QString::fromLatin1(m_request.headers.value("range")));
    if (range.hasMatch() && !ignoreRange) {
        const qint64 from = range.captured(1).toLongLong();
        if (from >= whole.size()) {
            send(416, QByteArray(), {{"Content-Range", "bytes */" + QByteArray::number(whole.size())}});
            return;
        }
        status = 206;
        body = whole.mid(from);
        // The end is inclusive: from 400 of 1000 bytes gives "bytes 400-999/1000" and a
        // Content-Length of 600.
        headers << qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(from) + '-' +
                                                              QByteArray::number(whole.size() - 1) + '/' +
                                                              QByteArray::number(whole.size()));
    }

    // Not left to send(), because the length must announce the full body even when only a part is
    // written below.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
    head += "Content-Type: application/octet-stream\r\nContent-Length: " + QByteArray::number(body.size()) +
            "\r\nConnection: close\r\n";
    for (const auto& header : headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";

    m_transfer = true;
    m_contentId = id;
    {
        QMutexLocker l(&m_state->mutex);
        ++m_state->active;
    }
    // The count applies to the body after any range was cut. A count beyond its end sends it all,
    // and the connection is still aborted.
    if (breakAfter >= 0) {
        // The connection is reset once the client has had the bytes that came.
        m_socket->write(head + body.left(breakAfter));
        // The socket is the timer's context, so nothing runs if it has been deleted by then.
        QTimer::singleShot(300, m_socket, [socket = m_socket] { socket->abort(); });
        return;
    }
    if (held) {
        // With 5000 bytes and heldBytes at 1024, 1024 go out now and 3976 wait for release().
        const qint64 first = qMin<qint64>(heldBytes, body.size());
        m_socket->write(head + body.left(first));
        m_rest = body.mid(first);
        // When everything fitted into the first part, the rest must still not be null, or isHeld()
        // would be false and release() would leave the connection open.
        if (m_rest.isNull())
            m_rest = QByteArray("");
        QMutexLocker l(&m_state->mutex);
        ++m_state->heldCount;
        return;
    }
    m_socket->write(head + body);
    m_socket->disconnectFromHost();
}

void Connection::releaseHeld()
{
    if (m_rest.isNull())
        return;
    const QByteArray rest = m_rest;
    // Cleared before the close, so finishTransfer() does not lower heldCount a second time. The
    // active count stays up until the socket disconnects.
    m_rest = QByteArray();
    {
        QMutexLocker lock(&m_state->mutex);
        --m_state->heldCount;
    }
    m_socket->write(rest);
    m_socket->disconnectFromHost();
}

// A client may leave while its body is held, so both counts are settled here; the cleared fields
// make a second call harmless to them.
void Connection::finishTransfer()
{
    QMutexLocker lock(&m_state->mutex);
    if (!m_rest.isNull()) {
        --m_state->heldCount;
        m_rest = QByteArray();
    }
    if (m_transfer) {
        --m_state->active;
        m_transfer = false;
    }
}

// --- WebDouble ---------------------------------------------------------------

WebDouble::WebDouble() : m_thread(std::make_unique<WebDoubleThread>())
{
    auto* state = new State();
    m_server = new Server(state);
    // Moved before it listens, so that the listening socket and the accepted ones belong to the
    // server thread.
    m_server->moveToThread(m_thread.get());
    m_thread->start();
    bool ok = false;
    // Blocking keeps `ok` alive while the lambda writes to it, and m_port is set before the
    // constructor returns.
    QMetaObject::invokeMethod(
        m_server,
        [this, &ok] {
            // Port 0 lets the system pick a free one, so several doubles can run side by side.
            ok = m_server->listen(QHostAddress::LocalHost, 0);
            m_port = m_server->serverPort();
        },
        Qt::BlockingQueuedConnection);
    if (!ok)
        qFatal("The web double cannot listen on 127.0.0.1");
}

WebDouble::~WebDouble()
{
    Server* server = m_server;
    // The server has to be deleted in its own thread while the event loop still runs, so this
    // comes before quit(). State goes last, as the server and its connections point to it.
    QMetaObject::invokeMethod(
        server,
        [server] {
            State* state = server->state();
            delete server;
            delete state;
        },
        Qt::BlockingQueuedConnection);
    m_thread->quit();
    // A QThread must not be destroyed while it runs, so the end of the loop is awaited.
    m_thread->wait();
}

quint16 WebDouble::port() const
{
    return m_port;
}

QString WebDouble::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void WebDouble::useAsServiceBase() const
{
    // Changes the environment of the whole process, and the destructor does not undo it.
    qputenv("VESK_SERVICE_BASE", baseUrl().toUtf8());
}

// Locks until the enclosing block ends and names the state `s`. A method using it must not call
// another that does while the lock lasts, or it would wait for itself.
#define LOCKED                                                                                               \
    QMutexLocker lock(&stateOf(m_server)->mutex);                                                            \
    State& s = *stateOf(m_server)

// respond() looks up the kinds mbk, sample and pbk; content stored under another kind is not
// reached.
void WebDouble::addContent(const QString& kind, const QString& id, const QByteArray& body)
{
    LOCKED;
    s.content.insert(kind + QLatin1Char('/') + id, body);
}

void WebDouble::addFile(const QString& path, const QByteArray& body)
{
    LOCKED;
    // Empty bytes take the file away, so an empty file cannot be served. The path is compared
    // whole and needs its leading slash.
    if (body.isEmpty())
        s.files.remove(path);
    else
        s.files.insert(path, body);
}

void WebDouble::setBookList(const QString& list, const QByteArray& body)
{
    LOCKED;
    s.bookLists.insert(list, body);
}

void WebDouble::setCover(const QString& seriesId, const QByteArray& body)
{
    LOCKED;
    s.covers.insert(seriesId, body);
}

void WebDouble::setSubject(const QString& seriesId, const QString& text)
{
    LOCKED;
    s.subjects.insert(seriesId, text);
}

void WebDouble::setStatus(const QString& pathPrefix, int status)
{
    LOCKED;
    // Zero removes the rule for exactly this prefix; rules for longer or shorter ones stay.
    if (status == 0)
        s.statuses.remove(pathPrefix);
    else
        s.statuses.insert(pathPrefix, status);
}

void WebDouble::setBreakAfter(const QString& pathPrefix, qint64 bytes)
{
    LOCKED;
    if (bytes < 0)
        s.breaks.remove(pathPrefix);
    else
        s.breaks.insert(pathPrefix, bytes);
}

void WebDouble::setLatency(int ms)
{
    LOCKED;
    s.latency = ms;
}

// Applies to answers begun afterwards. Passing false does not let go of bodies already held;
// release() does that.
void WebDouble::setHeld(bool held, qint64 heldBytes)
{
    LOCKED;
    s.held = held;
    s.heldBytes = heldBytes;
}

void WebDouble::setIgnoreRange(bool ignore)
{
    LOCKED;
    s.ignoreRange = ignore;
}

// Takes back the set faults and delays and frees held bodies. Content, files, account, codes and
// recorded requests stay.
void WebDouble::reset()
{
    {
        // The inner block ends the lock before release(), which waits for the server thread; that
        // thread needs the same mutex, so keeping it would deadlock.
        LOCKED;
        s.statuses.clear();
        s.breaks.clear();
        s.latency = 0;
        s.held = false;
        s.ignoreRange = false;
    }
    release();
}

void WebDouble::setAccount(const Account& account)
{
    LOCKED;
    s.account = account;
}

WebDouble::Account WebDouble::account() const
{
    LOCKED;
    return s.account;
}

// Registers a code as the authorize page would, so a test can go straight to the token request
// with this state.
QString WebDouble::issueCode(const QString& state)
{
    const QString code = QString::number(QRandomGenerator::global()->generate64(), 16);
    LOCKED;
    s.codes.insert(code, state);
    return code;
}

QVector<WebDouble::Request> WebDouble::requests() const
{
    LOCKED;
    return s.requests;
}

QVector<WebDouble::Request> WebDouble::requestsTo(const QString& pathPrefix) const
{
    // requests() returns a copy, so the lock is not held while filtering.
    QVector<Request> result;
    for (const Request& r : requests())
        if (r.path.startsWith(pathPrefix))
            result << r;
    return result;
}

void WebDouble::clearRequests()
{
    LOCKED;
    s.requests.clear();
}

int WebDouble::activeTransfers() const
{
    LOCKED;
    return s.active;
}

int WebDouble::heldTransfers() const
{
    LOCKED;
    return s.heldCount;
}

#undef LOCKED

// Waits until the server thread has done it, so heldTransfers() has already dropped on return,
// though the bytes may still be on their way.
void WebDouble::release(const QString& id)
{
    Server* server = m_server;
    QMetaObject::invokeMethod(
        server, [server, id] { server->release(id); }, Qt::BlockingQueuedConnection);
}

void WebDouble::setRefusing(bool refusing)
{
    Server* server = m_server;
    const quint16 port = m_port;
    QMetaObject::invokeMethod(
        server,
        [server, refusing, port] {
            // Closing stops new connections; those already open carry on. Listening again on the
            // old port keeps baseUrl() valid.
            if (refusing)
                server->close();
            else if (!server->isListening() && !server->listen(QHostAddress::LocalHost, port))
                qWarning("The web double cannot listen again on port %d", int(port));
        },
        Qt::BlockingQueuedConnection);
}

} // namespace Vesk::Testing
