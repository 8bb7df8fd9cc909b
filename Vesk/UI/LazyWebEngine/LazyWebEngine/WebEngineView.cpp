#include "Vesk/UI/LazyWebEngine/LazyWebEngine/WebEngineView.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/Module.h"

#include "Vesk/UI/Core/StaticInvoker/StaticInvoker.h"

#include "core/serialization/Serialization.h"
#include "core/settings/Settings.h"
#include "platform/os/ProcessEnd.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QPointer>
#include <QWebChannel>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineView>

#include <mutex>

void UrlSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QString mime = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).name();
    auto* data = new QByteArray();
    auto* buffer = new QBuffer(data, job);
    QObject::connect(buffer, &QObject::destroyed, [data] { delete data; });
    job->reply(mime.toLatin1(), buffer);
    job->fail(QWebEngineUrlRequestJob::NoError);
}

namespace Vesk::UI::LazyWebEngine {

namespace {

const Vesk::UI::Core::StaticInvoker g_registration([] {
    Vesk::UI::queueSerializableObjectRegistration<WebEngineView>();
});

// A page whose scripts reach the registered objects only while it shows one
// of the program's own pages: the page's channel is taken away before the
// frame goes anywhere else and given back when it returns.
class BridgePage : public QWebEnginePage
{
public:
    explicit BridgePage(QObject* parent) : QWebEnginePage(Vesk::UI::LazyWebEngine::profile(), parent)
    {
        // A site's page that came and ran its scripts leaves storage that
        // reaches its files only as the engine shuts down (see WebEngineView).
        connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (ok && m_atSite)
                Vesk::Os::ProcessEnd::requireOrderlyEnd("a site's page was shown");
        });
    }

    void setChannel(QWebChannel* channel)
    {
        m_channel = channel;
        setWebChannel(m_trusted ? channel : nullptr);
    }
    QWebChannel* channel() const { return m_channel; }

    // The program opens an address (or HTML of its own with a base
    // address): that address's site becomes one of its own.
    void programLoad(const QUrl& url)
    {
        m_ownSite = isWeb(url) ? url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                              QUrl::RemoveUserInfo)
                               : QUrl();
        m_programLoad = true;
        trust(true);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame) {
            const bool program = m_programLoad && type == NavigationTypeTyped;
            m_programLoad = false;
            // The program's own HTML with a web address as its base runs as
            // that site.
            m_atSite = isWeb(url) || (program && !m_ownSite.isEmpty());
            trust(program || isOwn(url));
        }
        return true;
    }

private:
    static bool isWeb(const QUrl& url)
    {
        return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    }

    bool isOwn(const QUrl& url) const
    {
        if (url.scheme() == QLatin1String("qrc"))
            return true;
        if (url.isLocalFile()) {
            const QString root = QDir(Vesk::Settings::getApplicationDirPath()).canonicalPath();
            const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
            return !root.isEmpty() && file.startsWith(root + QLatin1Char('/'));
        }
        return isWeb(url) && m_ownSite.isValid() && !m_ownSite.isEmpty() &&
               url.scheme() == m_ownSite.scheme() && url.host() == m_ownSite.host() &&
               url.port(-1) == m_ownSite.port(-1);
    }

    void trust(bool trusted)
    {
        m_trusted = trusted;
        if (webChannel() != (trusted ? m_channel.data() : nullptr))
            setWebChannel(trusted ? m_channel.data() : nullptr);
    }

    QPointer<QWebChannel> m_channel;
    QUrl m_ownSite;
    bool m_programLoad = false;
    bool m_atSite = false;
    bool m_trusted = true;
};

BridgePage* bridgePageOf(QWebEngineView* view)
{
    return view ? dynamic_cast<BridgePage*>(view->page()) : nullptr;
}

} // namespace

WebEngineView::WebEngineView(QWidget* parent) : IWebEngineView(parent)
{
    static UrlSchemeHandler* const handler = new UrlSchemeHandler();
    static std::once_flag installed;
    std::call_once(installed, [] {
        if (!Vesk::UI::LazyWebEngine::profile()->urlSchemeHandler(QByteArrayLiteral("oob")))
            Vesk::UI::LazyWebEngine::profile()->installUrlSchemeHandler(QStringLiteral("oob").toUtf8(),
                                                                        handler);
        // A site's cookies and storage reach their files only as the engine
        // shuts down: a process where a site set a cookie, or where a site's
        // page came and its scripts ran, ends the orderly way. A page that
        // could not be fetched (no network) leaves nothing.
        QWebEngineCookieStore* cookies = Vesk::UI::LazyWebEngine::profile()->cookieStore();
        const auto changed = [] { Vesk::Os::ProcessEnd::requireOrderlyEnd("a site's cookies changed"); };
        QObject::connect(cookies, &QWebEngineCookieStore::cookieAdded, cookies, changed);
        QObject::connect(cookies, &QWebEngineCookieStore::cookieRemoved, cookies, changed);
    });

    m_view = new QWebEngineView(this);
    m_view->setPage(new BridgePage(m_view));
    // Nothing answers the request: the engine's own menu never shows.
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(m_view, &QWebEngineView::urlChanged, this, &IWebEngineView::urlChanged);
    connect(m_view, &QWebEngineView::loadFinished, this, &IWebEngineView::loadFinished);
    connect(m_view->page(), &QWebEnginePage::linkHovered, this, &IWebEngineView::linkHovered);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        delete m_view;
        m_view = nullptr;
    });
}

WebEngineView::~WebEngineView() = default;

void WebEngineView::setHtml(const QString& html, const QUrl& baseUrl)
{
    if (!m_view)
        return;
    if (BridgePage* page = bridgePageOf(m_view))
        page->programLoad(baseUrl);
    m_view->setHtml(html, baseUrl);
}

void WebEngineView::runJavaScript(const QString& script, std::function<void(const QVariant&)> callback)
{
    if (!m_view || !m_view->page())
        return;
    if (callback)
        m_view->page()->runJavaScript(script, callback);
    else
        m_view->page()->runJavaScript(script);
}

void WebEngineView::registerObject(const QString& name, QObject* object)
{
    BridgePage* page = bridgePageOf(m_view);
    if (!page)
        return;
    auto* channel = new QWebChannel(page);
    channel->registerObject(name, object);
    page->setChannel(channel);
}

void WebEngineView::deregisterObject(const QString& name, QObject* object)
{
    BridgePage* page = bridgePageOf(m_view);
    QWebChannel* channel = page ? page->channel() : nullptr;
    if (!channel)
        return;
    if (channel->registeredObjects().contains(name))
        channel->deregisterObject(object);
}

void WebEngineView::setPluginsEnabled(bool enabled)
{
    if (m_view)
        m_view->settings()->setAttribute(QWebEngineSettings::PluginsEnabled, enabled);
}

void WebEngineView::setPlaybackRequiresGesture(bool required)
{
    if (m_view)
        m_view->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, required);
}

void WebEngineView::backward()
{
    if (m_view && m_view->page())
        m_view->page()->triggerAction(QWebEnginePage::Back);
}

void WebEngineView::forward()
{
    if (m_view && m_view->page())
        m_view->page()->triggerAction(QWebEnginePage::Forward);
}

QString WebEngineView::url() const
{
    return m_view ? m_view->url().toString() : QString();
}

void WebEngineView::setUrl(const QUrl& url)
{
    if (!m_view)
        return;
    // No address for a view that has shown nothing stays blank as it is:
    // loading it would start an engine process for the empty page, as the
    // program starts (the store page is made with none).
    if (url.isEmpty() && m_view->url().isEmpty())
        return;
    if (BridgePage* page = bridgePageOf(m_view))
        page->programLoad(url);
    m_view->setUrl(url);
}

QDataStream& operator<<(QDataStream& stream, const WebEngineView&)
{
    return stream;
}

QDataStream& operator>>(QDataStream& stream, WebEngineView&)
{
    return stream;
}

WebEngineViewFactory::~WebEngineViewFactory() = default;

Vesk::UI::Core::IWebEngineView* WebEngineViewFactory::create(QWidget* parent) const
{
    return new WebEngineView(parent);
}

std::shared_ptr<WebEngineViewFactory> WebEngineViewFactory::instance()
{
    static const std::shared_ptr<WebEngineViewFactory> factory = std::make_shared<WebEngineViewFactory>();
    return factory;
}

} // namespace Vesk::UI::LazyWebEngine
