/*
 * Signs the device out, either through the account service or locally. A device with a visitor ID
 * first asks the service to unregister it, and the reply's handler then does the signing out;
 * otherwise, or when the service cannot be told and the local way is taken, the stored account is
 * cleared here and `loggedOut` is emitted.
 */
#include "Vesk/UI/Core/AppRunner/LogOut.h"

#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/service/Network.h"
#include "core/service/Requests.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include <QAbstractButton>
#include <QNetworkReply>
#include <QPointer>

namespace Vesk::UI {

QNetworkReply* sendContentRequest(const std::function<QNetworkRequest()>& builder)
{
    const QNetworkRequest request = builder();
    auto* handler = new Service::Content::ReplyHandler(request.url(), nullptr);
    // Without a reply nothing would ever complete the handler, which has no parent, so it is
    // released here.
    QNetworkReply* reply = Service::IReplyHandler::handle(Service::send(request, true), handler);
    if (!reply)
        handler->deleteLater();
    return reply;
}

namespace {
// Whether the service confirmed that the device left.
bool tellService()
{
    // The pointer turns null if the reply is deleted during the wait, hence the checks before each
    // later use.
    QPointer<QNetworkReply> reply = sendContentRequest(&Service::Content::Request::unregisterDevice);
    const bool answered = waitForNetworkReply(reply, kLogOutReplyTimeoutMs);
    // A reply that comes after the user gave up on it must change nothing.
    if (!answered && reply)
        reply->abort();
    // An answer alone is not enough: an error reply that arrives in time leaves the visitor ID
    // stored and counts as not told.
    return reply && answered && Settings::visitorId().isEmpty();
}
} // namespace

bool logOut(QWidget* parent, bool ask, bool offerOffline)
{
    if (Settings::iVeskPersonId().isEmpty() && Settings::visitorId().isEmpty())
        return true;
    if (ask &&
        Core::MessageBox::question(
            parent, vesk::tr("Log out"),
            vesk::tr("If you log out, all your data from this device will be deleted.\nAre you sure?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
        return false;

    if (!Settings::visitorId().isEmpty()) {
        for (;;) {
            // Told, the reply's handler has already logged the device out.
            if (tellService())
                return true;
            // Without the offer, one failed attempt leads straight to the local log-out. With it,
            // each Retry sends a new request and waits up to kLogOutReplyTimeoutMs again.
            if (!offerOffline)
                break;
            const auto answer = Core::MessageBox::warning(
                parent, vesk::tr("Log out"),
                vesk::tr("Cannot connect to the server.\nMay be you don't have a connection with the "
                         "Internet.\nEither you can retry or you can log out whitout informing the server."),
                QMessageBox::Ok | QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry,
                [](Core::MessageBox& box) {
                    box.button(QMessageBox::Ok)->setText(vesk::tr("Log out without informing the server"));
                });
            if (answer == QMessageBox::Retry)
                continue;
            if (answer != QMessageBox::Ok)
                return false;
            break;
        }
    }
    // Cleared before the signal, since slots such as addUserEmailToCrashReport() read the settings
    // during the emit.
    Settings::clearUserInfo();
    emit ApplicationController::instance()->loggedOut();
    return true;
}

} // namespace Vesk::UI
