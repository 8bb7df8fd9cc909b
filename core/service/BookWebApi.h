#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

namespace Vesk::Service::BookWebApi {

struct VESK_EXPORT Request
{
    // The address of a page of a book in the online library:
    // GET {api}/api/book/shelvra-url?series&volume&section&page&view&lang
    static QNetworkRequest bookShelvraViewUrl(const QString& seriesId, const QString& volume,
                                              const QString& section, const QString& page,
                                              const QString& view, const QString& language);
};

namespace Reply {

// The answer: {"status": 1, "data": "<address>", "message": "<text>"}.
// Status 1 with an address is success; otherwise the message says why.
class VESK_EXPORT ShelvraUrl
{
public:
    explicit ShelvraUrl(const QByteArray& body);
    int status() const { return m_status; }
    const QString& data() const { return m_data; }
    const QString& message() const { return m_message; }

private:
    int m_status = 0;
    QString m_data;
    QString m_message;
};

} // namespace Reply

} // namespace Vesk::Service::BookWebApi
