#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QNetworkRequest>

#include <functional>

class QNetworkReply;
class QWidget;

namespace Vesk::UI {

// Signs the account out of this device: asks (with `ask`), tells the account
// service that the device leaves, forgets the stored account and announces
// `loggedOut`. With `offerOffline`, a service that cannot be told lets the
// user retry, log out anyway or cancel; without it the device logs out
// locally. True when logged out or nobody was signed in.
VESK_EXPORT bool logOut(QWidget* parent, bool ask, bool offerOffline);

// Sends one request of the content layer, completed by its reply handler;
// null when it cannot be sent.
QNetworkReply* sendContentRequest(const std::function<QNetworkRequest()>& builder);

// How long the service is waited for at each attempt to tell it.
constexpr int kLogOutReplyTimeoutMs = 10000;

} // namespace Vesk::UI
