/*
 * Signs a user in through the browser. Request makes the sign-in page's address with a random
 * state; once the browser reaches the callback address, ReplyHandler checks both and posts the
 * code it carries. The callbacks then chain: tokenArrived stores the account and asks for the
 * user's details, and userInfoArrived stores those and announces the sign-in. The announcement
 * follows only a stored account, but does not depend on the details.
 */
#include "core/service/Account.h"

#include "core/controller/ApplicationController.h"
#include "core/service/Network.h"
#include "core/settings/Settings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QUrlQuery>

namespace Vesk::Service::iVesk {

namespace {

QString randomState()
{
    // Four words of 32 bits from the system's generator give 32 hex digits, which need no escaping
    // in a query.
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

QUrl comparable(const QUrl& url)
{
    // The service adds code and state as a query, so the query must go before addresses are
    // compared; dot segments in the path are resolved.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment |
                        QUrl::NormalizePathSegments);
}

QJsonObject jsonOf(QNetworkReply* reply)
{
    if (reply->error() != QNetworkReply::NoError)
        return {};
    // A body that is not a JSON object gives an empty object, so callers treat it like a failed
    // request.
    return QJsonDocument::fromJson(reply->readAll()).object();
}

void announceSignIn()
{
    // Goes through the controller's thread: called directly when already on it, queued otherwise.
    QMetaObject::invokeMethod(ApplicationController::instance(), &ApplicationController::loggedIn,
                              Qt::AutoConnection);
}

void userInfoArrived(QNetworkReply* reply)
{
    const QJsonObject info = jsonOf(reply);
    if (!info.isEmpty()) {
        QVariantMap values;
        for (const char* key : {"givenName", "familyName", "preferredUsername", "email", "mobile", "name"}) {
            // A missing field or one that is not a string reads as empty and is left out.
            const QString value = info.value(QLatin1String(key)).toString();
            if (!value.isEmpty())
                values.insert(QLatin1String(key), value);
        }
        Settings::storeAccountValues(values, false);
    }
    // Signed in with or without the details.
    announceSignIn();
}

void tokenArrived(QNetworkReply* reply, QObject* context)
{
    const QJsonObject token = jsonOf(reply);
    const QString personId = token.value(QLatin1String("personId")).toString();
    const QString accessToken = token.value(QLatin1String("accessToken")).toString();
    // Without both values the sign-in ends here: nothing is stored and nothing is announced.
    if (personId.isEmpty() || accessToken.isEmpty())
        return;
    QVariantMap values{{QStringLiteral("personId"), personId},
                       {QStringLiteral("visitorId"), token.value(QLatin1String("visitorId")).toString()},
                       {QStringLiteral("email"), token.value(QLatin1String("email")).toString()},
                       {QStringLiteral("accessToken"), accessToken},
                       {QStringLiteral("expires"), token.value(QLatin1String("expires")).toVariant()}};
    const QString visitorError = token.value(QLatin1String("visitorError")).toString();
    if (!visitorError.isEmpty())
        values.insert(QStringLiteral("visitorErrorMessage"), visitorError);
    if (!Settings::storeAccountValues(values, true)) {
        qWarning("The account could not be stored in %s", qPrintable(Settings::accountFilePath()));
        return;
    }

    QNetworkRequest request(serviceUrl(QStringLiteral("account"), QStringLiteral("/desktop/userinfo")));
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    QNetworkReply* next = send(request, true);
    if (!next) {
        // The account is stored already, so the user counts as signed in even when the details
        // cannot be asked for.
        announceSignIn();
        return;
    }
    setNextReply(reply, next);
    IReplyHandler::handle(next, context, &userInfoArrived);
}

} // namespace

QPair<QUrl, QString> Request::loginWeb()
{
    // The caller must keep the state and hand it to ReplyHandler::loginWeb() with the address
    // reached.
    const QString state = randomState();
    QUrl url = serviceUrl(QStringLiteral("account"), QStringLiteral("/desktop/login"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("redirect"), callbackUrl().toString(QUrl::FullyEncoded));
    url.setQuery(query);
    return {url, state};
}

QUrl Request::logoutWeb()
{
    return serviceUrl(QStringLiteral("account"), QStringLiteral("/desktop/logout"));
}

QUrl Request::profileWeb()
{
    return serviceUrl(QStringLiteral("account"), QStringLiteral("/desktop/profile"));
}

QUrl Request::callbackUrl()
{
    return serviceUrl(QStringLiteral("account"), QStringLiteral("/desktop/callback"));
}

bool Request::isReplyUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    const QUrl callback = comparable(callbackUrl());
    const QUrl reached = comparable(url);
    // A port left out counts as -1, so an address that spells out the scheme's default port
    // differs from one that omits it.
    return reached.scheme() == callback.scheme() && reached.host() == callback.host() &&
           reached.port(-1) == callback.port(-1) &&
           reached.path(QUrl::FullyEncoded) == callback.path(QUrl::FullyEncoded);
}

ReplyHandler::ReplyHandler(QObject* context, QObject* parent) : IReplyHandler(parent), m_context(context) {}

QNetworkReply* ReplyHandler::loginWeb(const QPair<QUrl, QString>& reached)
{
    const QUrl& url = reached.first;
    const QString& expectedState = reached.second;
    // An empty expected state is refused first, since an address without a state would otherwise
    // match it.
    if (expectedState.isEmpty() || !Request::isReplyUrl(url))
        return nullptr;
    const QUrlQuery query(url);
    const QString code = query.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    const QString state = query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    if (code.isEmpty() || state != expectedState)
        return nullptr;

    QNetworkRequest request(serviceUrl(QStringLiteral("account"), QStringLiteral("/desktop/token")));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QStringLiteral("application/x-www-form-urlencoded"));
    // Encoded, so that an ampersand or plus sign in the code cannot change the form's fields.
    const QByteArray form =
        "code=" + QUrl::toPercentEncoding(code) + "&state=" + QUrl::toPercentEncoding(state);
    QNetworkReply* reply = post(request, form, true);
    // A local copy lets the callback keep the context without reaching through this handler, which
    // may be gone by then.
    QObject* context = m_context;
    return IReplyHandler::handle(reply, context, [context](QNetworkReply* r) { tokenArrived(r, context); });
}

} // namespace Vesk::Service::iVesk
