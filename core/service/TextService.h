#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>
#include <QVector>

namespace Vesk::Service::Text {

// The text service finds passages of the books it knows that are like a
// given text.
struct VESK_EXPORT Request
{
    // GET {api}/api/text/similar?text=...
    static QNetworkRequest text(const QString& text);
};

namespace Reply {

// One passage found: the word it was found by, the passage, the title of
// its place and the address of that place.
struct ResultItem
{
    QString word;
    QString text;
    QString linkText;
    QUrl url;
};

// The body of an answer: {"data": [{"word", "text", "linkText", "url"}, ...]}.
// Entries that are not objects are skipped; an address that is not http or
// https is dropped (the entry stays, without a link).
struct VESK_EXPORT ResultList
{
    QVector<ResultItem> data;
    static ResultList read(const QByteArray& body);
};

} // namespace Reply

} // namespace Vesk::Service::Text
