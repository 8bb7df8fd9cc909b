#include "core/service/ReplyHandler.h"

#include "core/service/Network.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkReply>
#include <QRegularExpression>

#include <memory>

namespace Vesk::Service {

IReplyHandler::IReplyHandler(QObject* parent) : QObject(parent) {}

IReplyHandler::~IReplyHandler() = default;

void IReplyHandler::replyFinished(QNetworkReply*) {}

QNetworkReply* IReplyHandler::handle(QNetworkReply* reply, IReplyHandler* handler)
{
    if (!reply)
        return nullptr;
    if (!handler)
        return handle(reply, Function([](QNetworkReply*) {}));
    handler->setParent(reply);
    return handle(reply, handler, [handler](QNetworkReply* r) { handler->replyFinished(r); });
}

QNetworkReply* IReplyHandler::handle(QNetworkReply* reply, Function function)
{
    return handle(reply, nullptr, std::move(function));
}

QNetworkReply* IReplyHandler::handle(QNetworkReply* reply, QObject* context, Function function,
                                     Qt::ConnectionType type)
{
    if (!reply)
        return nullptr;
    QObject* target = context ? context : QCoreApplication::instance();
    const QPointer<QNetworkReply> guard(reply);
    auto done = std::make_shared<bool>(false);
    auto run = [guard, function, done] {
        if (*done || !guard)
            return;
        *done = true;
        if (function)
            function(guard.data());
        if (guard)
            guard->deleteLater();
    };
    if (reply->isFinished())
        QMetaObject::invokeMethod(target, run, Qt::QueuedConnection);
    else
        QObject::connect(reply, &QNetworkReply::finished, target, run, type);
    return reply;
}

// --- DownloadReplyHandler ----------------------------------------------------

namespace {
// The first byte of a partial response: "bytes <first>-<last>/<size>".
qint64 contentRangeStart(const QByteArray& header)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*bytes\\s+(\\d+)-\\d+/(\\d+|\\*)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(header));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}
} // namespace

DownloadReplyHandler::DownloadReplyHandler(const QString& fileName, const QUrl& url, QObject* parent)
    : IReplyHandler(parent), m_fileName(fileName), m_url(url), m_partial(partialFileName(fileName))
{}

DownloadReplyHandler::DownloadReplyHandler(const QString& fileName, QObject* parent)
    : DownloadReplyHandler(fileName, QUrl(), parent)
{}

DownloadReplyHandler::~DownloadReplyHandler() = default;

QString DownloadReplyHandler::partialFileName(const QString& fileName)
{
    return fileName + QStringLiteral(".part");
}

QNetworkReply* DownloadReplyHandler::start(bool onGuiThread)
{
    return get(0, onGuiThread);
}

QNetworkReply* DownloadReplyHandler::resume(bool onGuiThread)
{
    const QFileInfo partial(m_partial.fileName());
    return get(partial.isFile() ? partial.size() : 0, onGuiThread);
}

bool DownloadReplyHandler::init()
{
    if (m_fileName.isEmpty() || !QDir().mkpath(QFileInfo(m_fileName).absolutePath()))
        return false;
    QFile partial(m_partial.fileName());
    return partial.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool DownloadReplyHandler::cancel()
{
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
    m_partial.close();
    return !QFileInfo::exists(m_partial.fileName()) || QFile::remove(m_partial.fileName());
}

QNetworkReply* DownloadReplyHandler::get(qint64 offset, bool onGuiThread)
{
    if (m_fileName.isEmpty() || m_reply || !QDir().mkpath(QFileInfo(m_fileName).absolutePath()))
        return nullptr;
    QNetworkRequest request(m_url);
    if (offset > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + '-');
    QNetworkReply* reply = send(request, onGuiThread);
    if (!reply)
        return nullptr;
    m_reply = reply;
    m_offset = offset;
    m_responseChecked = false;
    m_failed = false;
    m_delivered = false;
    m_received = 0;
    // Connected before anyone handles the reply, so the file is complete
    // (or put aside) by the time the reply's handler runs.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { acceptResponse(); });
    connect(reply, &QNetworkReply::readyRead, this, &DownloadReplyHandler::onReadyRead);
    connect(reply, &QNetworkReply::finished, this, &DownloadReplyHandler::onFinished);
    return reply;
}

// Decides from the response's head whether its body belongs in the file.
bool DownloadReplyHandler::acceptResponse()
{
    if (m_responseChecked || !m_reply)
        return !m_failed;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400)
        return false; // a redirect being followed: the next head decides
    m_responseChecked = true;
    if (status < 200 || status >= 300) {
        // An error page: the partial file stays as it was for a later resume.
        m_failed = true;
        return false;
    }
    // Unbuffered: what arrived is on disk for a resume, whatever ends the program.
    QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered;
    if (status == 206) {
        if (m_offset <= 0 || contentRangeStart(m_reply->rawHeader("Content-Range")) != m_offset) {
            // Not the part that was asked for: what the file holds cannot be continued.
            m_failed = true;
            discard();
            return false;
        }
        mode = QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;
    } else {
        m_offset = 0; // the whole file, whatever was asked
    }
    if (!m_partial.open(mode)) {
        m_failed = true;
        return false;
    }
    return true;
}

void DownloadReplyHandler::onReadyRead()
{
    if (!m_reply)
        return;
    acceptResponse();
    const QByteArray data = m_reply->readAll();
    if (m_failed || !m_partial.isOpen() || data.isEmpty())
        return;
    if (m_partial.write(data) != data.size()) {
        m_failed = true;
        discard();
        return;
    }
    m_received += data.size();
    // Progress is what the file holds, so an error page never shows as progress.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    emit downloadProgress(m_offset + m_received, length.isValid() ? m_offset + length.toLongLong() : -1);
}

void DownloadReplyHandler::onFinished()
{
    if (!m_reply)
        return;
    const bool ok = m_reply->error() == QNetworkReply::NoError;
    if (ok)
        onReadyRead();
    // A connection that ends early can look like a finished reply: the
    // body counts only when it is as long as the response said.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    const bool complete = !length.isValid() || length.toLongLong() == m_received;
    const bool whole =
        ok && complete && m_responseChecked && !m_failed && m_partial.isOpen() && m_partial.flush();
    m_partial.close();
    if (!whole)
        return;
    if (QFileInfo::exists(m_fileName))
        QFile::remove(m_fileName);
    m_delivered = QFile::rename(m_partial.fileName(), m_fileName);
    if (!m_delivered)
        qWarning("A download could not be moved into place: %s", qPrintable(m_fileName));
}

void DownloadReplyHandler::discard()
{
    m_partial.close();
    QFile::remove(m_partial.fileName());
}

} // namespace Vesk::Service
