// The reader's start, step by step: starts the real launcher on a user
// profile of its own, with the sample book, and prints when each step of the
// start was reached, in milliseconds from the moment the process was started.
// The bench stands in for a desktop session: the X display held open between
// starts and a session bus of its own when none is set; each program keeps
// caches of its own. The first start installs and opens the sample book; the three starts after
// it find the book tab saved and are the ones the goal is about. The reader
// writes its marks to stderr while VESK_STARTUP_TRACE is set; the probe
// plug-in adds the main window's and the first paragraph's paints.
//
// Past the window's paint, the steps are the book page's: its engine
// process, its load (the page's own times, up to its first rows laid out in
// its list, "page-rows") and its calls to the view. The
// last step is the sign-in dialog that the bench's signed-out user is shown.
// VESK_LAUNCH_DETAILS=1 has the probe also write, for a start run by hand,
// when the main thread stayed away from its event loop, every web view with
// its engine process, and the page's fetches (VESK_LAUNCH_LOG=<file> keeps
// what each start wrote). VESK_LAUNCH_BUILD=<build>
// starts another build's launcher (an older one, say) with this probe, so
// that both are measured alike. VESK_LAUNCH_COMPARE=<build> starts that
// build's reader too, on a profile of its own, in turn with this one and
// the floor (its first start after this one's; the two take turns at
// starting first): the two builds meet the machine alike, and the ratio of
// each pair of their later starts is printed beside their medians.
//
// The page's own mark of its painted paragraph (two animation frames after
// its first row is in view) is not the screen: the frame still goes through
// the program's composition and to the X server. On a real display the bench
// also reads, every 2 ms, a small rectangle of the screen around where the
// program's first row was at its previous start: "paragraph-on-screen" is
// the first moment that row showed the pixels it shows at the end of the
// start, "text-on-screen" the first that its place showed anything drawn on
// the page (rows that may still move: the reader first draws its book from
// the top and then scrolls it to the place it restores). A first start has
// nothing to watch yet. VESK_LAUNCH_SCREEN=0 leaves the screen alone, to
// compare.
//
// Beside the reader, the same way and in the same run, bench_launchfloor
// starts Qt and the web engine and paints a static page of the same first
// rows (the probe saves the reader's page at its first start), and tells its
// page's own load steps as the reader's are told; the ratios of
// the times to the first painted paragraph are printed, for the first start
// after a build and for the later starts, and for the later starts those to
// the paragraph on the screen. The bench also counts the engine's
// renderer processes while the sign-in dialog is up and a second after the
// probe closes it, and the memory of each program with its engine's
// processes then.
//
// Run build/bench/bench_launch [later starts, 3 when not given] by hand,
// on a real X display: xvfb-run -a -s "-screen 0 1400x900x24" with
// QT_QPA_PLATFORM=xcb (offscreen when unset). The later starts end with
// their median: the machine is shared, so one start says little.
#include "bench/launch/ReaderSession.h"
#include "bench/launch/ScreenWatch.h"
#include "bench/support/ProcessMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <unistd.h>

namespace {

long long monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The steps in the order they are printed; a step a run did not reach shows
// as "-".
const char* const kSteps[] = {
    "launcher",          "splash",         "module-loaded",   "app-main",
    "text-view-module",  "application",    "bootstrap",       "theme",
    "form-store",        "form-library",   "form-view",       "window-form",
    "window-pages",      "window-state",   "window-made",     "window-shown",
    "event-loop",        "window-painted", "splash-closed",   "text-view-create",
    "engine-start",      "engine-started", "page-loading",    "renderer-process",
    "page-load-started", "page-fetch",     "page-fetched",    "page-parse",
    "page-scripts",      "page-dom",       "page-load-event", "page-rows",
    "page-loaded",       "page-channel",   "page-ready",      "rows-asked",
    "rows-made",         "paragraph-painted", "text-on-screen", "paragraph-on-screen",
    "dialog-shown",      "dialog-closed",
};

// Counted in a start beside its steps: the renderer processes while the
// dialog is up and a second after it closed, and the memory then.
const char* const kRenderersDialog = "renderers, dialog up";
const char* const kRenderersAfter = "renderers, dialog closed";
const char* const kPss = "PSS MiB, process and engine";
const char* const kOwn = "anonymous MiB, process and engine";

using Run = std::map<std::string, double>;

constexpr int kDialogWaitMs = 1500;
// How long the row is watched on the screen after the page's own mark.
constexpr int kScreenWaitMs = 1500;
// A restored book's first row comes back within a few pixels of where it was
// at the previous start (rows above it are laid out anew): this much is
// watched above and below it.
constexpr int kRowSlackPx = 48;

// `row`: where the program's page showed its first row at its previous start
// (empty at its first), watched on the screen through `screen` when given;
// on return, where it showed it at this start.
Run startOnce(const QString& launcher, const QProcessEnvironment& environment, int timeoutMs,
              Vesk::Bench::ScreenWatch* screen, QRect& row)
{
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardOutputFile(QProcess::nullDevice());
    Run run;
    QByteArray pending;
    // VESK_LAUNCH_LOG=<file>: everything each start wrote to stderr, appended,
    // a line "start <program>" first (with VESK_LAUNCH_DETAILS, say).
    QFile log(qEnvironmentVariable("VESK_LAUNCH_LOG"));
    if (!log.fileName().isEmpty() && log.open(QIODevice::Append))
        log.write("start " + launcher.toUtf8() + '\n');
    // The screen as it was before the start is the first picture watched.
    const bool watched = screen && screen->begin(row.adjusted(0, -kRowSlackPx, 0, kRowSlackPx));
    QRect shownRow;
    const long long started = monotonicNs();
    reader.start(launcher, QStringList());
    if (!reader.waitForStarted(10000)) {
        std::printf("cannot start %s: %s\n", qPrintable(launcher), qPrintable(reader.errorString()));
        return run;
    }
    // A dialog over the window (the sign-in, for the bench's signed-out
    // user) may come before the paragraph or after it: a little longer is
    // waited for it.
    long long paintedAt = 0, shownAt = 0, closedAt = 0;
    const qint64 pid = reader.processId();
    const auto waiting = [&] {
        if (!run.count("paragraph-painted"))
            return true;
        const long long now = monotonicNs();
        if (!paintedAt)
            paintedAt = now;
        if (!run.count("dialog-shown")) {
            if ((now - paintedAt) / 1000000 < kDialogWaitMs)
                return true;
            // No dialog: what the process holds a second after its paint.
            if ((now - paintedAt) / 1000000 < kDialogWaitMs + 1000)
                return true;
            {
                const auto memory = Vesk::Bench::processMemory(pid);
                run[kRenderersAfter] = memory.renderers;
                run[kPss] = memory.pssMiB;
                run[kOwn] = memory.ownMiB;
            }
            return false;
        }
        if (!shownAt)
            shownAt = now;
        if (!run.count(kRenderersDialog) && (now - shownAt) / 1000000 >= 200)
            run[kRenderersDialog] = Vesk::Bench::processMemory(pid).renderers;
        if (!run.count("dialog-closed"))
            return (now - shownAt) / 1000000 < kDialogWaitMs;
        if (!closedAt)
            closedAt = now;
        if ((now - closedAt) / 1000000 < 1000)
            return true;
        const auto memory = Vesk::Bench::processMemory(pid);
        run[kRenderersAfter] = memory.renderers;
        run[kPss] = memory.pssMiB;
        run[kOwn] = memory.ownMiB;
        return false;
    };
    while (waiting() && reader.state() == QProcess::Running &&
           (monotonicNs() - started) / 1000000 < timeoutMs) {
        int wait = 50;
        if (watched && screen->watching()) {
            if (paintedAt && (monotonicNs() - paintedAt) / 1000000 >= kScreenWaitMs)
                screen->pause();
            else
                wait = screen->poll();
        }
        reader.waitForReadyRead(wait);
        const QByteArray said = reader.readAllStandardError();
        if (log.isOpen())
            log.write(said);
        pending += said;
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 3 && words[0] == "startup" && !run.count(words[1].toStdString()))
                run[words[1].toStdString()] = (words[2].toLongLong() - started) / 1e6;
            else if (words.size() == 5 && words[0] == "launch-row" && shownRow.isEmpty())
                shownRow = QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
        }
    }
    if (watched) {
        // Before the program ends, while the row is still on the screen.
        std::string pictures;
        const auto seen = screen->finish(shownRow, log.isOpen() ? &pictures : nullptr);
        if (log.isOpen())
            log.write(pictures.c_str());
        if (seen.textNs)
            run["text-on-screen"] = (seen.textNs - started) / 1e6;
        if (seen.shownNs)
            run["paragraph-on-screen"] = (seen.shownNs - started) / 1e6;
        else if (run.count("paragraph-painted"))
            std::printf("a start of %s: no row on the screen: %s\n",
                        qPrintable(QFileInfo(launcher).fileName()), seen.why.c_str());
    }
    if (!shownRow.isEmpty())
        row = shownRow;
    if (!run.count("paragraph-painted")) {
        // Which step the start stopped after, and why.
        const auto last = std::max_element(run.begin(), run.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        });
        std::printf("a start gave up %s, after step %s\n",
                    reader.state() == QProcess::Running
                        ? qPrintable(QStringLiteral("after %1 s").arg(timeoutMs / 1000))
                        : "as the reader ended",
                    last == run.end() ? "(none)" : last->first.c_str());
    }
    // The reader ends as on the desktop session's request, so that it saves
    // its window and its open book for the next start.
    reader.terminate();
    if (!reader.waitForFinished(30000)) {
        reader.kill();
        reader.waitForFinished(5000);
    }
    return run;
}

void print(const char* title, const std::vector<Run>& runs, bool withMedian)
{
    std::printf("\n%-20s", title);
    for (size_t i = 0; i < runs.size(); ++i)
        std::printf(" %9s%zu", "run ", i + 1);
    if (withMedian)
        std::printf(" %10s", "median");
    std::printf("   (ms from the process start)\n");
    for (const char* step : kSteps) {
        std::printf("%-20s", step);
        std::vector<double> reached;
        for (const Run& run : runs) {
            const auto found = run.find(step);
            if (found == run.end()) {
                std::printf(" %10s", "-");
            } else {
                std::printf(" %10.0f", found->second);
                reached.push_back(found->second);
            }
        }
        // Of the runs that reached the step.
        if (withMedian && !reached.empty()) {
            std::sort(reached.begin(), reached.end());
            const size_t middle = reached.size() / 2;
            const double median =
                reached.size() % 2 ? reached[middle] : (reached[middle - 1] + reached[middle]) / 2;
            std::printf(" %10.0f", median);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString build = qEnvironmentVariable("VESK_LAUNCH_BUILD", QStringLiteral(VESK_BUILD_ROOT));
    const QString launcher = Vesk::Bench::builtLauncher(build);
    if (launcher.isEmpty())
        return 1;
    QTemporaryDir home;
    QProcessEnvironment environment =
        Vesk::Bench::readerEnvironment(home, build, QStringLiteral(VESK_PROBE_PLUGIN_DIR));

    // The floor program paints the page the probe saved at the first start.
    const QString floor = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_launchfloor");
    environment.insert(QStringLiteral("VESK_LAUNCH_PAGE"), home.filePath(QStringLiteral("first-rows.html")));
    environment.insert(QStringLiteral("VESK_LAUNCH_ROOT"), build);
    environment.insert(QStringLiteral("VESK_LAUNCH_CLOSE_DIALOG"), QStringLiteral("1"));

    // A desktop's X server always has clients (the window manager, the
    // session). Xvfb alone resets when its last client leaves, and the next
    // program's first connection then waits ~100 ms for it: the reader, which
    // connects at once for its splash, would pay it and the floor mostly not.
    Display* session = nullptr;
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("xcb"))
        session = XOpenDisplay(nullptr);
    // A desktop session has a message bus too.
    const Vesk::Bench::SessionBus bus(environment);
    // VESK_LAUNCH_SCREEN=0: the screen is not read (to see that reading it
    // does not slow what it times).
    std::unique_ptr<Vesk::Bench::ScreenWatch> screen;
    if (session && qEnvironmentVariable("VESK_LAUNCH_SCREEN") != QLatin1String("0"))
        screen = std::make_unique<Vesk::Bench::ScreenWatch>(session);
    QRect readerRow, floorRow;
    std::printf("platform %s%s, %s\n", qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))),
                session ? ", the display held open between starts" : "",
                environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty() ? "no session bus"
                                                                                         : "a session bus");
    // Not counted: a start on a profile of its own. The first program to
    // start reads the libraries both programs share (Qt, the web engine, GL)
    // from the disk if the machine has dropped them; the reader starts
    // first and alone paid for it (up to 1.9 times the floor's first start
    // with them dropped, 1.1-1.3 with them read).
    // A reader on a profile of its own, in this session.
    const auto ownProfile = [&environment](const QTemporaryDir& profile, const QString& itsBuild) {
        QProcessEnvironment own =
            Vesk::Bench::readerEnvironment(profile, itsBuild, QStringLiteral(VESK_PROBE_PLUGIN_DIR));
        for (const char* name : {"VESK_LAUNCH_CLOSE_DIALOG", "DBUS_SESSION_BUS_ADDRESS"})
            own.insert(QString::fromLatin1(name), environment.value(QString::fromLatin1(name)));
        return own;
    };
    {
        QTemporaryDir warmHome;
        QRect unused;
        startOnce(launcher, ownProfile(warmHome, build), 120000, nullptr, unused);
    }
    // The first start after a build of each, then later starts of each in
    // turn, so that both meet the machine alike.
    const std::vector<Run> first{startOnce(launcher, environment, 120000, screen.get(), readerRow)};
    // VESK_LAUNCH_COMPARE=<build>: that build's reader in turn with this one.
    const QString compared = qEnvironmentVariable("VESK_LAUNCH_COMPARE");
    const QString comparedLauncher = compared.isEmpty() ? QString() : Vesk::Bench::builtLauncher(compared);
    QTemporaryDir comparedHome;
    const QProcessEnvironment comparedEnvironment = ownProfile(comparedHome, compared);
    QRect comparedRow;
    std::vector<Run> comparedFirst;
    if (!comparedLauncher.isEmpty())
        comparedFirst.push_back(startOnce(comparedLauncher, comparedEnvironment, 120000, screen.get(), comparedRow));
    const bool withFloor = QFile::exists(floor) && QFile::exists(environment.value("VESK_LAUNCH_PAGE"));
    if (!withFloor)
        std::printf("no floor: %s\n", QFile::exists(floor) ? "the probe saved no page" : "build bench_launchfloor");
    // Each program keeps its caches (the engine's, the GL shaders') of its
    // own, empty at its first start: the floor must not start on the
    // shaders the reader's first start compiled.
    QProcessEnvironment floorEnvironment = environment;
    floorEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache-floor")));
    const std::vector<Run> floorFirst{
        withFloor ? startOnce(floor, floorEnvironment, 60000, screen.get(), floorRow) : Run()};
    int starts = argc > 1 ? std::atoi(argv[1]) : 3;
    if (starts < 1)
        starts = 3;
    std::vector<Run> later, floorLater, comparedLater;
    for (int i = 0; i < starts; ++i) {
        // The two builds take turns at starting first: a start right after
        // another program's end meets what that end left to the machine.
        const auto startCompared = [&] {
            comparedLater.push_back(
                startOnce(comparedLauncher, comparedEnvironment, 60000, screen.get(), comparedRow));
        };
        if (!comparedFirst.empty() && i % 2)
            startCompared();
        later.push_back(startOnce(launcher, environment, 60000, screen.get(), readerRow));
        if (!comparedFirst.empty() && i % 2 == 0)
            startCompared();
        if (withFloor)
            floorLater.push_back(startOnce(floor, floorEnvironment, 60000, screen.get(), floorRow));
    }
    print("first start", first, false);
    print("later starts", later, true);
    if (withFloor)
        print("floor, later starts", floorLater, true);
    if (!comparedFirst.empty()) {
        print("compared, first start", comparedFirst, false);
        print("compared, later starts", comparedLater, true);
    }

    const auto median = [](const std::vector<Run>& runs, const char* step) {
        std::vector<double> v;
        for (const Run& run : runs)
            if (run.count(step))
                v.push_back(run.at(step));
        std::sort(v.begin(), v.end());
        return v.empty() ? -1.0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const auto line = [](const char* what, double reader, double floor, const char* goal) {
        std::printf("%-44s %7.0f ms %7.0f ms %8.2f  %s\n", what, reader, floor,
                    reader > 0 && floor > 0 ? reader / floor : 0.0, goal);
    };
    const auto ratios = [&](const char* step) {
        std::vector<double> each;
        for (size_t i = 0; i < later.size() && i < floorLater.size(); ++i)
            if (later[i].count(step) && floorLater[i].count(step))
                each.push_back(later[i].at(step) / floorLater[i].at(step));
        std::sort(each.begin(), each.end());
        if (!each.empty())
            std::printf("%-44s %28.2f  (%zu pairs started one after the other)\n", "later starts, median of the ratios",
                        each[each.size() / 2], each.size());
    };
    if (withFloor) {
        std::printf("\n%-44s %10s %10s %8s\n", "to the first painted paragraph", "reader", "floor", "ratio");
        line("first start after a build", median(first, "paragraph-painted"),
             median(floorFirst, "paragraph-painted"), "(goal at most 1.40)");
        line("later starts, medians", median(later, "paragraph-painted"), median(floorLater, "paragraph-painted"),
             "(goal at most 1.30)");
        ratios("paragraph-painted");
    }
    if (!comparedFirst.empty()) {
        std::printf("\n%-44s %10s %10s %8s\n", "compared build, first painted paragraph", "compared", "floor",
                    "ratio");
        line("first start after a build", median(comparedFirst, "paragraph-painted"),
             median(floorFirst, "paragraph-painted"), "");
        line("later starts, medians", median(comparedLater, "paragraph-painted"),
             median(floorLater, "paragraph-painted"), "");
        std::vector<double> each;
        for (size_t i = 0; i < later.size() && i < comparedLater.size(); ++i)
            if (later[i].count("paragraph-painted") && comparedLater[i].count("paragraph-painted"))
                each.push_back(later[i].at("paragraph-painted") / comparedLater[i].at("paragraph-painted"));
        std::sort(each.begin(), each.end());
        if (!each.empty())
            std::printf("%-44s %28.2f  (%zu pairs)\n", "this build / compared, median of the ratios",
                        each[each.size() / 2], each.size());
    }
    // The same, timed by the screen: the row's pixels read from the X
    // server. A first start has nothing to watch (it tells where the row is).
    if (withFloor && screen) {
        std::printf("\n%-44s %10s %10s %8s\n", "to the paragraph on the screen", "reader", "floor", "ratio");
        line("later starts, medians", median(later, "paragraph-on-screen"),
             median(floorLater, "paragraph-on-screen"), "");
        ratios("paragraph-on-screen");
        line("first text there, later starts, medians", median(later, "text-on-screen"),
             median(floorLater, "text-on-screen"), "");
        // How far the page's own mark runs ahead of the screen: of the rows
        // drawn at all, and of the row where it settles.
        const auto behind = [](const std::vector<Run>& runs, const char* step) {
            std::vector<double> v;
            for (const Run& run : runs)
                if (run.count(step) && run.count("paragraph-painted"))
                    v.push_back(run.at(step) - run.at("paragraph-painted"));
            std::sort(v.begin(), v.end());
            return v.empty()       ? 0.0
                   : v.size() % 2 ? v[v.size() / 2]
                                  : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
        };
        std::printf("%-44s %7.0f ms %7.0f ms\n", "text on the screen, after the mark (median)",
                    behind(later, "text-on-screen"), behind(floorLater, "text-on-screen"));
        std::printf("%-44s %7.0f ms %7.0f ms\n", "row settled there, after the mark (median)",
                    behind(later, "paragraph-on-screen"), behind(floorLater, "paragraph-on-screen"));
        std::printf("%-44s %10lld %7.0f us\n", "screen reads, every 2 ms: count, mean read", screen->reads(),
                    screen->meanReadUs());
    }
    std::printf("\n%-44s %10s %10s\n", "engine processes and memory", "reader", "floor");
    std::printf("%-44s %10.0f %10s\n", "renderer processes, dialog up (median)", median(later, kRenderersDialog), "-");
    std::printf("%-44s %10.0f %10.0f\n", "renderer processes, dialog closed 1 s (median)",
                median(later, kRenderersAfter), median(floorLater, kRenderersAfter));
    const double pss = median(later, kPss), floorPss = median(floorLater, kPss);
    std::printf("%-44s %10.0f %10.0f  ratio %.2f (sample book, one tab; goal at most 1.30)\n",
                "PSS MiB, process and engine (median)", pss,
                floorPss, pss > 0 && floorPss > 0 ? pss / floorPss : 0.0);
    // Library pages count in proportion to the other processes mapping them
    // (the engine's programs others run on a shared machine): the anonymous
    // part holds still between runs where the whole does not.
    const double own = median(later, kOwn), floorOwn = median(floorLater, kOwn);
    std::printf("%-44s %10.0f %10.0f  ratio %.2f\n", "of which anonymous MiB (median)", own, floorOwn,
                own > 0 && floorOwn > 0 ? own / floorOwn : 0.0);
    double loads[3] = {};
    if (::getloadavg(loads, 3) == 3)
        std::printf("\nload average %.2f %.2f %.2f\n", loads[0], loads[1], loads[2]);
    if (session)
        XCloseDisplay(session);
    return 0;
}
