// The gallery's animation category, chosen again and again: the time from
// the choice to the movie's first frame on the screen, and where it goes:
// the page's start (the widget, the movie's check, the view, the engine's
// process), the player's script, reading and compiling its WebAssembly,
// and the movie (read, started, first frame). Each show comes after the
// pictures' category was chosen, as a reader goes from one to the other;
// the first show starts a page, the later ones play in the page kept from
// the show before. Then what the engine holds with a movie shown, with its
// page kept, and once the gallery (and the page) is gone.
//
// On an X display the first frame is timed by the screen: a thread with a
// connection of its own reads the row through the middle of the movie's
// area every 2 ms, and the frame is there when, after the area was blank
// (one colour, or the loading picture on it), the row shows two colours
// over a twentieth of it each, as the sample movie's first frame does. The
// page's own mark of the frame (one frame's time after the player has the
// movie, and two animation frames) is printed beside it; offscreen it is
// the only one. The bench's thread sleeps between its looks, as a program
// waiting for its user does: it is the engine's browser thread too.
//
// Run build/bench/bench_flashshow by hand: xvfb-run -a -s "-screen 0
// 1400x900x24" with QT_QPA_PLATFORM=xcb (offscreen when unset). SHOWS sets
// the shows (4); LOAD=n runs n busy threads beside, as a loaded machine;
// PROFILE=<folder> keeps the engine's storage and cache there across runs
// (a fresh one each run otherwise).
//
// VESK_FLASHSHOW_COMPARE=<build> runs that build's bench_flashshow in turns
// with this one, VESK_FLASHSHOW_ROUNDS times (5), each run a process of its
// own (so each first show is a first show), the two taking turns at going
// first, and prints the medians of both and their ratio. A build of an
// older commit gets this folder and bench/support copied in and
// `scripts/build --target bench_flashshow` first.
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
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QResource>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

// Last: Xlib's macros clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

// Runs the event loop until `done`, looking every 5 ms and sleeping
// between the looks.
bool spinUntil(const std::function<bool()>& done, qint64 ms = kWaitMs)
{
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer look;
    look.setInterval(5);
    bool result = false;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            result = true;
        else if (waited.elapsed() <= ms)
            return;
        loop.quit();
    });
    if (done())
        return true;
    look.start();
    loop.exec();
    return result;
}

std::optional<QVariant> js(QWebEnginePage* page, const QString& script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
    if (!spinUntil([&answer] { return answer->has_value(); }))
        return std::nullopt;
    return **answer;
}

// One row of the screen, read every 2 ms on a thread and X connection of
// its own; `firstFrame` finds in what it read when the movie's first frame
// came (see the head of this file).
class ScreenRow
{
public:
    ScreenRow(const QRect& row, const QElapsedTimer& clock) : m_row(row), m_clock(clock)
    {
        m_thread = std::thread([this] { run(); });
    }
    ~ScreenRow()
    {
        m_stop = true;
        m_thread.join();
    }

    // Milliseconds on the bench's clock; -1 while not seen.
    double firstFrame() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int width = m_row.width();
        bool blank = false;
        for (const Read& read : m_reads) {
            int wide = 0;
            for (const auto& [colour, count] : read.colours) {
                if (count * 20 >= width)
                    ++wide;
                if (count * 20 >= width * 19)
                    blank = true;
            }
            if (blank && wide >= 2)
                return read.at;
        }
        return -1;
    }

private:
    struct Read
    {
        double at;
        std::map<unsigned long, int> colours;
    };

    void run()
    {
        Display* display = XOpenDisplay(nullptr);
        if (!display)
            return;
        while (!m_stop) {
            XImage* image = XGetImage(display, DefaultRootWindow(display), m_row.x(), m_row.y(), m_row.width(), 1,
                                      AllPlanes, ZPixmap);
            if (image) {
                Read read{m_clock.nsecsElapsed() / 1e6, {}};
                for (int x = 0; x < m_row.width(); ++x)
                    ++read.colours[XGetPixel(image, x, 0) & 0xffffff];
                XDestroyImage(image);
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_reads.empty() || m_reads.back().colours != read.colours)
                    m_reads.push_back(std::move(read));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        XCloseDisplay(display);
    }

    const QRect m_row;
    const QElapsedTimer m_clock;
    mutable std::mutex m_mutex;
    std::vector<Read> m_reads;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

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
    double total = -1;    // choice to first frame: on the screen, else the page's mark
    double screen = -1;   // choice to the first frame on the screen
    double loading = -1;  // choice to the loading picture gone (the program's word)
    double cpu = -1;      // processor time of the program and its engine meanwhile
    QVariantMap marks;    // page clock, ms after the choice
    bool newPage = false; // a document made for this show
};

Show showOnce(Gallery::GalleryWidget& gallery, bool onScreen)
{
    Show show;
    selectCategory(gallery, QStringLiteral("تصاویر"));
    spinUntil([] { return false; }, 300);

    QWidget* area = gallery.form().flashBgWidget;
    std::unique_ptr<ScreenRow> row;
    QElapsedTimer clock;
    const double cpuBefore = Bench::processCpuMs(QCoreApplication::applicationPid());
    const qint64 chosenAt = QDateTime::currentMSecsSinceEpoch();
    clock.start();
    selectCategory(gallery, QStringLiteral("پویانمایی"));
    if (onScreen)
        row = std::make_unique<ScreenRow>(
            QRect(area->mapToGlobal(QPoint(0, area->height() / 2)), QSize(area->width(), 1)), clock);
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
    QElapsedTimer asked;
    asked.start();
    // The page is asked for its marks every 20 ms, no more: each question
    // runs on its main thread, beside the player.
    const bool drawn = spinUntil([&] {
        if (loading && show.loading < 0 && loading->isHidden())
            show.loading = clock.nsecsElapsed() / 1e6;
        if (asked.elapsed() < 20)
            return false;
        asked.restart();
        const auto answer =
            js(view->page(), QStringLiteral("window.__bench ? JSON.stringify({origin: "
                                            "performance.timeOrigin, marks: window.__bench}) : ''"));
        if (!answer)
            return false;
        const QVariantMap map = QJsonDocument::fromJson(answer->toString().toUtf8()).toVariant().toMap();
        marks = map.value(QStringLiteral("marks")).toMap();
        origin = map.value(QStringLiteral("origin")).toDouble();
        return marks.contains(QStringLiteral("firstFrame")) && (!loading || loading->isHidden()) &&
               (!row || row->firstFrame() >= 0);
    });
    show.cpu = Bench::processCpuMs(QCoreApplication::applicationPid()) - cpuBefore;
    if (!drawn) {
        std::fprintf(stderr, "no first frame within %lld s%s\n", kWaitMs / 1000,
                     flash && !flash->message().isEmpty() ? qPrintable(": " + flash->message()) : "");
        return show;
    }
    if (row)
        show.screen = row->firstFrame();
    // The page's marks, moved to the choice's time.
    const double shift = origin - double(chosenAt);
    for (auto it = marks.begin(); it != marks.end(); ++it)
        show.marks[it.key()] = it.value().toDouble() + shift;
    show.newPage = marks.contains(QStringLiteral("scripts"));
    show.total = show.screen >= 0 ? show.screen : show.marks.value(QStringLiteral("firstFrame")).toDouble();
    // A page kept for the next show starts its marks again.
    js(view->page(), QStringLiteral("window.__bench = {}"));
    return show;
}

// For a comparing run: figures as "= name<TAB>ms" lines too.
const bool g_figureLines = qEnvironmentVariableIsSet("VESK_FLASHSHOW_FIGURES");

// Prints the show; the first one's figures also as lines for a comparing run.
void printShow(int number, const Show& show)
{
    const QVariantMap& m = show.marks;
    const auto at = [&m](const char* name) { return m.value(QLatin1String(name), -1).toDouble(); };
    const auto figure = [number](const char* what, double ms) {
        std::printf("  %-52s %8.0f ms\n", what, ms);
        if (number == 1 && g_figureLines)
            std::printf("= %s\t%.1f\n", what, ms);
    };
    const auto row = [&figure](const char* what, double from, double to) {
        if (from >= 0 && to >= 0)
            figure(what, to - from);
    };
    std::printf("\nshow %d: %.0f ms from the choice to the first frame%s%s\n", number, show.total,
                show.screen >= 0 ? " on the screen" : " (the page's mark)",
                show.newPage ? "" : ", in the page kept from the show before");
    if (show.screen >= 0)
        figure("(the page's mark of the first frame)", at("firstFrame"));
    if (show.loading >= 0)
        figure("(the loading picture gone, by the program's clock)", show.loading);
    figure("(processor time meanwhile, program and engine)", show.cpu);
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
    row("its first frame drawn (the page's mark)", at("started"), at("firstFrame"));
    if (show.screen >= 0)
        row("its first frame on the screen", at("started"), show.screen);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? -1 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().split(' ').value(0)) : QString();
}

// VESK_FLASHSHOW_COMPARE: this build's bench and the other's, in turns.
int compare(const QString& otherBuild)
{
    const QString programs[2] = {QCoreApplication::applicationFilePath(),
                                 otherBuild + QStringLiteral("/bench/bench_flashshow")};
    if (!QFileInfo(programs[1]).isExecutable()) {
        std::fprintf(stderr, "no %s\n", qPrintable(programs[1]));
        return 1;
    }
    const int rounds = qEnvironmentVariableIsSet("VESK_FLASHSHOW_ROUNDS")
                           ? qEnvironmentVariableIntValue("VESK_FLASHSHOW_ROUNDS")
                           : 5;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("VESK_FLASHSHOW_COMPARE"));
    environment.insert(QStringLiteral("VESK_FLASHSHOW_FIGURES"), QStringLiteral("1"));
    // figures[build][name]: one value a run.
    std::map<QString, std::vector<double>> figures[2];
    std::vector<QString> names;
    std::printf("this build against %s, %d rounds; load %s\n", qPrintable(otherBuild), rounds,
                qPrintable(loadAverage()));
    for (int round = 0; round < rounds; ++round) {
        std::printf("round %d (load %s):", round + 1, qPrintable(loadAverage()));
        for (int turn = 0; turn < 2; ++turn) {
            const int build = (round + turn) % 2;
            QProcess run;
            run.setProcessEnvironment(environment);
            run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            run.start(programs[build], QStringList());
            if (!run.waitForFinished(10 * kWaitMs) || run.exitCode() != 0) {
                std::fprintf(stderr, "\n%s failed\n", qPrintable(programs[build]));
                return 1;
            }
            for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
                if (!line.startsWith("= "))
                    continue;
                const QList<QByteArray> parts = line.mid(2).split('\t');
                const QString name = QString::fromUtf8(parts.value(0));
                if (std::find(names.begin(), names.end(), name) == names.end())
                    names.push_back(name);
                figures[build][name].push_back(parts.value(1).toDouble());
            }
            const auto last = [&](const char* name) {
                const auto& values = figures[build][QLatin1String(name)];
                return values.empty() ? -1.0 : values.back();
            };
            std::printf("  %s first %.0f ms, later %.0f ms", build == 0 ? "this" : "other", last("first show"),
                        last("later shows, median"));
        }
        std::printf("\n");
    }
    std::printf("\nmedians of %d runs each%35s %8s %8s %6s\n", rounds, "", "this", "other", "ratio");
    for (const QString& name : names) {
        const double mine = median(figures[0][name]);
        const double theirs = median(figures[1][name]);
        std::printf("  %-72s %8.0f %8.0f %6.2f\n", qPrintable(name), mine, theirs,
                    theirs > 0 ? mine / theirs : 0.0);
    }
    std::printf("load %s\n", qPrintable(loadAverage()));
    return 0;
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
    if (qEnvironmentVariableIsSet("VESK_FLASHSHOW_COMPARE"))
        return compare(qEnvironmentVariable("VESK_FLASHSHOW_COMPARE"));
    const bool onScreen = QGuiApplication::platformName() == QLatin1String("xcb");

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
            const Show show = showOnce(gallery, onScreen);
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
            const double later = median(std::vector<double>(totals.begin() + 1, totals.end()));
            std::printf("\nfirst show %.0f ms; later shows, median %.0f ms\n", totals.front(), later);
            if (g_figureLines)
                std::printf("= first show\t%.1f\n= later shows, median\t%.1f\n", totals.front(), later);
        }
    }
    stop = true;
    for (auto& thread : load)
        thread.join();
    return result;
}
