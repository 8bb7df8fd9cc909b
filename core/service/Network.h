#pragma once

#include "platform/os/Export.h"

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

class QNetworkReply;

namespace Vesk::Service {

// The reply attribute through which a finished request names the request
// that continues it (a QObject pointer to the further QNetworkReply).
constexpr QNetworkRequest::Attribute NextReply = QNetworkRequest::Attribute(QNetworkRequest::User + 1);

// Names `next` as the continuation of `reply` (see NextReply).
VESK_EXPORT void setNextReply(QNetworkReply* reply, QNetworkReply* next);

// An address of a web service: the service's host (ServiceConfig) followed
// by `path`. The services are reached over https; plain http is kept only
// for the loopback address (the local test double).
VESK_EXPORT QUrl serviceUrl(const QString& service, const QString& path);

// Whether the network layer may send to this address: https, or http to
// the loopback address.
VESK_EXPORT bool isAllowedUrl(const QUrl& url);

// Starts a request. With `onGuiThread` the GUI thread's access manager
// sends it and the reply lives on the GUI thread; otherwise a manager of the
// calling thread does. Null for an address the network layer may not reach
// (see isAllowedUrl). The reply is the caller's to hand to IReplyHandler.
VESK_EXPORT QNetworkReply* send(const QNetworkRequest& request, bool onGuiThread);
// The same for a request with a body.
VESK_EXPORT QNetworkReply* post(const QNetworkRequest& request, const QByteArray& body, bool onGuiThread);

// The request that tells whether the services can be reached.
VESK_EXPORT QNetworkRequest internetConnectionRequest();

} // namespace Vesk::Service

namespace Vesk {

// Runs an event loop until the reply has finished or `ms` have passed;
// false on time-out (and for no reply).
VESK_EXPORT bool waitForNetworkReply(QNetworkReply* reply, int ms);

} // namespace Vesk
