/*
 * Loads the sign-in page and follows its address changes until one of them starts a network reply.
 * The constructor connects urlChanged and then loads either the log-out page or the address from
 * loginUrl, which also stores the companion string. onUrlChanged hands both address and companion
 * to the service; while a reply is being handled, m_handlingReply keeps onLoadFinished from
 * acting. watchReply follows the chain of requests to its end, and accepted then ends the dialog
 * that execLoginDialog runs.
 */
#include "Vesk/UI/Core/Login/LoginWidget.h"

#include "core/base/LambdaQObjectSingleShotSlot.h"
#include "core/i18n/Translation.h"
#include "core/serialization/Serialization.h"
#include "core/service/Account.h"
#include "core/service/Network.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"

#include <QDataStream>
#include <QNetworkReply>

namespace Vesk::UI {

namespace {
using Core::StaticInvoker;
const StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<LoginWidget>(); });

// Calls `done` for `receiver` once the reply, and every reply that its
// NextReply attribute names after it, has finished.
void watchReply(QNetworkReply* reply, QObject* receiver, const std::function<void()>& done)
{
    if (!reply || !receiver || !done)
        return;
    // Both pointers are guarded because either object may be gone when the slot runs; `done` may
    // hold a plain pointer to the receiver, so it must not run without it.
    const QPointer<QNetworkReply> guardedReply(reply);
    const QPointer<QObject> guardedReceiver(receiver);
    auto* slot = new LambdaQObjectSingleShotSlot<>(
        [guardedReply, guardedReceiver, done] {
            if (!guardedReceiver)
                return;
            QObject* next =
                guardedReply ? guardedReply->attribute(Service::NextReply).value<QObject*>() : nullptr;
            // With reply A naming B as its next, the end of A starts a new watch on B, and `done`
            // runs when B, which names none, has ended.
            if (auto* nextReply = qobject_cast<QNetworkReply*>(next))
                watchReply(nextReply, guardedReceiver, done);
            else
                done();
        },
        receiver);
    // A finished reply does not emit finished again, so the slot is called directly; waiting for
    // the signal would leave `done` uncalled.
    if (reply->isFinished()) {
        slot->call();
        return;
    }
    QObject::connect(reply, &QNetworkReply::finished, slot, &LambdaQObjectSingleShotSlot<>::call);
    QObject::connect(reply, &QObject::destroyed, slot, &QObject::deleteLater);
}
} // namespace

LoginWidget::LoginWidget(QWidget* parent) : LoginWidget(false, parent) {}

LoginWidget::LoginWidget(bool logOutFirst, QWidget* parent)
    : WebEngineWidget(QUrl(), parent), m_logOutFirst(logOutFirst)
{
    setWindowTitle(vesk::tr("Log in"));
    connect(this, &Core::IWebEngineView::urlChanged, this, &LoginWidget::onUrlChanged);
    WebEngineWidget::setUrl(m_logOutFirst ? Service::iVesk::Request::logoutWeb() : loginUrl());
}

// Fetches the page address and keeps the companion string of that same request, so the two stay a
// pair for onUrlChanged.
QUrl LoginWidget::loginUrl()
{
    const QPair<QUrl, QString> page = Service::iVesk::Request::loginWeb();
    m_companion = page.second;
    return page.first;
}

void LoginWidget::onLoadFinished(bool ok)
{
    if (m_handlingReply)
        return;
    // Only a successful load of the log-out page leads on to sign-in. Clearing the flag first
    // keeps the sign-in page's own load from starting this again.
    if (m_logOutFirst && ok) {
        m_logOutFirst = false;
        setUrl(loginUrl());
        return;
    }
    WebEngineWidget::onLoadFinished(ok);
}

void LoginWidget::onUrlChanged(const QUrl& url)
{
    m_handlingReply = true;
    QNetworkReply* reply = Service::iVesk::ReplyHandler(nullptr, nullptr).loginWeb({url, m_companion});
    if (reply) {
        // The sign-in is complete when its last request has ended. The
        // replies stay on the thread that sent them; the core lets each go
        // once it has been handled.
        watchReply(reply, this, [this] { emit accepted(); });
        showProgress(QString(), vesk::tr("Logging in...\nPlease wait."));
    } else if (Service::iVesk::Request::isReplyUrl(url)) {
        // m_handlingReply stays set here, so the end of this page's load does not reach the base
        // class while the message is shown.
        showMessage(vesk::tr("Error"), vesk::tr("Login Failed."));
    } else {
        m_handlingReply = false;
    }
}

QDialog::DialogCode LoginWidget::execLoginDialog(QWidget* parent)
{
    return execLoginDialog(false, parent);
}

QDialog::DialogCode LoginWidget::execLoginDialog(bool logOutFirst, QWidget* parent)
{
    const QDialog::DialogCode result =
        execWebEngineDialogHelper(new LoginWidget(logOutFirst, nullptr), parent);
    // The messages do not change the result: a caller still gets Accepted when the person id is
    // empty.
    if (result == QDialog::Accepted) {
        if (Settings::iVeskPersonId().isEmpty()) {
            Core::MessageBox::critical(parent, vesk::tr("Log in"),
                                       vesk::tr("An error occured during logging in."), QMessageBox::Ok,
                                       QMessageBox::NoButton);
        } else {
            const QString visitorError = Settings::visitorErrorMessage(false);
            if (!visitorError.isEmpty())
                Core::MessageBox::critical(parent, vesk::tr("Log in"), visitorError, QMessageBox::Ok);
        }
    }
    return result;
}

// The widget puts nothing into the stream and its counterpart takes nothing out; the two must
// change together.
QDataStream& operator<<(QDataStream& stream, const LoginWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, LoginWidget&)
{
    return stream;
}

} // namespace Vesk::UI
