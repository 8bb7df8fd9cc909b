// The launch's floor: a minimal program that starts Qt and the web engine and
// paints a static page of the rows the reader first showed, as the reader's
// text view had them (its page with its style sheets and fonts, scripts taken
// out). bench_launch starts it as it starts the reader and reads the same
// "startup <step> <ns>" marks from its stderr. The page comes from the file
// the launch probe wrote: a first line "<width> <height> <scrollTop>", then
// the page. Past its paragraph it tells the page's own times of its load, as
// the probe does the reader's.
#include "bench/launch/PageTimes.h"
#include "bench/launch/RowRect.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <ctime>

namespace {

long long nowNs(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

void markAt(const char* step, long long monotonicNs)
{
    std::fprintf(stderr, "startup %s %lld\n", step, monotonicNs);
    std::fflush(stderr);
}

// The page's fonts, "exe:///Font/<file>", from the installation's font
// folder, as the reader serves them.
class Fonts : public QWebEngineUrlSchemeHandler
{
public:
    explicit Fonts(const QString& root) : m_folder(QDir(root + QStringLiteral("/Font")).canonicalPath()) {}
    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QString path = QFileInfo(m_folder + job->requestUrl().path(QUrl::FullyDecoded).mid(5))
                                 .canonicalFilePath();
        QFile file(path);
        if (m_folder.isEmpty() || !path.startsWith(m_folder + QLatin1Char('/')) ||
            !file.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* buffer = new QBuffer(job);
        buffer->setData(file.readAll());
        buffer->open(QIODevice::ReadOnly);
        job->reply(path.endsWith(QLatin1String(".otf")) ? "font/otf" : "font/ttf", buffer);
    }

private:
    QString m_folder;
};

// As the launch probe asks the reader's page: a row is in view, and two
// frames later it is on the screen; the page's own time of that.
const char* const kProbe =
    "(function(){if(window.__launchPainted)return window.__launchPainted;"
    "if(!window.__launchAsked&&(function(){var e=document.querySelector('#mainElement>div');"
    "return !!e&&e.getBoundingClientRect().top<innerHeight;})()){window.__launchAsked=true;"
    "requestAnimationFrame(function(){requestAnimationFrame(function(){"
    "window.__launchPainted=performance.timeOrigin+performance.now();});});}return 0;})()";

} // namespace

int main(int argc, char** argv)
{
    QWebEngineUrlScheme exe("exe");
    exe.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    exe.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(exe);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    markAt("application", nowNs(CLOCK_MONOTONIC));
    const QString page = qEnvironmentVariable("VESK_LAUNCH_PAGE");
    const QString root = qEnvironmentVariable("VESK_LAUNCH_ROOT");
    QFile file(page);
    if (page.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no page to show: set VESK_LAUNCH_PAGE\n");
        return 1;
    }
    const QList<QByteArray> head = file.readLine().trimmed().split(' ');
    QString html = QString::fromUtf8(file.readAll());
    if (head.size() != 3)
        return 1;
    // The list where the reader's page had it, before the first paint.
    html.replace(QStringLiteral("</body>"),
                 QStringLiteral("<script>var c=document.getElementById('containerEl');if(c)c.scrollTop=%1;"
                                "</script></body>")
                     .arg(head[2].toInt()));
    // The theme's style sheets; the text page's own are built in.
    QResource::registerResource(root + QStringLiteral("/Bin/Vesk.UI.Theme.bin"));
    QWebEngineProfile::defaultProfile()->installUrlSchemeHandler("exe", new Fonts(root));

    QWebEngineView view;
    markAt("engine-started", nowNs(CLOCK_MONOTONIC));
    view.resize(head[0].toInt(), head[1].toInt());
    view.setHtml(html, QUrl(QStringLiteral("qrc:/Resources/index2.html")));
    view.show();
    bool loaded = false, waiting = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&loaded] { loaded = true; });
    QTimer poll;
    poll.setInterval(3);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!loaded || waiting)
            return;
        waiting = true;
        view.page()->runJavaScript(QString::fromLatin1(kProbe), [&](const QVariant& painted) {
            waiting = false;
            if (painted.toDouble() <= 0 || !poll.isActive())
                return;
            poll.stop();
            const long long epochToMonotonic = nowNs(CLOCK_MONOTONIC) - nowNs(CLOCK_REALTIME);
            markAt("paragraph-painted", (long long)(painted.toDouble() * 1e6) + epochToMonotonic);
            view.page()->runJavaScript(QString::fromLatin1(Vesk::Bench::kPageTimes),
                                       [epochToMonotonic](const QVariant& times) {
                                           for (const auto& [step, at] :
                                                Vesk::Bench::pageTimeMarks(times, epochToMonotonic))
                                               markAt(step, at);
                                       });
            view.page()->runJavaScript(QString::fromLatin1(Vesk::Bench::kRowRect),
                                       [&view](const QVariant& row) {
                                           Vesk::Bench::reportRow(Vesk::Bench::rowOnScreen(&view, row));
                                       });
        });
    });
    poll.start();
    markAt("event-loop", nowNs(CLOCK_MONOTONIC));
    return app.exec();
}
