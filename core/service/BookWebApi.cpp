/*
 * Asks the book service for the online address of a page and reads its JSON answer into a status,
 * an address and a message.
 */
#include "core/service/BookWebApi.h"

#include "core/service/Network.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace Vesk::Service::BookWebApi {

QNetworkRequest Request::bookShelvraViewUrl(const QString& seriesId, const QString& volume,
                                            const QString& section, const QString& page, const QString& view,
                                            const QString& language)
{
    QUrl url = serviceUrl(QStringLiteral("api"), QStringLiteral("/api/book/shelvra-url"));
    QUrlQuery query;
    const QList<QPair<QString, QString>> items{
        {QStringLiteral("series"), seriesId}, {QStringLiteral("volume"), volume},
        {QStringLiteral("section"), section}, {QStringLiteral("page"), page},
        {QStringLiteral("view"), view},       {QStringLiteral("lang"), language}};
    // Each value is percent-encoded before it joins the query, so "a&b" travels as "a%26b" and
    // cannot split into a second item; a plus sign goes as %2B.
    for (const auto& [key, value] : items)
        query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(query);
    return QNetworkRequest(url);
}

namespace Reply {

ShelvraUrl::ShelvraUrl(const QByteArray& body)
{
    // A body that is no JSON object gives an empty object, hence status 0 and empty strings, which
    // callers see as no success.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    m_status = object.value(QStringLiteral("status")).toInt();
    m_data = object.value(QStringLiteral("data")).toString();
    m_message = object.value(QStringLiteral("message")).toString();
}

} // namespace Reply

} // namespace Vesk::Service::BookWebApi
