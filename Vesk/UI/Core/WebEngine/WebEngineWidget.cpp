/*
 * Wraps an inner web view in a stack of three pages: the web page at 0, progress at 1 and a
 * message at 2. setUrl starts the load and a connection check side by side; each sets its own
 * flag, and showWebEngine switches to page 0 only when both are true, whichever came last. A
 * failed load, a failed check or the timeout brings up the error page, whose buttons lead to retry
 * and reject. Calls passed on to the inner view first test it for null.
 */
#include "Vesk/UI/Core/WebEngine/WebEngineWidget.h"

#include "core/base/LambdaQObjectSingleShotSlot.h"
#include "core/i18n/Translation.h"
#include "core/serialization/Serialization.h"
#include "core/service/Network.h"
#include "ui_WebEngine.h"
#include "Vesk/UI/Core/Frame/Frame.h"
#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QNetworkReply>
#include <QPushButton>
#include <QTimer>

namespace Vesk::UI {

namespace {
using Core::StaticInvoker;
const StaticInvoker registration([] { Vesk::UI::queueSerializableObjectRegistration<WebEngineWidget>(); });

constexpr int kCheckTimeoutMs = 5000;
} // namespace

WebEngineWidget::WebEngineWidget(QWidget* parent) : WebEngineWidget(QUrl(), parent) {}

WebEngineWidget::WebEngineWidget(const QUrl& url, QWidget* parent)
    : Core::IWebEngineView(parent), ui(std::make_unique<Ui::WebEngine>())
{
    ui->setupUi(this);
    ui->stackedWidget->setCurrentIndex(1);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &WebEngineWidget::retry);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &WebEngineWidget::reject);

    m_pageTitle = windowTitle();
    // Follows titles set from outside. The connection is direct because m_ownTitle is true only
    // while setWindowTitle runs; a queued call would find it false again and keep the widget's own
    // title as the page's.
    connect(
        this, &QWidget::windowTitleChanged, this,
        [this](const QString& title) {
            if (!m_ownTitle)
                m_pageTitle = title;
        },
        Qt::DirectConnection);

    m_webView = Core::IWebEngineViewFactory::createEx(ui->pageWebEngineWidget, QUrl());
    if (!m_webView)
        return;
    // Connected before the URL is set, so that no signal of the load is missed. onLoadFinished is
    // connected ahead of the forwarded loadFinished, so the widget's state is up to date when
    // outside listeners hear of it.
    connect(m_webView, &Core::IWebEngineView::loadFinished, this, &WebEngineWidget::onLoadFinished);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WebEngineWidget::deleteWebEngine);
    connect(m_webView, &Core::IWebEngineView::urlChanged, this, &Core::IWebEngineView::urlChanged);
    connect(m_webView, &Core::IWebEngineView::linkHovered, this, &Core::IWebEngineView::linkHovered);
    connect(m_webView, &Core::IWebEngineView::loadFinished, this, &Core::IWebEngineView::loadFinished);
    m_webView->setUrl(url);
}

WebEngineWidget::~WebEngineWidget() = default;

void WebEngineWidget::setHtml(const QString& html, const QUrl& baseUrl)
{
    if (m_webView)
        m_webView->setHtml(html, baseUrl);
}

void WebEngineWidget::runJavaScript(const QString& script, std::function<void(const QVariant&)> callback)
{
    if (m_webView)
        m_webView->runJavaScript(script, std::move(callback));
}

void WebEngineWidget::registerObject(const QString& name, QObject* object)
{
    if (m_webView)
        m_webView->registerObject(name, object);
}

void WebEngineWidget::deregisterObject(const QString& name, QObject* object)
{
    if (m_webView)
        m_webView->deregisterObject(name, object);
}

void WebEngineWidget::setPluginsEnabled(bool enabled)
{
    if (m_webView)
        m_webView->setPluginsEnabled(enabled);
}

void WebEngineWidget::setPlaybackRequiresGesture(bool required)
{
    if (m_webView)
        m_webView->setPlaybackRequiresGesture(required);
}

void WebEngineWidget::setCancelButtonVisibility(bool visible)
{
    m_cancelButtonVisible = visible;
    // Setting the standard buttons builds them anew, so pointers taken earlier from button() do
    // not survive. The constructor's connections are made to the box itself and stay.
    const QDialogButtonBox::StandardButtons buttons = ui->buttonBox->standardButtons();
    ui->buttonBox->setStandardButtons(
        visible ? buttons | QDialogButtonBox::Cancel
                : buttons & ~QDialogButtonBox::StandardButtons(QDialogButtonBox::Cancel));
}

void WebEngineWidget::setUrl(const QUrl& url)
{
    m_requestedUrl = url;
    if (m_webView)
        m_webView->setUrl(url);
    // The busy page must come up before the check, which can put up the error page within the same
    // call when it gets no reply object. The null title leaves the window title alone.
    showOwnMessage(true, nullptr, QT_TRANSLATE_NOOP("vesk", "Checking the Internet connection...\nPlease wait."));
    m_connectionConfirmed = false;
    m_pageLoaded = false;
    checkInternetConnection();
    // The timeout looks only at the connection: once that is confirmed, a slow page just keeps the
    // busy page up. A check that succeeds after the timeout still leads to the page, through
    // showWebEngine.
    QTimer::singleShot(kCheckTimeoutMs, this, [this] {
        if (!m_connectionConfirmed)
            showNoInternetConnectionMessage();
    });
}

void WebEngineWidget::onLoadFinished(bool ok)
{
    m_pageLoaded = ok;
    if (!ok)
        showNoInternetConnectionMessage();
    else if (m_connectionConfirmed)
        showWebEngine();
}

void WebEngineWidget::showWebEngine()
{
    if (!m_connectionConfirmed || !m_pageLoaded)
        return;
    setWindowTitle(m_pageTitle);
    ui->stackedWidget->setCurrentIndex(0);
}

void WebEngineWidget::setPageTitleAside(const QString& title)
{
    // The titles of the busy and error pages are not the page's: once the
    // page shows again, its owner's title comes back with it.
    m_ownTitle = true;
    setWindowTitle(title);
    m_ownTitle = false;
}

void WebEngineWidget::showMessage(const QString& title, const QString& message)
{
    // Forgets the widget's own message, so that a text given by another caller is not replaced by
    // it at a language change.
    m_ownMessage = {};
    if (!title.isEmpty())
        setPageTitleAside(title);
    ui->labelErrorMessage->setText(message);
    ui->stackedWidget->setCurrentIndex(2);
}

void WebEngineWidget::showProgress(const QString& title, const QString& message)
{
    m_ownMessage = {};
    if (!title.isEmpty())
        setPageTitleAside(title);
    ui->labelProgress->setText(message);
    ui->stackedWidget->setCurrentIndex(1);
}

void WebEngineWidget::retry()
{
    setUrl(m_requestedUrl);
}

void WebEngineWidget::reject()
{
    emit rejected();
}

void WebEngineWidget::deleteWebEngine()
{
    // Runs at application quit and after the dialog ends, so it may run twice; deleting null does
    // nothing. Calls to be passed on after this find no view and are dropped.
    delete m_webView.data();
    m_webView = nullptr;
}

void WebEngineWidget::checkInternetConnection()
{
    auto* handler = new LambdaQObjectSingleShotSlot<QNetworkReply*>(
        [this](QNetworkReply* reply) {
            m_connectionConfirmed = reply->error() == QNetworkReply::NoError;
            if (!m_connectionConfirmed)
                showNoInternetConnectionMessage();
            else
                showWebEngine();
        },
        this);
    QNetworkReply* reply = Service::send(Service::internetConnectionRequest(), true);
    // Without a reply no signal will ever reach the handler, so it is deleted here and the failure
    // is shown at once.
    if (!reply) {
        delete handler;
        showNoInternetConnectionMessage();
        return;
    }
    // finished does not carry the reply, so a second slot binds it and hands it to the handler. If
    // the reply is destroyed unfinished, this slot goes with it.
    auto* waiting = new LambdaQObjectSingleShotSlot<>([handler, reply] { handler->call(reply); }, handler);
    connect(reply, &QNetworkReply::finished, waiting, &LambdaQObjectSingleShotSlot<>::call);
    connect(reply, &QObject::destroyed, waiting, &QObject::deleteLater);
    // The check's reply is of no use once it has been looked at.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
}

void WebEngineWidget::showNoInternetConnectionMessage()
{
    showOwnMessage(false, QT_TRANSLATE_NOOP("vesk", "Error"),
                   QT_TRANSLATE_NOOP(
                       "vesk", "There is no connection to the Internet.\nPlease check the connection and try again."));
}

void WebEngineWidget::showOwnMessage(bool progress, const char* title, const char* message)
{
    const QString shownTitle = title ? vesk::tr(title) : QString();
    if (progress)
        showProgress(shownTitle, vesk::tr(message));
    else
        showMessage(shownTitle, vesk::tr(message));
    // Set last, since showProgress and showMessage clear it. The texts are kept untranslated so
    // that they can be translated afresh.
    m_ownMessage = {progress, title, message};
}

void WebEngineWidget::changeEvent(QEvent* event)
{
    // The message is shown again only while its page is still the current one; otherwise a
    // language change would push aside a web page already on view.
    const int page = m_ownMessage.progress ? 1 : 2;
    if (event->type() == QEvent::LanguageChange && m_ownMessage.message &&
        ui->stackedWidget->currentIndex() == page)
        showOwnMessage(m_ownMessage.progress, m_ownMessage.title, m_ownMessage.message);
    IWebEngineView::changeEvent(event);
}

QDialog::DialogCode WebEngineWidget::execWebEngineDialog(const QUrl& url, QWidget* parent)
{
    // Through setUrl, so that the page shows once the connection is
    // confirmed: a page given to the constructor is never checked, and
    // would stay behind the busy page.
    auto* widget = new WebEngineWidget(QUrl(), nullptr);
    widget->setUrl(url);
    return execWebEngineDialogHelper(widget, parent);
}

QDialog::DialogCode WebEngineWidget::execWebEngineDialogHelper(WebEngineWidget* widget, QWidget* parent)
{
    Core::Frame* frame = Core::Frame::create(widget, parent);
    connect(widget, &WebEngineWidget::accepted, frame, &QDialog::accept);
    connect(widget, &WebEngineWidget::rejected, frame, &QDialog::reject);
    frame->resize(800, 600);
    // The widget can be destroyed while the dialog runs, hence the guard. The inner view is
    // deleted at once, ahead of the frame, whose deletion waits for the event loop.
    const QPointer<WebEngineWidget> guard(widget);
    const int result = frame->exec();
    if (guard)
        guard->deleteWebEngine();
    frame->deleteLater();
    return result == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected;
}

// Nothing of the widget is written, and the reading operator takes nothing out, so the two stay in
// step within a stream that holds other values.
QDataStream& operator<<(QDataStream& stream, const WebEngineWidget&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, WebEngineWidget&)
{
    return stream;
}

} // namespace Vesk::UI
