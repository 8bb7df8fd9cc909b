#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrlQuery>
#include <QVector>

#include <memory>

namespace Vesk::Testing {

// A local stand-in for the maker's web services: an HTTP/1.1 server on
// 127.0.0.1, on a thread of its own, so that it also answers while the
// test's own thread waits. It speaks the paths the program asks for:
//   GET  /api/ping                             200
//   GET  /api/content/{mbk|sample|pbk}/<id>    the content added for it (Range requests honoured)
//   GET  /desktop/login?state&redirect         the sign-in page
//   GET  /desktop/authorize?state&redirect     302 to the callback with a fresh code
//   GET  /desktop/callback, /desktop/logout     plain pages
//   POST /desktop/token (code, state)          the account, for a code it issued with that state
//   GET  /desktop/userinfo (Bearer token)       the user's details
//   GET  /desktop/device/leave (Bearer token)   200: the device left the account
//   POST /desktop/feedback {type, message}      200; 400 without a type or a message;
//                                              a Bearer token, when sent, must be the account's
//   GET  /api/content/mybooks (Bearer token)    the user's books (setBookList "mybooks")
//   GET  /api/content/applist?list=<id>         an edition's list (setBookList "applist/<id>")
//   GET  /api/content/booklist?start=<n>        a catalogue page (setBookList "booklist/<n>")
//   GET  /api/content/cover/<id>                a cover set with setCover, else 404
//   GET  /desktop/device/online (Bearer token)  200
//   GET  any path given a file (addFile)        that file (the update service's lists and patches)
// Every response closes its connection. All members are thread-safe.
class WebDouble
{
public:
    struct Account
    {
        QString personId = QStringLiteral("p1001");
        QString visitorId = QStringLiteral("v77");
        QString email = QStringLiteral("reader@example.org");
        QString accessToken = QStringLiteral("token-5f1c");
        qint64 expires = 3600;
        QString visitorError;
        QString givenName = QStringLiteral("Sara");
        QString familyName = QStringLiteral("Karimi");
        QString preferredUsername = QStringLiteral("sara");
        QString mobile = QStringLiteral("+98 912 000 0000");
        QString name = QStringLiteral("Sara Karimi");
    };

    struct Request
    {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    WebDouble();
    ~WebDouble();
    WebDouble(const WebDouble&) = delete;
    WebDouble& operator=(const WebDouble&) = delete;

    quint16 port() const;
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    // Points every service of the program at this double (VESK_SERVICE_BASE).
    void useAsServiceBase() const;

    // --- content: kind is "mbk", "sample" or "pbk"
    void addContent(const QString& kind, const QString& id, const QByteArray& body);
    // Serves `body` at exactly this path (GET); an empty body forgets it.
    void addFile(const QString& path, const QByteArray& body);
    // The body of a book list (see above); lists not set answer
    // {"books":[]}. Bodies are sent as given, broken ones too.
    void setBookList(const QString& list, const QByteArray& body);
    void setCover(const QString& seriesId, const QByteArray& body);
    // The description of a series that /api/content/subjects gives.
    void setSubject(const QString& seriesId, const QString& text);
    // Answers every path that starts with `pathPrefix` with this status
    // (404, 500, ...) and a short body; 0 answers it normally again.
    void setStatus(const QString& pathPrefix, int status);
    // Closes the connection of content under `pathPrefix` after `bytes`
    // bytes of the body; a negative value sends whole bodies again.
    void setBreakAfter(const QString& pathPrefix, qint64 bytes);
    // Waits this long before each response.
    void setLatency(int ms);
    // While held, content responses send their head and the first
    // `heldBytes` bytes, then wait for `release`.
    void setHeld(bool held, qint64 heldBytes = 1024);
    // Lets held transfers finish: all of them, or those of one content id.
    void release(const QString& id = QString());
    // Sends whole files in answer to Range requests.
    void setIgnoreRange(bool ignore);
    // Stops (true) or starts again (false) accepting connections: a client
    // meets a refused connection meanwhile. Open transfers go on.
    void setRefusing(bool refusing);

    // Forgets every status, break, latency, hold and range setting.
    void reset();

    // --- accounts
    void setAccount(const Account& account);
    Account account() const;
    // A code the sign-in page would give for `state`; valid once.
    QString issueCode(const QString& state);

    // --- what arrived
    QVector<Request> requests() const;
    QVector<Request> requestsTo(const QString& pathPrefix) const;
    void clearRequests();
    // Content transfers under way (head sent, not yet finished or broken).
    int activeTransfers() const;
    int heldTransfers() const;

    class Server;

private:
    std::unique_ptr<class WebDoubleThread> m_thread;
    Server* m_server = nullptr;
    quint16 m_port = 0;
};

} // namespace Vesk::Testing
