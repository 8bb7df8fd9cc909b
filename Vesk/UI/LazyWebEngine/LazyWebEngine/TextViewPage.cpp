#include "Vesk/UI/LazyWebEngine/LazyWebEngine/TextViewPage.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/Module.h"

#include "core/text/CharProcess.h"
#include "platform/os/Desktop.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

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

} // namespace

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
    script.setSourceCode(rule);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    scripts().insert(script);
}

QUrl TextViewPage::pageUrl()
{
    return QUrl(QStringLiteral("qrc:/Resources/index2.html"));
}

bool TextViewPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && type != NavigationTypeLinkClicked &&
        url.adjusted(QUrl::NormalizePathSegments) == pageUrl())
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
