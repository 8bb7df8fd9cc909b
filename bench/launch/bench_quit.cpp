// The reader's quit: from the user's request to the end of its process,
// with the sample book open. Starts the real launcher on a user profile of
// its own, as bench_launch does, waits until the book's first paragraph is
// painted (and the signed-out user's sign-in dialog is closed) and a second
// more, then asks the reader to quit the ways a user or the desktop does, in
// turn: Alt+X sent to the main window, the window manager's close request
// (what the window's x sends), and the session's SIGTERM. Each quit is timed
// to the moment the process has ended, and split at the reader's own marks:
// the window closed, the event loop ended, the window gone (what it keeps
// written), and the process ending at once or, the orderly way, after the
// application object went.
//
// Nothing may be lost on the way: after each quit the window's saved state
// must have been written after the request, and the next start must show
// the book again (its paragraph painted). Every other start puts text on the
// clipboard before its quit, which the reader then ends the orderly way, as
// every quit ended before (the desktop's clipboard manager takes the text
// over as the application object goes, and every library is torn down):
// those are timed apart, in the same run.
//
// Run build/bench/bench_quit [rounds, 6 when not given] by hand under
// xvfb-run -a -s "-screen 0 1400x900x24"; each round is two starts.
// VESK_LAUNCH_BUILD=<build> quits another build's reader with this probe.
// The goal is a median of at most 500 ms.
#include "bench/launch/ReaderSession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <csignal>
#include <X11/keysym.h>
#include <X11/Xlib.h>

namespace {

long long monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

enum class Way
{
    Shortcut,
    CloseRequest,
    StopSignal
};

const char* wayName(Way way)
{
    switch (way) {
    case Way::Shortcut:
        return "Alt+X";
    case Way::CloseRequest:
        return "window's x";
    case Way::StopSignal:
        return "SIGTERM";
    }
    return "";
}

// The reader's marks on its way out, in order.
const char* const kQuitSteps[] = {"quit-window-closed", "quit-loop-ended", "quit-window-gone", "quit-ending",
                                  "quit-application-gone"};

struct Quit
{
    Way way = Way::Shortcut;
    bool painted = false;                  // the start showed the book
    bool ended = false;                    // the process ended within the wait
    double totalMs = 0;                    // request to the process's end
    std::map<std::string, double> stepsMs; // marks, from the request
    bool stateWritten = false;
    int exitCode = -1;
    bool clipboard = false; // text was put on the clipboard
};

// Alt+X as the X server hands a key to the focused window.
void sendShortcut(Display* display, unsigned long window)
{
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    for (const int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.state = Mod1Mask;
        event.xkey.keycode = XKeysymToKeycode(display, XK_x);
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

// What a window manager sends when the user closes a window.
void sendCloseRequest(Display* display, unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// Starts the reader, waits for its book and quits it `way`.
Quit startAndQuit(const QString& launcher, const QProcessEnvironment& environment, Display* display, Way way,
                  const QString& stateFile)
{
    Quit quit;
    quit.way = way;
    quit.clipboard = environment.contains(QStringLiteral("VESK_LAUNCH_CLIPBOARD"));
    QProcess reader;
    reader.setProcessEnvironment(environment);
    reader.setStandardOutputFile(QProcess::nullDevice());
    reader.start(launcher, QStringList());
    if (!reader.waitForStarted(10000)) {
        std::printf("cannot start %s: %s\n", qPrintable(launcher), qPrintable(reader.errorString()));
        return quit;
    }
    std::map<std::string, long long> marks;
    unsigned long window = 0;
    QByteArray pending;
    const auto read = [&](int waitMs) {
        reader.waitForReadyRead(waitMs);
        pending += reader.readAllStandardError();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> words = pending.left(end).split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 3 && words[0] == "startup" && !marks.count(words[1].toStdString()))
                marks[words[1].toStdString()] = words[2].toLongLong();
            else if (words.size() == 2 && words[0] == "launch-window")
                window = words[1].toULong();
        }
    };
    // The book, then the sign-in dialog (shown to the bench's signed-out
    // user and closed by the probe), or a while without one.
    const long long started = monotonicNs();
    const auto since = [](long long at) { return (monotonicNs() - at) / 1000000; };
    while (reader.state() == QProcess::Running && since(started) < 120000 &&
           !marks.count("paragraph-painted"))
        read(50);
    quit.painted = marks.count("paragraph-painted") > 0;
    const long long painted = monotonicNs();
    while (reader.state() == QProcess::Running && !marks.count("dialog-closed") && since(painted) < 1500)
        read(50);
    // The user reads a little before quitting.
    const long long settled = monotonicNs();
    while (reader.state() == QProcess::Running && since(settled) < 1000)
        read(50);
    if (reader.state() != QProcess::Running || (way != Way::StopSignal && !window)) {
        std::printf("the reader %s before its quit\n",
                    reader.state() == QProcess::Running ? "told no window" : "ended");
        reader.kill();
        reader.waitForFinished(5000);
        return quit;
    }

    const QDateTime requestedAt = QDateTime::currentDateTime();
    const long long requested = monotonicNs();
    switch (way) {
    case Way::Shortcut:
        sendShortcut(display, window);
        break;
    case Way::CloseRequest:
        sendCloseRequest(display, window);
        break;
    case Way::StopSignal:
        ::kill(pid_t(reader.processId()), SIGTERM);
        break;
    }
    quit.ended = reader.waitForFinished(30000);
    const long long endedAt = monotonicNs();
    if (!quit.ended) {
        reader.kill();
        reader.waitForFinished(5000);
    }
    quit.totalMs = (endedAt - requested) / 1e6;
    quit.exitCode = reader.exitStatus() == QProcess::NormalExit ? reader.exitCode() : -1;
    read(0);
    for (const char* step : kQuitSteps)
        if (marks.count(step) && marks[step] >= requested)
            quit.stepsMs[step] = (marks[step] - requested) / 1e6;
    const QFileInfo state(stateFile);
    quit.stateWritten =
        state.exists() && state.size() > 0 && state.lastModified() >= requestedAt.addMSecs(-5);
    return quit;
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
        std::printf("bench_quit needs an X display: run it under xvfb-run\n");
        return 1;
    }
    QTemporaryDir home;
    QProcessEnvironment environment =
        Vesk::Bench::desktopReaderEnvironment(home, build, QStringLiteral(VESK_PROBE_PLUGIN_DIR));
    // A desktop session's X server always has clients (see bench_launch),
    // and the bench sends its requests through this connection.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("cannot open the display\n");
        return 1;
    }
    const Vesk::Bench::SessionBus bus(environment);
    const QString stateFile = home.filePath(QStringLiteral("config/vesk/Launcher/state/MainWindow.bin"));

    int rounds = argc > 1 ? std::atoi(argv[1]) : 6;
    if (rounds < 1)
        rounds = 6;
    const Way ways[] = {Way::Shortcut, Way::CloseRequest, Way::StopSignal};
    QProcessEnvironment copying = environment;
    copying.insert(QStringLiteral("VESK_LAUNCH_CLIPBOARD"), QStringLiteral("1"));
    // The first start installs the sample book and opens it; the last one
    // only shows that the last quit lost nothing.
    std::vector<Quit> quits{startAndQuit(launcher, environment, display, Way::Shortcut, stateFile)};
    for (int i = 0; i < rounds; ++i) {
        quits.push_back(startAndQuit(launcher, environment, display, ways[i % 3], stateFile));
        quits.push_back(startAndQuit(launcher, copying, display, ways[i % 3], stateFile));
    }
    const Quit last = startAndQuit(launcher, environment, display, Way::StopSignal, stateFile);

    std::printf("\n%-5s %-11s %-5s %8s %8s %8s %8s %8s %8s  %-8s %-4s %s\n", "start", "way", "clip", "closed",
                "loop", "gone", "ending", "app gone", "ended", "state", "code", "book back");
    const auto row = [&](const char* name, const Quit& quit, const Quit* next) {
        std::printf("%-5s %-11s %-5s", name, wayName(quit.way), quit.clipboard ? "yes" : "");
        for (const char* step : kQuitSteps) {
            const auto found = quit.stepsMs.find(step);
            if (found == quit.stepsMs.end())
                std::printf(" %8s", "-");
            else
                std::printf(" %8.0f", found->second);
        }
        std::printf(" %8.0f  %-8s %-4d %s\n", quit.ended ? quit.totalMs : -1.0,
                    quit.stateWritten ? "written" : "LOST", quit.exitCode,
                    !next           ? "-"
                    : next->painted ? "yes"
                                    : "NO");
    };
    for (size_t i = 0; i < quits.size(); ++i)
        row(i == 0 ? "first" : qPrintable(QString::number(i + 1)), quits[i],
            i + 1 < quits.size() ? &quits[i + 1] : &last);
    std::printf("(ms from the request; the process ends at once after \"ending\", or the orderly way after"
                " \"app gone\")\n");

    // The first start's quit (the book just installed) counts with the rest.
    std::vector<double> atOnce, orderly;
    std::map<Way, std::vector<double>> byWay;
    bool lost = !last.painted;
    for (size_t i = 0; i < quits.size(); ++i) {
        const Quit& quit = quits[i];
        lost = lost || !quit.painted || !quit.stateWritten || !quit.ended || quit.exitCode != 0;
        if (!quit.ended)
            continue;
        (quit.clipboard ? orderly : atOnce).push_back(quit.totalMs);
        if (!quit.clipboard)
            byWay[quit.way].push_back(quit.totalMs);
    }
    std::printf("\n%-48s %8.0f ms  (goal at most 500)\n", "quit to the process's end, median",
                median(atOnce));
    for (const auto& [way, times] : byWay)
        std::printf("  %-46s %8.0f ms  (%zu quits)\n", wayName(way), median(times), times.size());
    const double ordered = median(orderly);
    std::printf("%-48s %8.0f ms  ratio %.2f\n", "the orderly end, text on the clipboard, median", ordered,
                ordered > 0 ? median(atOnce) / ordered : 0.0);
    std::printf("%-48s %s\n", "state written at each quit, book back",
                lost ? "NO: something was lost" : "yes");
    double loads[3] = {};
    if (::getloadavg(loads, 3) == 3)
        std::printf("\nload average %.2f %.2f %.2f\n", loads[0], loads[1], loads[2]);
    XCloseDisplay(display);
    return lost ? 2 : 0;
}
