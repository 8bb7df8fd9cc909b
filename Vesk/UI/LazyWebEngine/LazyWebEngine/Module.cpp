#include "Vesk/UI/LazyWebEngine/LazyWebEngine/Module.h"

#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidgetFactory.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/TextViewPage.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/WebEngineView.h"

#include "core/settings/Settings.h"
#include "platform/os/qtfree/StartupTrace.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>
#include <QWebEngineUrlScheme>

#include <mutex>

std::shared_ptr<Vesk::UI::Core::ILazyTextViewFactory> ILazyTextViewFactoryInstance()
{
    return Vesk::UI::LazyWebEngine::LazyWebEngineWidgetFactory::instance();
}

std::shared_ptr<Vesk::UI::Core::IWebEngineViewFactory> IWebEngineViewFactoryInstance()
{
    return Vesk::UI::LazyWebEngine::WebEngineViewFactory::instance();
}

void loadDependencies()
{
    // The cheapest call into the engine's widget library: it brings the
    // engine's libraries with it.
    QWebEngineCertificateError error(-207, QUrl(), false, QString());
    Q_UNUSED(error)
}

void prepareTextViewPage(QObject* owner)
{
    Vesk::UI::LazyWebEngine::TextViewPage::prepare(owner);
}

void holdPreparedTextViewPage(int ms)
{
    Vesk::UI::LazyWebEngine::TextViewPage::holdPrepared(ms);
}

void whenPreparedTextShown(QObject* context, const std::function<void()>& then)
{
    Vesk::UI::LazyWebEngine::TextViewPage::whenPreparedShown(context, then);
}

namespace Vesk::UI::LazyWebEngine {

namespace {

// Pages of one site share a renderer process: every book tab shows the same
// page of ours, and a process each would hold the engine's libraries and
// caches five times over. Pages of other sites still get processes of their
// own. Read by the engine when it starts, after the application object.
void shareRendererPerSite()
{
    const QByteArray name = QByteArrayLiteral("QTWEBENGINE_CHROMIUM_FLAGS");
    const QByteArray flag = QByteArrayLiteral("--process-per-site");
    QByteArray flags = qgetenv(name.constData());
    if (flags.split(' ').contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv(name.constData(), flags + flag);
}

} // namespace

bool declareUrlSchemes()
{
    static bool declared = false;
    static std::once_flag once;
    std::call_once(once, [] {
        if (QCoreApplication::instance())
            return;
        // Fonts of the text view: local files, read by the view's own page.
        QWebEngineUrlScheme exe("exe");
        exe.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        exe.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(exe);
        QWebEngineUrlScheme oob("oob");
        oob.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(oob);
        // The engine shares the application's GL contexts; this too must be
        // said before the application object exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        shareRendererPerSite();
        declared = true;
    });
    return declared;
}

QWebEngineProfile* profile()
{
    static QWebEngineProfile* const configured = [] {
        Vesk::Os::startupMark("engine-start");
        QWebEngineProfile* p = QWebEngineProfile::defaultProfile();
        const QString folder = Vesk::Settings::getUserDataPath() + QStringLiteral("WebEngine");
        p->setPersistentStoragePath(folder);
        p->setCachePath(folder + QStringLiteral("/Cache"));
        Vesk::Os::startupMark("engine-started");
        return p;
    }();
    return configured;
}

namespace {
// Loaded before the application object exists (by the shell's start-up or
// by a program linking the module), the module declares its schemes then.
const bool g_schemesDeclared = declareUrlSchemes();
} // namespace

} // namespace Vesk::UI::LazyWebEngine
