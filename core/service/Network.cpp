/*
 * Sends web requests through a network manager that belongs either to the GUI thread or to the
 * calling thread. Both get and post pass through run, which checks the address, picks the manager
 * and starts the request there. A refused request comes back as a null reply, which
 * waitForNetworkReply accepts and reports as false.
 */
#include "core/service/Network.h"

#include "core/settings/ServiceConfig.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThread>
#include <QThreadStorage>
#include <QTimer>

namespace Vesk::Service {

namespace {

// A reply's attributes are written only by the reply itself; a member
// pointer taken through a subclass reaches the protected setter.
struct AttributeWriter : QNetworkReply
{
    // The pointer's type is a member of QNetworkReply itself, so it works on any reply and no
    // AttributeWriter object is ever made.
    static void set(QNetworkReply* reply, QNetworkRequest::Attribute code, const QVariant& value)
    {
        (reply->*(&AttributeWriter::setAttribute))(code, value);
    }
};

QNetworkAccessManager* makeManager(QObject* parent)
{
    auto* manager = new QNetworkAccessManager(parent);
    // Redirects are followed, never from https to http.
    manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    return manager;
}

QNetworkAccessManager* guiManager()
{
    // Owned by the application object, so that it and its replies go before Qt does.
    static QPointer<QNetworkAccessManager> manager;
    // There is no lock because run calls this on the application's thread only.
    if (!manager)
        manager = makeManager(QCoreApplication::instance());
    return manager;
}

QNetworkAccessManager* threadManager()
{
    // The storage deletes a thread's manager when that thread ends, so requests sent from a worker
    // must be done with before then.
    static QThreadStorage<QNetworkAccessManager*> managers;
    if (!managers.hasLocalData())
        managers.setLocalData(makeManager(nullptr));
    return managers.localData();
}

bool isLoopback(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

using Starter = std::function<QNetworkReply*(QNetworkAccessManager*)>;

QNetworkReply* run(const QNetworkRequest& request, bool onGuiThread, const Starter& start)
{
    // A default-constructed request has an empty address and ends here, which is how the empty
    // requests of the builders turn into null replies.
    if (!isAllowedUrl(request.url()))
        return nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (!onGuiThread)
        return start(threadManager());
    if (QThread::currentThread() == app->thread())
        return start(guiManager());
    // The blocking call keeps this frame alive while the lambda writes reply by reference. The
    // same-thread case must be handled above, since a blocking call to one's own thread would
    // deadlock.
    QNetworkReply* reply = nullptr;
    QMetaObject::invokeMethod(
        app, [&] { reply = start(guiManager()); }, Qt::BlockingQueuedConnection);
    return reply;
}

} // namespace

void setNextReply(QNetworkReply* reply, QNetworkReply* next)
{
    if (reply)
        AttributeWriter::set(reply, NextReply, QVariant::fromValue(static_cast<QObject*>(next)));
}

QUrl serviceUrl(const QString& service, const QString& path)
{
    QUrl url(ServiceConfig::host(service) + path);
    if (url.scheme() == QLatin1String("http") && !isLoopback(url.host()))
        url.setScheme(QStringLiteral("https"));
    return url;
}

bool isAllowedUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && isLoopback(url.host());
}

QNetworkReply* send(const QNetworkRequest& request, bool onGuiThread)
{
    return run(request, onGuiThread, [&](QNetworkAccessManager* manager) { return manager->get(request); });
}

QNetworkReply* post(const QNetworkRequest& request, const QByteArray& body, bool onGuiThread)
{
    return run(request, onGuiThread,
               [&](QNetworkAccessManager* manager) { return manager->post(request, body); });
}

QNetworkRequest internetConnectionRequest()
{
    return QNetworkRequest(serviceUrl(QStringLiteral("api"), QStringLiteral("/api/ping")));
}

} // namespace Vesk::Service

namespace Vesk {

bool waitForNetworkReply(QNetworkReply* reply, int ms)
{
    if (!reply)
        return false;
    if (reply->isFinished())
        return true;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The reply may be deleted while the loop runs; the guard then turns null and the result is
    // false. A time-out leaves the request running.
    const QPointer<QNetworkReply> guard(reply);
    timer.start(ms);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return guard && guard->isFinished();
}

} // namespace Vesk
