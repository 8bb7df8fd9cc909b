// The gallery's animation category, chosen again and again: the time from
// the choice to the movie's first frame on screen, and where it goes: the
// page's start (the widget, the movie's check, the view, the engine's
// process), the player's script, reading and compiling its WebAssembly,
// and the movie (read, started, first frame). Each show comes after the
// pictures' category was chosen, as a reader goes from one to the other;
// the first show starts a page, the later ones play in the page kept from
// the show before. Then what the engine holds with a movie shown, with its
// page kept, and once the gallery (and the page) is gone.
//
// Run build/bench/bench_flashshow by hand (under xvfb-run, or offscreen).
// SHOWS sets the shows (4); LOAD=n runs n busy threads beside, as a loaded
// machine; PROFILE=<folder> keeps the engine's storage and cache there
// across runs (a fresh one each run otherwise).
#include "bench/support/ProcessMemory.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Core/Flash/FlashWidget.h"
#include "Vesk/UI/Core/Tree/TreeWidget.h"
#include "Vesk/UI/Gallery/GalleryService/GalleryService.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidget.h"
#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidgetForm.h"
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/WebEngineView.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLabel>
#include <QResource>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace Vesk;
using namespace Vesk::UI;

namespace {

constexpr qint64 kWaitMs = 60000;

// Marks on the page's clock, in window.__bench, made by a script the
// engine runs before any of the page's own: the player's scripts run (the
// document's scripts are done), its WebAssembly asked for and read, its
// compilation, the movie asked for and read, the player's word that the
// movie started, and the frame after the next one drawn after that word.
const char* const kMarks = R"(
(function () {
    if (window.__benchMark)
        return;
    window.__bench = {};
    var mark = window.__benchMark = function (name) {
        if (!(name in window.__bench))
            window.__bench[name] = performance.now();
    };
    document.addEventListener('DOMContentLoaded', function () { mark('scripts'); }, true);
    var open = XMLHttpRequest.prototype.open;
    XMLHttpRequest.prototype.open = function (method, url) {
        var kind = /\.wasm$/.test(url) ? 'wasm' : /\.js$/.test(url) ? null : 'movie';
        if (kind) {
            mark(kind + 'Asked');
            this.addEventListener('load', function () { mark(kind + 'Read'); });
        }
        return open.apply(this, arguments);
    };
    ['instantiateStreaming', 'instantiate', 'compileStreaming', 'compile'].forEach(function (name) {
        var original = WebAssembly[name];
        if (!original)
            return;
        WebAssembly[name] = function () {
            mark('compileStart');
            var promise = original.apply(WebAssembly, arguments);
            promise.then(function () { mark('compiled'); }, function () {});
            return promise;
        };
    });
    // The player starts the first frame one frame's time after it has the
    // movie, and draws it on the next animation frame.
    document.addEventListener('loadedmetadata', function (event) {
        mark('started');
        var rate = (event.target.metadata || {}).frameRate;
        setTimeout(function () {
            requestAnimationFrame(function () {
                requestAnimationFrame(function () { mark('firstFrame'); });
            });
        }, rate > 0 ? Math.min(1000 / rate, 2000) : 0);
    }, true);
})();
)";

bool spinUntil(const std::function<bool()>& done, qint64 ms = kWaitMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::optional<QVariant> js(QWebEnginePage* page, const QString& script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
    if (!spinUntil([&answer] { return answer->has_value(); }))
        return std::nullopt;
    return **answer;
}

void selectCategory(Gallery::GalleryWidget& page, const QString& title)
{
    QTreeView* tree = page.form().galleryTreeWidget->getTreeView();
    const QModelIndexList found =
        tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchRecursive);
    if (found.isEmpty()) {
        std::fprintf(stderr, "no category %s\n", qPrintable(title));
        std::exit(1);
    }
    tree->selectionModel()->select(found.first(), QItemSelectionModel::ClearAndSelect);
}

struct Show
{
    double total = -1;    // choice to first frame, on the program's clock
    double loading = -1;  // choice to the loading picture gone (the program's word)
    QVariantMap marks;    // page clock, ms after the choice
    bool newPage = false; // a document made for this show
};

Show showOnce(Gallery::GalleryWidget& gallery)
{
    Show show;
    selectCategory(gallery, QStringLiteral("تصاویر"));
    QCoreApplication::processEvents();
    QThread::msleep(300);
    QCoreApplication::processEvents();

    const qint64 chosenAt = QDateTime::currentMSecsSinceEpoch();
    QElapsedTimer clock;
    clock.start();
    selectCategory(gallery, QStringLiteral("پویانمایی"));
    Core::FlashWidget* flash = gallery.currentFlashWidget();
    QWebEngineView* view = nullptr;
    if (!spinUntil([&] { return flash && (view = flash->findChild<QWebEngineView*>()) != nullptr; })) {
        std::fprintf(stderr, "no web view%s\n",
                     flash && !flash->message().isEmpty() ? qPrintable(": " + flash->message()) : "");
        return show;
    }
    QLabel* loading = flash->findChild<QLabel*>(QStringLiteral("lbl_loading"));
    QVariantMap marks;
    double origin = 0;
    const bool drawn = spinUntil([&] {
        if (loading && show.loading < 0 && loading->isHidden())
            show.loading = clock.nsecsElapsed() / 1e6;
        const auto answer =
            js(view->page(), QStringLiteral("window.__bench ? JSON.stringify({origin: "
                                            "performance.timeOrigin, marks: window.__bench}) : ''"));
        if (!answer)
            return false;
        const QVariantMap map = QJsonDocument::fromJson(answer->toString().toUtf8()).toVariant().toMap();
        marks = map.value(QStringLiteral("marks")).toMap();
        origin = map.value(QStringLiteral("origin")).toDouble();
        if (!marks.contains(QStringLiteral("firstFrame")))
            QThread::msleep(2);
        return marks.contains(QStringLiteral("firstFrame"));
    });
    if (!drawn) {
        std::fprintf(stderr, "no first frame within %lld s%s\n", kWaitMs / 1000,
                     flash && !flash->message().isEmpty() ? qPrintable(": " + flash->message()) : "");
        return show;
    }
    if (loading)
        spinUntil([&] { return loading->isHidden(); }, 5000);
    if (loading && show.loading < 0 && loading->isHidden())
        show.loading = clock.nsecsElapsed() / 1e6;
    // The page's marks, moved to the choice's time.
    const double shift = origin - double(chosenAt);
    for (auto it = marks.begin(); it != marks.end(); ++it)
        show.marks[it.key()] = it.value().toDouble() + shift;
    show.newPage = marks.contains(QStringLiteral("scripts"));
    show.total = show.marks.value(QStringLiteral("firstFrame")).toDouble();
    // A page kept for the next show starts its marks again.
    js(view->page(), QStringLiteral("window.__bench = {}"));
    return show;
}

void printShow(int number, const Show& show)
{
    const QVariantMap& m = show.marks;
    const auto at = [&m](const char* name) { return m.value(QLatin1String(name), -1).toDouble(); };
    const auto row = [](const char* what, double from, double to) {
        if (from >= 0 && to >= 0)
            std::printf("  %-52s %8.0f ms\n", what, to - from);
    };
    std::printf("\nshow %d: %.0f ms from the choice to the first frame%s\n", number, show.total,
                show.newPage ? "" : ", in the page kept from the show before");
    if (show.loading >= 0)
        std::printf("  %-52s %8.0f ms\n", "(the loading picture gone, by the program's clock)", show.loading);
    if (show.newPage) {
        row("the page's start (widget, check, view, engine)", 0, at("scripts"));
        row("the player's script, to its WebAssembly asked", at("scripts"), at("wasmAsked"));
        row("its WebAssembly read", at("wasmAsked"), at("wasmRead"));
        row("its WebAssembly compiled", at("compileStart"), at("compiled"));
        row("the player started, to the movie asked", at("compiled"), at("movieAsked"));
    } else {
        row("the check, the player started, to the movie asked", 0, at("movieAsked"));
    }
    row("the movie read", at("movieAsked"), at("movieRead"));
    row("the movie started by the player", at("movieRead"), at("started"));
    row("its first frame drawn", at("started"), at("firstFrame"));
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir home;
    const QString profile = qEnvironmentVariable("PROFILE", home.path());
    for (const char* sub : {"data", "config", "cache"})
        QDir().mkpath(profile + QLatin1Char('/') + QLatin1String(sub));
    qputenv("XDG_DATA_HOME", (profile + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (profile + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (profile + QStringLiteral("/cache")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    // The build tree is laid out as an installation: its sample gallery,
    // its Flash player and its theme.
    const QString root = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).canonicalPath();
    Settings::setApplicationDirPath(root);
    QResource::registerResource(root + QStringLiteral("/Bin/Vesk.UI.Theme.bin"));
    Core::IWebEngineViewFactory::setInstance(LazyWebEngine::WebEngineViewFactory::instance());
    QWebEngineScript marks;
    marks.setName(QStringLiteral("bench marks"));
    marks.setSourceCode(QString::fromLatin1(kMarks));
    marks.setInjectionPoint(QWebEngineScript::DocumentCreation);
    marks.setWorldId(QWebEngineScript::MainWorld);
    QWebEngineProfile::defaultProfile()->scripts()->insert(marks);

    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    for (int i = 0; i < qEnvironmentVariableIntValue("LOAD"); ++i)
        load.emplace_back([&stop] {
            volatile unsigned long spin = 0;
            while (!stop)
                ++spin;
        });
    if (!load.empty())
        std::printf("%d busy threads beside\n", int(load.size()));

    auto root_node = Gallery::GalleryService::getInstance().getTreeRoot();
    if (!root_node) {
        std::fprintf(stderr, "no gallery in %s/Data\n", qPrintable(root));
        return 1;
    }
    int result = 0;
    {
        auto galleryPage = std::make_unique<Gallery::GalleryWidget>();
        Gallery::GalleryWidget& gallery = *galleryPage;
        gallery.resize(1064, 640);
        gallery.show();
        gallery.setParentNode(root_node);
        if (!spinUntil([&] { return gallery.isInitialized(); })) {
            std::fprintf(stderr, "the gallery did not load\n");
            return 1;
        }
        const int shows = qEnvironmentVariableIsSet("SHOWS") ? qEnvironmentVariableIntValue("SHOWS") : 4;
        std::vector<double> totals;
        for (int i = 1; i <= shows; ++i) {
            const Show show = showOnce(gallery);
            if (show.total < 0) {
                result = 1;
                break;
            }
            printShow(i, show);
            totals.push_back(show.total);
        }
        // What the engine holds with the movie's page (kept while the
        // gallery is open), and once the gallery and its page are gone.
        const auto memory = [] {
            spinUntil([] { return false; }, 3000);
            return Bench::processMemory(QCoreApplication::applicationPid());
        };
        const Bench::ProcessMemory shown = memory();
        selectCategory(gallery, QStringLiteral("تصاویر"));
        const Bench::ProcessMemory kept = memory();
        galleryPage.reset();
        const Bench::ProcessMemory released = memory();
        std::printf("\nmemory (whole tree, own part): a movie shown %.0f MiB (%.0f), its page kept %.0f MiB "
                    "(%.0f), the page let go %.0f MiB (%.0f); renderers %d, %d, %d\n",
                    shown.pssMiB, shown.ownMiB, kept.pssMiB, kept.ownMiB, released.pssMiB, released.ownMiB,
                    shown.renderers, kept.renderers, released.renderers);
        if (totals.size() > 1) {
            std::vector<double> later(totals.begin() + 1, totals.end());
            std::sort(later.begin(), later.end());
            const size_t n = later.size();
            const double median = n % 2 ? later[n / 2] : (later[n / 2 - 1] + later[n / 2]) / 2;
            std::printf("\nfirst show %.0f ms; later shows, median %.0f ms\n", totals.front(), median);
        }
    }
    stop = true;
    for (auto& thread : load)
        thread.join();
    return result;
}
