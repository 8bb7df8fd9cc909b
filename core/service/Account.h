#pragma once

#include "core/service/ReplyHandler.h"
#include "platform/os/Export.h"

#include <QPair>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace Vesk::Service::iVesk {

// The account service's web pages.
struct VESK_EXPORT Request
{
    // The sign-in page and its state: a fresh random value that the
    // service hands back with its reply to the callback address.
    static QPair<QUrl, QString> loginWeb();
    static QUrl logoutWeb();
    // The page on which the user edits their profile.
    static QUrl profileWeb();
    // Where the service sends the browser once the user has signed in.
    static QUrl callbackUrl();
    // Whether an address is the callback address: the same scheme, host,
    // port and path.
    static bool isReplyUrl(const QUrl& url);
};

// Completes a sign-in from the service's reply: exchanges the reply's code
// for the account's token, stores the account (account.ini, readable by the
// user alone), then asks for the user's details and announces `loggedIn`.
class VESK_EXPORT ReplyHandler : public IReplyHandler
{
    Q_OBJECT
public:
    // `context`: the object on whose thread the replies are handled (the GUI
    // thread without one).
    explicit ReplyHandler(QObject* context = nullptr, QObject* parent = nullptr);

    // Given the address the sign-in page reached and the state handed out
    // with the page: the request that completes the sign-in, when the
    // address is the callback address carrying a code and the same state;
    // null otherwise. The request continues with a second one, named by
    // the first reply's NextReply attribute.
    QNetworkReply* loginWeb(const QPair<QUrl, QString>& reached);

private:
    QObject* m_context;
};

} // namespace Vesk::Service::iVesk
