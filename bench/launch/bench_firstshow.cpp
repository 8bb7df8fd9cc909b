// The first show of each page of the reader's main tabs that is made when
// it is first shown or once the start is over (the library, the search
// tabs, the phrase-index pages, the subject trees, the subjects, the
// bibliography): what that first show adds to the user's choice of its tab.
// Starts the real launcher on a user profile of its own, as bench_launch
// does: the first start installs the sample book, the later ones open on
// its tab. In each later start the probe waits until the book's first
// paragraph is painted and what waits for it has run, then chooses each
// page's tab in turn, the book's tab between them, and times each choice
// until the window has flushed the page's paint: the page's first show and
// its show again, made. The store page is left out: a web page that loads
// when first shown, not a page made late.
//
// Goals: a first show adds at most 50 ms to a show again (medians of the
// starts), and the library's first look takes at most 30 ms.
//
// Run build/bench/bench_firstshow [later starts, 3 when not given] by hand
// under xvfb-run -a -s "-screen 0 1400x900x24". VESK_LAUNCH_BUILD=<build>
// runs another build's reader with this probe; VESK_LAUNCH_LANGUAGE=fa, ar
// or en starts it in that language; VESK_LAUNCH_SHOTS=<folder> has the
// probe save the screen there as each page is timed (the window first), to
// compare two builds' pages (the times are then not to be trusted).
#include "bench/launch/ReaderSession.h"

#include <QCoreApplication>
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

#include <X11/Xlib.h>

namespace {

long long monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct Show
{
    int index = -1;
    std::string name;
    std::string title;
    double first = -1;
    double again = -1;
};

// Starts the reader and reads its first shows until the probe is done with
// them (none when `shows` is false: the start only readies the profile).
std::vector<Show> start(const QString& launcher, const QProcessEnvironment& environment, bool shows)
{
    std::vector<Show> found;
    QProcess reader;
    QProcessEnvironment own = environment;
    if (shows)
        own.insert(QStringLiteral("VESK_LAUNCH_FIRST_SHOWS"), QStringLiteral("1"));
    reader.setProcessEnvironment(own);
    reader.setStandardOutputFile(QProcess::nullDevice());
    const QString language = qEnvironmentVariable("VESK_LAUNCH_LANGUAGE");
    reader.start(launcher, language.isEmpty() ? QStringList()
                                              : QStringList{QStringLiteral("-AppLanguage"), language});
    if (!reader.waitForStarted(10000)) {
        std::printf("cannot start %s: %s\n", qPrintable(launcher), qPrintable(reader.errorString()));
        return found;
    }
    const long long started = monotonicNs();
    const auto since = [](long long at) { return (monotonicNs() - at) / 1000000; };
    long long painted = 0;
    bool done = false;
    QByteArray pending;
    while (reader.state() == QProcess::Running && !done && since(started) < 180000) {
        // A start that only readies the profile ends a while after its book.
        if (!shows && painted && since(painted) > 3000)
            break;
        reader.waitForReadyRead(50);
        pending += reader.readAllStandardError();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            const QList<QByteArray> words = line.split(' ');
            if (words.size() == 3 && words[0] == "startup" && words[1] == "paragraph-painted" && !painted)
                painted = monotonicNs();
            else if (words.value(0) == "first-shows-done") {
                done = true;
                if (words.size() > 1)
                    std::printf("the probe found %s\n", line.mid(17).constData());
            } else if (words.size() >= 5 && words[0] == "first-show") {
                Show show;
                show.index = words[1].toInt();
                show.name = words[2].toStdString();
                show.first = words[3].toDouble();
                show.again = words[4].toDouble();
                show.title = line.mid(line.indexOf(words[4]) + words[4].size() + 1).toStdString();
                found.push_back(show);
            }
        }
    }
    if (shows && !done)
        std::printf("a start %s before its pages were shown\n",
                    reader.state() == QProcess::Running ? "gave up" : "ended");
    // The reader ends as on the desktop session's request, saving its state.
    reader.terminate();
    if (!reader.waitForFinished(30000)) {
        reader.kill();
        reader.waitForFinished(5000);
    }
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    using Vesk::Bench::median;
    QCoreApplication app(argc, argv);
    const QString build = qEnvironmentVariable("VESK_LAUNCH_BUILD", QStringLiteral(VESK_BUILD_ROOT));
    const QString launcher = Vesk::Bench::builtLauncher(build);
    if (launcher.isEmpty())
        return 1;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("bench_firstshow needs an X display: run it under xvfb-run\n");
        return 1;
    }
    QTemporaryDir home;
    QProcessEnvironment environment =
        Vesk::Bench::desktopReaderEnvironment(home, build, QStringLiteral(VESK_PROBE_PLUGIN_DIR));
    // A desktop session's X server always has clients (see bench_launch).
    Display* display = XOpenDisplay(nullptr);
    const Vesk::Bench::SessionBus bus(environment);

    int starts = argc > 1 ? std::atoi(argv[1]) : 3;
    if (starts < 1)
        starts = 3;
    start(launcher, environment, false);
    // By page, in the tabs' order: its times in each start.
    std::map<int, std::vector<Show>> byIndex;
    for (int i = 0; i < starts; ++i)
        for (const Show& show : start(launcher, environment, true))
            byIndex[show.index].push_back(show);
    if (byIndex.empty()) {
        std::printf("no page was shown\n");
        return 1;
    }

    std::printf("\n(ms from the tab's choice to the flushed paint, medians of the starts)\n%-14s %9s %9s %9s  %-9s %s\n",
                "page", "first", "again", "added", "goals", "its tab");
    bool met = true;
    for (const auto& [index, shows] : byIndex) {
        std::vector<double> first, again, added;
        for (const Show& show : shows) {
            first.push_back(show.first);
            again.push_back(show.again);
            added.push_back(show.first - show.again);
        }
        const double add = median(added), look = median(first);
        const bool library = shows.front().name == "page";
        const bool ok = add <= 50 && (!library || look <= 30);
        met = met && ok;
        std::printf("%-14s %9.1f %9.1f %9.1f  %-9s %s\n", shows.front().name.c_str(), look, median(again), add,
                    ok ? "met" : "OVER", shows.front().title.c_str());
    }
    std::printf("goals: a first show adds at most 50 ms; the library's (\"page\") first look at most 30 ms\n");
    std::printf("\n%-44s %s (%d starts)\n", "every first show within its goals", met ? "yes" : "NO", starts);
    double loads[3] = {};
    if (::getloadavg(loads, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", loads[0], loads[1], loads[2]);
    if (display)
        XCloseDisplay(display);
    return 0;
}
