/*
 * Builds the requests for book content, subjects, device sign-off, feedback and data files, and
 * handles two of the answers. Builders that check their input return an empty QNetworkRequest when
 * it is unusable, and the network layer answers that with a null reply. Signing a device off spans
 * two steps: unregisterDevice makes the request, and ReplyHandler clears the local account once
 * the service has answered without error.
 */
#include "core/service/Requests.h"

#include "core/controller/ApplicationController.h"
#include "core/service/Network.h"
#include "core/settings/Settings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>

#include <optional>

namespace Vesk::Service {

namespace {
// The list number is optional so that 0 can still be sent: kind "mbk", id "a1", version "3" and
// list 0 give /api/content/mbk/a1?ver=3&list=0, while nullopt leaves the list item out.
QNetworkRequest contentRequest(const char* kind, const QString& id, const QString& version,
                               std::optional<int> list)
{
    if (!isValidContentId(id))
        return QNetworkRequest();
    QUrl url =
        serviceUrl(QStringLiteral("api"), QStringLiteral("/api/content/%1/%2").arg(QLatin1String(kind), id));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ver"), version);
    if (list)
        query.addQueryItem(QStringLiteral("list"), QString::number(*list));
    url.setQuery(query);
    return QNetworkRequest(url);
}
} // namespace

bool isValidContentId(const QString& id)
{
    // The plus sign demands at least one character, so an empty id fails, as do "a/b" and "a-b".
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z_]+$"));
    return pattern.match(id).hasMatch();
}

namespace Content {
QNetworkRequest Request::downloadMbk(const QString& id, const QString& version)
{
    return contentRequest("mbk", id, version, std::nullopt);
}

QNetworkRequest Request::downloadSampleMbk(const QString& id, const QString& version)
{
    return contentRequest("sample", id, version, std::nullopt);
}

QNetworkRequest Request::downloadPbk(const QString& id, const QString& version)
{
    return contentRequest("pbk", id, version, std::nullopt);
}

QNetworkRequest Request::subjectsByBookList(const QStringList& seriesIds, const QDateTime& since)
{
    // Unusable ids are dropped without notice: "a1", "b/2", "c3" become "a1,c3". Only when none is
    // left is the request itself empty.
    QStringList ids;
    for (const QString& id : seriesIds)
        if (isValidContentId(id))
            ids << id;
    if (ids.isEmpty())
        return QNetworkRequest();
    QUrl url = serviceUrl(QStringLiteral("api"), QStringLiteral("/api/content/subjects"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("ids"), ids.join(QLatin1Char(',')));
    query.addQueryItem(QStringLiteral("since"), since.toString(Qt::ISODate));
    url.setQuery(query);
    return QNetworkRequest(url);
}

namespace {
QUrl deviceLeaveUrl()
{
    return serviceUrl(QStringLiteral("account"), QStringLiteral("/desktop/device/leave"));
}

void authorize(QNetworkRequest& request)
{
    // Without a token the header is left out and the request still goes, so the service decides
    // whether to accept it.
    const QString token = Settings::accessToken();
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
}
} // namespace

QNetworkRequest Request::unregisterDevice()
{
    // Without a visitor id there is no device to name, so no request is made.
    const QString visitorId = Settings::visitorId();
    if (visitorId.isEmpty())
        return QNetworkRequest();
    QUrl url = deviceLeaveUrl();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("visitorId"), QString::fromLatin1(QUrl::toPercentEncoding(visitorId)));
    url.setQuery(query);
    QNetworkRequest request(url);
    authorize(request);
    return request;
}

QNetworkRequest Request::sendFeedback()
{
    QNetworkRequest request(serviceUrl(QStringLiteral("account"), QStringLiteral("/desktop/feedback")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    authorize(request);
    return request;
}

// The type travels as its enum number, so renumbering FeedbackType would change what the service
// receives.
QByteArray Request::feedbackBody(FeedbackType type, const QString& message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("type"), int(type)},
                                     {QStringLiteral("message"), message}})
        .toJson(QJsonDocument::Compact);
}

ReplyHandler::ReplyHandler(const QUrl& key, QObject* parent) : IReplyHandler(parent), m_key(key) {}

void ReplyHandler::replyFinished(QNetworkReply* reply)
{
    // After a failed request the local account stays as it is, so the sign-off can be tried again.
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    // The query is cut off because unregisterDevice adds the visitor id to the same address; any
    // other key is ignored here.
    if (m_key.adjusted(QUrl::RemoveQuery) != deviceLeaveUrl())
        return;
    // The device left: the account is forgotten here and the program told.
    // A late answer after the user logged out anyway finds nothing to do.
    if (Settings::visitorId().isEmpty())
        return;
    Settings::clearUserInfo();
    // The call comes after the account is cleared, so whatever it reaches finds the user gone. It
    // runs directly on the controller's own thread and is queued from another.
    QMetaObject::invokeMethod(ApplicationController::instance(), &ApplicationController::loggedOut,
                              Qt::AutoConnection);
}

namespace Reply {
BookSubjects::BookSubjects(const QByteArray& body)
{
    const QJsonObject subjects =
        QJsonDocument::fromJson(body).object().value(QStringLiteral("subjects")).toObject();
    // Entries are judged one by one: a bad id or a value that is no string is skipped and the rest
    // are kept. A body that is no JSON object simply yields no subjects.
    for (auto it = subjects.constBegin(); it != subjects.constEnd(); ++it)
        if (isValidContentId(it.key()) && it.value().isString())
            m_data.m_subjects.insert(it.key(), it.value().toString());
}
} // namespace Reply
} // namespace Content

namespace UpdateData {
QNetworkRequest Request::downloadMbk(const QString& id, const QString& version, int list)
{
    return contentRequest("mbk", id, version, list);
}

QNetworkRequest Request::downloadPbk(const QString& id, const QString& version, int list)
{
    return contentRequest("pbk", id, version, list);
}
} // namespace UpdateData

namespace Update {
QNetworkRequest Request::downloadDataFile(const QString& applicationName, const QString& relativePath)
{
    const QString path = Settings::cleanRelativePath(relativePath);
    // The program's name is one part of the address, like each part of the path.
    if (path.isEmpty() || applicationName.contains(QLatin1Char('/')) ||
        Settings::cleanRelativePath(applicationName) != applicationName || applicationName.isEmpty())
        return QNetworkRequest();
    // The empty path leaves only the configured address, whose own path is kept as a prefix below.
    QUrl url = serviceUrl(QStringLiteral("update"), QString());
    // Decoded: every character of the names stays part of the path.
    url.setPath(url.path() + QStringLiteral("/Desktop/%1/Data/%2").arg(applicationName, path),
                QUrl::DecodedMode);
    return QNetworkRequest(url);
}
} // namespace Update

} // namespace Vesk::Service
