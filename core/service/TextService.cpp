/*
 * Builds the request for passages like a given text and turns the JSON answer into a list.
 * Request::text only prepares the request; the caller sends it and passes the body to
 * ResultList::read.
 */
#include "core/service/TextService.h"

#include "core/service/Network.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace Vesk::Service::Text {

QNetworkRequest Request::text(const QString& text)
{
    QUrl url = serviceUrl(QStringLiteral("api"), QStringLiteral("/api/text/similar"));
    QUrlQuery query;
    // Encoded beforehand so that "&", "+" and "%" in the text stay data: "a&b" travels as "a%26b"
    // and does not start a second query item.
    query.addQueryItem(QStringLiteral("text"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    url.setQuery(query);
    return QNetworkRequest(url);
}

namespace Reply {

ResultList ResultList::read(const QByteArray& body)
{
    ResultList list;
    // Broken JSON, a root that is no object or a missing "data" each turn into an empty value
    // here, so the loop does not run and the list is empty.
    const QJsonArray items = QJsonDocument::fromJson(body).object().value(QStringLiteral("data")).toArray();
    for (const QJsonValue& value : items) {
        if (!value.isObject())
            continue;
        const QJsonObject item = value.toObject();
        ResultItem result;
        result.word = item.value(QStringLiteral("word")).toString();
        result.text = item.value(QStringLiteral("text")).toString();
        result.linkText = item.value(QStringLiteral("linkText")).toString();
        const QUrl url(item.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
        // The address becomes a link the reader may follow: web pages only.
        if (url.isValid() &&
            (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
            result.url = url;
        list.data << result;
    }
    return list;
}

} // namespace Reply

} // namespace Vesk::Service::Text
