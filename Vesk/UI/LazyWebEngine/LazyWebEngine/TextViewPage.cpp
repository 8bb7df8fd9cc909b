#include "Vesk/UI/LazyWebEngine/LazyWebEngine/TextViewPage.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/ExeUrlSchemeHandler.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/Module.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/PageBridge.h"

#include "core/settings/Settings.h"
#include "core/text/CharProcess.h"
#include "platform/os/Desktop.h"
#include "platform/os/qtfree/StartupTrace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWidget>

#include <utility>

namespace Vesk::UI::LazyWebEngine {

namespace {

Q_LOGGING_CATEGORY(pageLog, "vesk.textview.page")

// The UTF-16 units the program does not count, as the page's script reads
// them: pairs of first and last unit.
QString countingRuleScript()
{
    QStringList pairs;
    for (const auto& range : Vesk::Utility::CharProcess::uncountedRanges())
        pairs << QStringLiteral("[%1,%2]").arg(range.first).arg(range.second);
    return QStringLiteral("window.veskUncountedRanges=[%1];").arg(pairs.join(QLatin1Char(',')));
}

// The page's faces: family, descriptors and file in the font folder (as a
// URL's path).
struct FontFaceRule
{
    const char* family;
    const char* descriptors;
    const char* file;
};

constexpr FontFaceRule kFontFaces[] = {
    {"Adobe Arabic", "font-weight:bold;", "AdobeArabic-Bold.otf"},
    {"Adobe Arabic", "font-weight:bold;font-style:italic;", "AdobeArabic-BoldItalic.otf"},
    {"Adobe Arabic", "font-style:italic;", "AdobeArabic-Italic.otf"},
    {"Adobe Arabic", "font-weight:normal;", "AdobeArabic-Regular.otf"},
    {"Vesk_Lotus", "", "Vesk_Lotus.ttf"},
    {"Vesk_Nazli", "", "Vesk_Nazli.ttf"},
    {"Vesk_LotusBold", "font-weight:bold;", "Vesk_LotusBold.ttf"},
    {"Vesk_Mitra", "", "Vesk_Mitra_0.ttf"},
    {"Vesk_Mitra", "font-weight:bold;", "Vesk_MitraBold_0.ttf"},
    {"Vesk_Nazanin", "", "Vesk_Nazanin.ttf"},
    {"Vesk_Roya", "", "Vesk_Roya.ttf"},
    {"Vesk_Roya", "font-weight:bold;", "Vesk_RoyaBold.ttf"},
    {"Vesk_Titr", "", "Vesk_Titr.ttf"},
    {"QuranTaha", "", "QuranTaha.ttf"},
    {"", "", "Scheherazade.ttf"},
    {"", "", "UTHMANICHAFS1%20VER08_2.ttf"},
    {"WebTraffic", "", "WebTraffic.ttf"},
    {"IRANSansMobile", "font-weight:bold;", "IRANSansMobile_Bold.ttf"},
    {"IRANSansMobile", "font-weight:normal;", "IRANSansMobile.ttf"},
    {"IRANSansMobile Light", "", "IRANSansMobile_Light.ttf"},
    {"IRANSansMobile Medium", "", "IRANSansMobile_Medium.ttf"},
    {"IRANSansMobile UltraLight", "", "IRANSansMobile_UltraLight.ttf"},
    {"IRANSans", "font-weight:normal;", "IRANSansMobile.ttf"},
    {"IRANSans", "font-weight:bold;", "IRANSansMobile_Bold.ttf"},
    {"IRANSans", "font-weight:200;", "IRANSansMobile_Light.ttf"},
    {"IRANSans", "font-weight:300;", "IRANSansMobile_Medium.ttf"},
    {"IRANSans", "font-weight:100;", "IRANSansMobile_UltraLight.ttf"},
    {"AdobeNaskh", "font-weight:normal;", "AdobeNaskh-Medium.otf"},
    {"Vazir", "font-weight:normal;", "Vazir.ttf"},
    {"Vazir", "font-weight:bold;", "Vazir-Bold.ttf"},
    {"Vesk_Symbol", "", "Vesk_Symbol.ttf"},
};

// The page's @font-face rules, set as the page starts. A face whose file
// the installation lacks is left out: its load would fail anyway, and
// every failed load holds up the first layout. It is kept when a font of
// the desktop has its family's name, as the declared face hides that font.
QString fontFacesScript()
{
    const QString folder = Vesk::Settings::getFontDirPath();
    QStringList installed;
    bool askedDesktop = false;
    QString rules;
    for (const FontFaceRule& face : kFontFaces) {
        const QString family = QString::fromUtf8(face.family);
        const QString file = QString::fromUtf8(face.file);
        if (!QFileInfo(folder + QUrl::fromPercentEncoding(face.file)).isFile()) {
            if (!askedDesktop) {
                installed = QFontDatabase().families();
                askedDesktop = true;
            }
            if (family.isEmpty() || !installed.contains(family, Qt::CaseInsensitive))
                continue;
        }
        rules += QStringLiteral("@font-face { font-family: \"%1\"; %2src: url(\"exe:///Font/%3\"); }\n")
                     .arg(family, QString::fromUtf8(face.descriptors), file);
    }
    const QString quoted = QString::fromUtf8(QJsonDocument(QJsonArray{rules}).toJson(QJsonDocument::Compact));
    return QStringLiteral("window.veskFontFaces=%1;").arg(quoted.mid(1, quoted.size() - 2));
}

// The channel's script, which the page would fetch from the busy main
// thread while the window is built: given with its first scripts instead.
QString channelScript()
{
    static const QString source = [] {
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(pageLog, "the web channel's script is not in the resources");
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }();
    return source;
}

QPointer<TextViewPage>& preparedPage()
{
    static QPointer<TextViewPage> page;
    return page;
}

QDeadlineTimer& preparedHold()
{
    static QDeadlineTimer until(0);
    return until;
}

void letPreparedGo(TextViewPage* page)
{
    if (preparedPage() != page)
        return;
    preparedPage() = nullptr;
    Vesk::Os::startupMark("text-view-page-unused");
    page->deleteLater();
}

// The page prepared last, until its view has drawn its first rows (null
// when no page is waited for), and who waits for that.
struct PreparedWait
{
    QPointer<TextViewPage> page;
    bool rowsLoaded = false;
    QList<QPair<QPointer<QObject>, std::function<void()>>> calls;
};

PreparedWait& preparedWait()
{
    static PreparedWait wait;
    return wait;
}

void endPreparedWait()
{
    PreparedWait& wait = preparedWait();
    wait.page = nullptr;
    const auto calls = std::exchange(wait.calls, {});
    for (const auto& call : calls)
        if (call.first)
            QMetaObject::invokeMethod(call.first, call.second, Qt::QueuedConnection);
}

// While the window that will show a prepared page is built, the main thread
// stays away from its event loop, and the engine's part of the page's load
// that runs on it (a turn at each step between the engine's threads and
// processes) waits: the renderer, started early, sat idle for the whole
// build. The engine asks for those turns with timer events posted to its
// scheduler; served between the window's own events, the load goes on
// meanwhile. Only those are served: nothing of the program's own runs
// earlier than it would. The engine's work must not run in the middle of
// the engine's own calls: it is served only at events of the program's
// widgets, not at those of a web view's widgets and windows (which the
// engine sends as it makes, shows and sizes them), and not while a view is
// made for the page. Once a view has taken it (or the loop runs) they end:
// the page's signals then reach the program's own slots. They are served
// only as widgets gain children, that is while something is being built:
// served among the events of a window being taken down, the engine's work
// ran amid that teardown and now and then corrupted the heap.
class EngineTurns : public QObject
{
public:
    explicit EngineTurns(QObject* parent) : QObject(parent)
    {
        m_since.start();
        QCoreApplication::instance()->installEventFilter(this);
    }

    static void start(QObject* page)
    {
        stop();
        if (QCoreApplication::instance())
            current() = new EngineTurns(page);
    }

    // Also from within a turn.
    static void stop()
    {
        if (EngineTurns* turns = current()) {
            QCoreApplication::instance()->removeEventFilter(turns);
            turns->deleteLater();
        }
        current() = nullptr;
    }

    static int& held()
    {
        static int count = 0;
        return count;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::ChildAdded || m_serving || held() > 0 || m_since.elapsed() < kEveryMs ||
            !receiver->isWidgetType())
            return false;
        for (QObject* up = receiver; up; up = up->parent())
            if (up->inherits("QWebEngineView"))
                return false;
        m_serving = true;
        // No other part of the program posts timer events.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::Timer);
        m_serving = false;
        m_since.restart();
        return false;
    }

private:
    static QPointer<EngineTurns>& current()
    {
        static QPointer<EngineTurns> turns;
        return turns;
    }

    static constexpr qint64 kEveryMs = 2;
    QElapsedTimer m_since;
    bool m_serving = false;
};

} // namespace

TextViewPage::~TextViewPage()
{
    if (preparedWait().page == this)
        endPreparedWait();
}

TextViewPage::TextViewPage(QObject* parent) : QWebEnginePage(Vesk::UI::LazyWebEngine::profile(), parent)
{
    QWebEngineSettings* s = settings();
    // Book text reaches nothing outside and leaves the clipboard to the
    // application's copy command.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);

    static const QString rule = countingRuleScript();
    QWebEngineScript script;
    script.setName(QStringLiteral("veskCountingRule"));
    script.setSourceCode(rule + fontFacesScript());
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    scripts().insert(script);
    QWebEngineScript channel;
    channel.setName(QStringLiteral("veskChannel"));
    channel.setSourceCode(channelScript());
    channel.setInjectionPoint(QWebEngineScript::DocumentCreation);
    channel.setWorldId(QWebEngineScript::MainWorld);
    channel.setRunsOnSubFrames(false);
    scripts().insert(channel);

    static quint64 pages = 0;
    m_documentMark = QStringLiteral("vesk-page-%1").arg(++pages);
    connect(this, &QWebEnginePage::loadStarted, this, [this] { m_loaded = false; });
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool ok) { m_loaded = ok; });
}

QUrl TextViewPage::pageUrl()
{
    return QUrl(QStringLiteral("qrc:/Resources/index2.html"));
}

QString TextViewPage::documentMark() const
{
    return m_documentMark;
}

void TextViewPage::open(PageBridge* bridge)
{
    QWebEngineProfile* p = profile();
    if (!p->urlSchemeHandler(QByteArrayLiteral("exe")))
        p->installUrlSchemeHandler(QByteArrayLiteral("exe"), ExeUrlSchemeHandler::instance());
    auto* channel = new QWebChannel(this);
    setWebChannel(channel);
    m_bridge = bridge;
    channel->registerObject(QStringLiteral("myQt"), bridge);
    if (Vesk::Os::startupTraceOn()) {
        connect(this, &QWebEnginePage::loadStarted, [] { Vesk::Os::startupMarkOnce("page-load-started"); });
        connect(this, &QWebEnginePage::loadFinished, [] { Vesk::Os::startupMarkOnce("page-loaded"); });
    }
    QUrl url = pageUrl();
    url.setFragment(m_documentMark);
    load(url);
    Vesk::Os::startupMarkOnce("page-loading");
}

PageBridge* TextViewPage::bridge() const
{
    return m_bridge;
}

bool TextViewPage::loaded() const
{
    return m_loaded;
}

TextViewPage* TextViewPage::prepare(QObject* owner)
{
    if (preparedPage())
        return preparedPage();
    auto* page = new TextViewPage(owner);
    page->open(new PageBridge(page));
    preparedPage() = page;
    PreparedWait& wait = preparedWait();
    if (wait.page)
        endPreparedWait();
    wait.page = page;
    wait.rowsLoaded = false;
    EngineTurns::start(page);
    // Posted now, so run once the event loop runs: the window is shown by
    // then, and its view has taken the page if it was to show one.
    QTimer::singleShot(0, page, [page] {
        // The event loop serves the engine from now on.
        EngineTurns::stop();
        if (preparedPage() != page)
            return;
        // A held page is still waited for: what waits would otherwise run
        // while the view meant for it draws its first rows. Let go, it ends
        // the wait as it goes.
        const qint64 held = preparedHold().remainingTime();
        if (held > 0) {
            QTimer::singleShot(int(held), page, [page] { letPreparedGo(page); });
            return;
        }
        if (preparedWait().page == page)
            endPreparedWait();
        letPreparedGo(page);
    });
    return page;
}

void TextViewPage::holdPrepared(int ms)
{
    preparedHold().setRemainingTime(ms);
}

TextViewPage* TextViewPage::takePrepared()
{
    TextViewPage* page = preparedPage();
    preparedPage() = nullptr;
    // Once a view has the page, what the engine's turns deliver reaches the
    // program's own slots, which must not run inside another widget's event.
    EngineTurns::stop();
    return page;
}

TextViewPage::EngineTurnsHeld::EngineTurnsHeld()
{
    ++EngineTurns::held();
}

TextViewPage::EngineTurnsHeld::~EngineTurnsHeld()
{
    --EngineTurns::held();
}

void TextViewPage::whenPreparedShown(QObject* context, const std::function<void()>& then)
{
    PreparedWait& wait = preparedWait();
    if (!wait.page) {
        QMetaObject::invokeMethod(context, then, Qt::QueuedConnection);
        return;
    }
    // A page that never gets its rows (its renderer gone, say) keeps no one
    // waiting for long.
    if (wait.calls.isEmpty())
        QTimer::singleShot(kPreparedShownLimitMs, wait.page, [page = wait.page.data()] {
            if (preparedWait().page == page)
                endPreparedWait();
        });
    wait.calls.append({context, then});
}

void TextViewPage::rowsLoaded(const PageBridge* bridge)
{
    PreparedWait& wait = preparedWait();
    if (!wait.page || wait.rowsLoaded || wait.page->bridge() != bridge)
        return;
    wait.rowsLoaded = true;
    // A page not shown draws no frames.
    QWidget* view = wait.page->view();
    if (!view || !view->isVisible()) {
        endPreparedWait();
        return;
    }
    // The rows are on the screen when the page starts its second frame
    // from now (the first one draws them).
    wait.page->runJavaScript(QStringLiteral(
        "requestAnimationFrame(function(){requestAnimationFrame(function(){myqt.rowsDrawn();});});"));
}

void TextViewPage::rowsDrawn(const PageBridge* bridge)
{
    PreparedWait& wait = preparedWait();
    if (wait.page && wait.rowsLoaded && wait.page->bridge() == bridge)
        endPreparedWait();
}

bool TextViewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && type != NavigationTypeLinkClicked &&
        url.adjusted(QUrl::NormalizePathSegments | QUrl::RemoveFragment) == pageUrl())
        return true;
    // Links of the text: web addresses open in the desktop's browser,
    // anything else (files, other schemes, the program's own) is dropped.
    if (type == NavigationTypeLinkClicked &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
        Vesk::Os::Desktop::instance()->openExternal(url);
    return false;
}

void TextViewPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                            int line, const QString& source)
{
    if (level == ErrorMessageLevel)
        qCWarning(pageLog).noquote() << source << line << message;
    else
        qCDebug(pageLog).noquote() << source << line << message;
}

} // namespace Vesk::UI::LazyWebEngine
