#pragma once

#include "platform/os/Export.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkReply;

namespace Vesk::Service {

// Handles the end of a web request. The static `handle` forms take over a
// reply returned by `send`: the completion runs once with the finished
// reply, then the reply is deleted later.
class VESK_EXPORT IReplyHandler : public QObject
{
    Q_OBJECT
public:
    using Function = std::function<void(QNetworkReply*)>;

    explicit IReplyHandler(QObject* parent = nullptr);
    ~IReplyHandler() override;

    // The completion of a handler object; does nothing unless overridden.
    virtual void replyFinished(QNetworkReply* reply);

    // The handler becomes a child of the reply, and its replyFinished runs
    // on the GUI thread. Returns the reply, or null for no reply (the
    // handler is then not touched).
    static QNetworkReply* handle(QNetworkReply* reply, IReplyHandler* handler);
    // `function` runs on the GUI thread.
    static QNetworkReply* handle(QNetworkReply* reply, Function function);
    // `function` runs on the context's thread (the GUI thread without one),
    // and not at all once the context is gone.
    static QNetworkReply* handle(QNetworkReply* reply, QObject* context, Function function,
                                 Qt::ConnectionType type = Qt::AutoConnection);
};

// Transfers an address into a file. The data first goes into
// "<file>.part", which becomes the file only once the transfer has ended
// without error, so a file under the final name is always whole.
class VESK_EXPORT DownloadReplyHandler : public IReplyHandler
{
    Q_OBJECT
public:
    DownloadReplyHandler(const QString& fileName, const QUrl& url, QObject* parent = nullptr);
    // A handler of the file alone, to end a download that is not running.
    explicit DownloadReplyHandler(const QString& fileName, QObject* parent = nullptr);
    ~DownloadReplyHandler() override;

    // A transfer from the beginning; null when it cannot be sent.
    QNetworkReply* start(bool onGuiThread = true);
    // A transfer that continues what "<file>.part" already holds (with a
    // Range header); a server that sends the whole file instead is read
    // from the beginning.
    QNetworkReply* resume(bool onGuiThread = true);
    // Prepares a download that will start later: an empty "<file>.part".
    bool init();
    // Ends the download for good: a running transfer is stopped and the
    // partial file removed.
    bool cancel();

    // Whether the last transfer ended with its whole body moved into the
    // file; a file of an earlier download under the same name does not count.
    bool delivered() const { return m_delivered; }

    static QString partialFileName(const QString& fileName);

signals:
    // Bytes of the whole file received so far, and its size (0 or less
    // while unknown).
    void downloadProgress(qint64 received, qint64 total);

private:
    QNetworkReply* get(qint64 offset, bool onGuiThread);
    bool acceptResponse();
    void onReadyRead();
    void onFinished();
    void discard();

    QString m_fileName;
    QUrl m_url;
    QFile m_partial;
    QPointer<QNetworkReply> m_reply;
    qint64 m_offset = 0;
    qint64 m_received = 0; // bytes of this response's body written
    bool m_responseChecked = false;
    bool m_failed = false;
    bool m_delivered = false;
};

} // namespace Vesk::Service
