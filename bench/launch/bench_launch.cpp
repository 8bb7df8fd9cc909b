// The reader's start, step by step: starts the real launcher on a user
// profile of its own, with the sample book, and prints when each step of the
// start was reached, in milliseconds from the moment the process was started.
// The first start installs and opens the sample book; the three starts after
// it find the book tab saved and are the ones the goal is about. The reader
// writes its marks to stderr while VESK_STARTUP_TRACE is set; the probe
// plug-in adds the main window's and the first paragraph's paints.
//
// Past the window's paint, the steps are the book page's: its engine
// process, its load (the page's own times) and its calls to the view. The
// last step is the sign-in dialog that the bench's signed-out user is shown.
// VESK_LAUNCH_DETAILS=1 has the probe also write, for a start run by hand,
// when the main thread stayed away from its event loop, every web view with
// its engine process, and the page's fetches. VESK_LAUNCH_BUILD=<build>
// starts another build's launcher (an older one, say) with this probe, so
// that both are measured alike.
//
// Run build/bench/bench_launch [later starts, 3 when not given] by hand;
// QT_QPA_PLATFORM decides the platform (offscreen when unset; under xvfb-run
// give xcb). The later starts end with their median: the machine is shared,
// so one start says little.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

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
    "page-scripts",      "page-dom",       "page-load-event", "page-loaded",
    "page-channel",      "page-ready",     "rows-asked",      "rows-made",
    "paragraph-painted", "dialog-shown",
};

using Run = std::map<std::string, double>;

constexpr int kDialogWaitMs = 1500;

Run startOnce(const QString& launcher, const QProcessEnvironment& environment, int timeoutMs)
{
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardOutputFile(QProcess::nullDevice());
    Run run;
    QByteArray pending;
    const long long started = monotonicNs();
    reader.start(launcher, QStringList());
    if (!reader.waitForStarted(10000)) {
        std::printf("cannot start %s: %s\n", qPrintable(launcher), qPrintable(reader.errorString()));
        return run;
    }
    // A dialog over the window (the sign-in, for the bench's signed-out
    // user) may come before the paragraph or after it: a little longer is
    // waited for it.
    long long paintedAt = 0;
    const auto waiting = [&] {
        if (!run.count("paragraph-painted"))
            return true;
        if (!paintedAt)
            paintedAt = monotonicNs();
        return !run.count("dialog-shown") && (monotonicNs() - paintedAt) / 1000000 < kDialogWaitMs;
    };
    while (waiting() && reader.state() == QProcess::Running &&
           (monotonicNs() - started) / 1000000 < timeoutMs) {
        reader.waitForReadyRead(50);
        pending += reader.readAllStandardError();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 3 && words[0] == "startup" && !run.count(words[1].toStdString()))
                run[words[1].toStdString()] = (words[2].toLongLong() - started) / 1e6;
        }
    }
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
    const QString launcher = build + QStringLiteral("/Launcher");
    if (!QFile::exists(launcher)) {
        std::printf("no launcher at %s: build the targets Launcher and ReaderApp\n", qPrintable(launcher));
        return 1;
    }
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Without a display the engine's pages are drawn by Qt Quick's software
    // renderer, as in the text view's bench.
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("offscreen") &&
        !environment.contains(QStringLiteral("QT_QUICK_BACKEND")))
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    environment.insert(QStringLiteral("VESK_STARTUP_TRACE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(VESK_PROBE_PLUGIN_DIR));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("vesklaunchprobe"));
    // As ./run does: the engine's sandbox refuses root, and the build's
    // databases open with the build's key.
    if (::getuid() == 0 && !environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("VESK_DB_KEY_FILE")) &&
        QFile::exists(build + QStringLiteral("/vesk-db.key")))
        environment.insert(QStringLiteral("VESK_DB_KEY_FILE"), build + QStringLiteral("/vesk-db.key"));

    std::printf("platform %s\n", qPrintable(environment.value(QStringLiteral("QT_QPA_PLATFORM"))));
    const std::vector<Run> first{startOnce(launcher, environment, 120000)};
    print("first start", first, false);
    int starts = argc > 1 ? std::atoi(argv[1]) : 3;
    if (starts < 1)
        starts = 3;
    std::vector<Run> later;
    for (int i = 0; i < starts; ++i)
        later.push_back(startOnce(launcher, environment, 60000));
    print("later starts", later, true);
    double loads[3] = {};
    if (::getloadavg(loads, 3) == 3)
        std::printf("\nload average %.2f %.2f %.2f\n", loads[0], loads[1], loads[2]);
    return 0;
}
