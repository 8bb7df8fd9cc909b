// The reader's life as the user sees it: the launcher on a display of its
// own (xvfb). Every way out takes the one way out, which saves the window's
// state and ends the process with code 0; a display that goes away ends it
// the same way, with code 1; a second start brings the first to the front;
// folders that cannot be written stop the start with a message; damaged
// files of the user's are kept aside with a message and the next start is
// clean.
#include "tests/support/Desktop.h"
#include "tests/support/TestSupport.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <X11/Xlib.h>

#include <algorithm>
#include <csignal>

namespace {

using Vesk::Testing::waitUntil;
using Vesk::Testing::xdotool;
const auto focus = Vesk::Testing::focusWindow;

const QString kApp = QStringLiteral("Launcher");

QString stateFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") +
           QStringLiteral("/vesk/%1/state/MainWindow.bin").arg(kApp);
}

// The process's visible top-level window whose title matches, 0 while
// there is none. The launcher's splash is a window of the same process.
// The main window carries the product's name in the interface language.
const QString kMainTitle = QStringLiteral("^(Vesk|\u0648\u0633\u06a9|\u0648\u0633\u0643)$");

unsigned long readerWindow(qint64 pid, const QString& title = kMainTitle)
{
    return Vesk::Testing::visibleWindow(pid, title);
}

// The newest visible window of the process that is neither the main window
// nor the launcher's splash: the message box on top; 0 while there is none.
unsigned long messageWindow(qint64 pid)
{
    // A box without a title of its own carries the product's name, as the
    // main window does: the main window is the first of that name.
    const unsigned long main = readerWindow(pid);
    unsigned long newest = 0;
    for (const QString& id :
         xdotool({"search", "--onlyvisible", "--pid", QString::number(pid), "--name", "."}).split('\n')) {
        const QString title = xdotool({"getwindowname", id});
        if (!id.isEmpty() && id.toULong() != main && title != "AppSplash")
            newest = std::max(newest, id.toULong());
    }
    return newest;
}

// A message box waits for the user; a window that comes and goes by itself
// while the reader starts (seen under load) is none.
unsigned long lastingMessageWindow(qint64 pid)
{
    const unsigned long box = messageWindow(pid);
    if (box == 0)
        return 0;
    QTest::qWait(1000);
    return messageWindow(pid) == box ? box : 0;
}

int windowWidth(unsigned long window)
{
    for (const QString& line : xdotool({"getwindowgeometry", "--shell", QString::number(window)}).split('\n'))
        if (line.startsWith("WIDTH="))
            return line.mid(6).toInt();
    return 0;
}

// Sends a signal to the reader alone. A reader that has ended has no
// process id any more, and kill(0) would reach this test's own process group
// (the test and its display) instead.
bool signalReader(const QProcess& reader, int signal)
{
    const qint64 pid = reader.processId();
    return pid > 0 && ::kill(pid_t(pid), signal) == 0;
}

// What a window manager sends when the user closes a window.
void sendDeleteWindow(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    XCloseDisplay(display);
}

} // namespace

class ReaderLifeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs a display");
        // Signed in, so that no sign-in dialog covers the window.
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/vesk/") + kApp;
        QVERIFY(QDir().mkpath(config));
        QFile account(config + QStringLiteral("/account.ini"));
        QVERIFY(account.open(QIODevice::WriteOnly));
        account.write("[General]\npersonId=reader-quit-test\n");
    }

    void eachWayOut_data()
    {
        QTest::addColumn<QString>("way");
        for (const char* way :
             {"close button", "menu entry", "shortcut", "window manager", "SIGTERM", "SIGINT"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void eachWayOut()
    {
        QFETCH(QString, way);
        const QString launcher = qEnvironmentVariable("VESK_LAUNCHER");
        QVERIFY(QFile::exists(launcher));
        QFile::remove(stateFile());

        QProcess reader;
        reader.setProcessChannelMode(QProcess::ForwardedChannels);
        reader.start(launcher, QStringList());
        QVERIFY(reader.waitForStarted());
        unsigned long window = 0;
        QVERIFY(waitUntil([&] { return (window = readerWindow(reader.processId())) != 0; }, 60000));
        // Let the window settle (the book opens, the splash goes).
        QTest::qWait(3000);

        if (way == "close button") {
            // The caption's close button stands at the window's top right.
            const QString geometry = xdotool({"getwindowgeometry", "--shell", QString::number(window)});
            int x = 0, y = 0, width = 0;
            for (const QString& line : geometry.split('\n')) {
                if (line.startsWith("X="))
                    x = line.mid(2).toInt();
                else if (line.startsWith("Y="))
                    y = line.mid(2).toInt();
                else if (line.startsWith("WIDTH="))
                    width = line.mid(6).toInt();
            }
            xdotool({"mousemove", QString::number(x + width - 24), QString::number(y + 22), "click", "1"});
        } else if (way == "menu entry") {
            focus(window);
            // The menu opens on Alt+F; its last entry is the exit.
            xdotool({"key", "alt+f"});
            QTest::qWait(1000);
            xdotool({"key", "Up", "Return"});
        } else if (way == "shortcut") {
            focus(window);
            xdotool({"key", "alt+x"});
        } else if (way == "window manager") {
            sendDeleteWindow(window);
        } else {
            QVERIFY2(signalReader(reader, way == "SIGTERM" ? SIGTERM : SIGINT), "the reader ended by itself");
        }

        QElapsedTimer ending;
        ending.start();
        const bool ended = reader.waitForFinished(15000);
        if (!ended) {
            reader.kill();
            reader.waitForFinished();
        }
        QVERIFY2(ended, qPrintable(way + " did not end the reader"));
        qInfo("%s ended the reader in %lld ms", qPrintable(way), ending.elapsed());
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader.exitCode(), 0);
        QVERIFY2(QFileInfo(stateFile()).size() > 0, "the window's state was saved");
    }

    // The desktop session ends with the reader open: its display goes away
    // under it (here a display of its own, which the test takes away). The
    // reader writes the window's state as at a quit and ends by itself, with
    // 1 and no crash report.
    void displayGoesAway()
    {
        QProcess server;
        server.setStandardErrorFile(QProcess::nullDevice());
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        QVERIFY2(server.waitForStarted(), "no Xvfb");
        QByteArray number;
        while (!number.contains('\n') && server.waitForReadyRead(10000))
            number += server.readAllStandardOutput();
        QVERIFY2(!number.trimmed().isEmpty(), "Xvfb named no display");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", ':' + QString::fromLatin1(number.trimmed()));

        QFile::remove(stateFile());
        const QDir reports(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/vesk/") + kApp +
                           QStringLiteral("/crash-reports"));
        const QStringList reportsBefore = reports.entryList({"crash-*.txt"}, QDir::Files);
        QProcess reader;
        reader.setProcessEnvironment(environment);
        reader.setProcessChannelMode(QProcess::ForwardedChannels);
        reader.start(qEnvironmentVariable("VESK_LAUNCHER"), QStringList());
        QVERIFY(reader.waitForStarted());
        const auto windowShown = [&] {
            QProcess tool;
            tool.setProcessEnvironment(environment);
            tool.start(QStringLiteral("xdotool"),
                       {"search", "--onlyvisible", "--pid", QString::number(reader.processId()), "--name",
                        kMainTitle});
            tool.waitForFinished(10000);
            return !tool.readAllStandardOutput().trimmed().isEmpty();
        };
        QVERIFY(waitUntil(windowShown, 60000));
        // Let the window settle (the book opens, the splash goes).
        QTest::qWait(3000);

        server.kill();
        server.waitForFinished();
        QElapsedTimer ending;
        ending.start();
        const bool ended = reader.waitForFinished(15000);
        if (!ended) {
            reader.kill();
            reader.waitForFinished();
        }
        QVERIFY2(ended, "the reader outlived its display");
        qInfo("the display's loss ended the reader in %lld ms", ending.elapsed());
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader.exitCode(), 1);
        QCOMPARE(reports.entryList({"crash-*.txt"}, QDir::Files), reportsBefore);
        // The window's state whole: its version, geometry and maximized flag.
        QFile state(stateFile());
        QVERIFY2(state.open(QIODevice::ReadOnly), "the window's state was not saved");
        QDataStream in(&state);
        in.setVersion(QDataStream::Qt_5_15);
        qint32 version = 0;
        QByteArray geometry;
        bool maximized = false;
        in >> version >> geometry >> maximized;
        QCOMPARE(in.status(), QDataStream::Ok);
        QCOMPARE(version, 1);
        QVERIFY(!geometry.isEmpty());
    }

    // A second start brings the running window forward, says why it does not
    // start, and ends with -1; the first runs on.
    void secondStart()
    {
        const QString launcher = qEnvironmentVariable("VESK_LAUNCHER");
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(launcher, QStringList());
        QVERIFY(first.waitForStarted());
        unsigned long firstWindow = 0;
        QVERIFY(waitUntil([&] { return (firstWindow = readerWindow(first.processId())) != 0; }, 60000));
        QTest::qWait(2000);
        // Another window covers it.
        xdotool({"windowminimize", "--sync", QString::number(firstWindow)});

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        second.start(launcher, QStringList());
        QVERIFY(second.waitForStarted());
        unsigned long box = 0;
        QVERIFY(waitUntil([&] { return (box = readerWindow(second.processId(), kApp)) != 0; }, 30000));
        // The first window is shown again.
        QVERIFY(waitUntil([&] { return readerWindow(first.processId()) != 0; }, 10000));
        focus(box);
        xdotool({"key", "Return"});
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitCode(), 255); // -1
        QCOMPARE(first.state(), QProcess::Running);
        first.terminate();
        QVERIFY(first.waitForFinished(15000));
        QCOMPARE(first.exitCode(), 0);
    }

    // Folders that cannot be written: the start says so and ends with 1,
    // touching nothing. A stop signal ends it while the box is open.
    void unwritableDataFolder_data()
    {
        QTest::addColumn<bool>("signal");
        QTest::newRow("box answered") << false;
        QTest::newRow("SIGTERM with the box open") << true;
    }
    void unwritableDataFolder()
    {
        QFETCH(bool, signal);
        // A folder below a plain file cannot be made, even by root.
        const QString blocker = Vesk::Testing::testHome() + QStringLiteral("/not-a-folder");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", blocker + QStringLiteral("/data"));

        QProcess reader;
        reader.setProcessEnvironment(environment);
        reader.setProcessChannelMode(QProcess::ForwardedChannels);
        reader.start(qEnvironmentVariable("VESK_LAUNCHER"), QStringList());
        QVERIFY(reader.waitForStarted());
        unsigned long box = 0;
        QVERIFY(waitUntil([&] { return (box = readerWindow(reader.processId(), kApp)) != 0; }, 60000));
        if (signal) {
            QVERIFY2(signalReader(reader, SIGTERM), "the reader ended by itself");
        } else {
            focus(box);
            xdotool({"key", "Return"});
        }
        const bool ended = reader.waitForFinished(10000);
        if (!ended) {
            reader.kill();
            reader.waitForFinished();
        }
        QVERIFY(ended);
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QCOMPARE(reader.exitCode(), 1);
    }

    // Random bytes over the library and the notes: each is kept aside as it
    // was, the user is told, the reader comes up with new ones, and the next
    // start says nothing.
    void damagedUserFiles()
    {
        const QString launcher = qEnvironmentVariable("VESK_LAUNCHER");
        const QString data = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/vesk/") + kApp;
        QByteArray noise(64 * 1024, '\0');
        for (char& c : noise)
            c = char(QRandomGenerator::global()->bounded(256));
        for (const char* name : {"library.db", "notes.db"}) {
            QFile file(data + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(noise);
        }
        const auto keptAside = [&data] {
            return QDir(data).entryList({"library.db.unreadable-*", "notes.db.unreadable-*"}, QDir::Files);
        };
        for (const QString& old : keptAside())
            QFile::remove(data + '/' + old);

        for (int start = 1; start <= 2; ++start) {
            // The pointer rests off the window: a tool tip under it would be
            // one more window of the reader's.
            xdotool({"mousemove", "1279", "799"});
            QProcess reader;
            reader.setProcessChannelMode(QProcess::ForwardedChannels);
            reader.start(launcher, QStringList());
            QVERIFY(reader.waitForStarted());
            QVERIFY(waitUntil([&] { return readerWindow(reader.processId()) != 0; }, 60000));
            // The boxes come once the window is up, one at a time.
            int boxes = 0;
            for (unsigned long box;
                 boxes < 6 && waitUntil([&] { return (box = lastingMessageWindow(reader.processId())) != 0; }, 8000);
                 ++boxes) {
                focus(box);
                xdotool({"key", "Return"});
                QTest::qWait(500);
            }
            QCOMPARE(lastingMessageWindow(reader.processId()), 0ul);
            if (start == 1)
                QVERIFY(boxes > 0);
            else
                QCOMPARE(boxes, 0);
            QCOMPARE(reader.state(), QProcess::Running);
            reader.terminate();
            QVERIFY(reader.waitForFinished(15000));
            QCOMPARE(reader.exitCode(), 0);
            const QStringList kept = keptAside();
            QCOMPARE(kept.size(), 2);
            for (const QString& name : kept) {
                QFile file(data + '/' + name);
                QVERIFY(file.open(QIODevice::ReadOnly));
                QCOMPARE(file.readAll(), noise);
            }
        }
    }

    // Another program holds the library locked (a second connection in
    // BEGIN EXCLUSIVE): after the wait a box says so; retrying once the lock
    // is gone starts the reader, quitting or a stop signal ends the start
    // with 1. The file is left as it was and nothing is kept aside.
    void libraryInUse_data()
    {
        QTest::addColumn<QString>("answer");
        for (const char* answer : {"quit", "SIGTERM", "retry"})
            QTest::newRow(answer) << QString::fromLatin1(answer);
    }
    void libraryInUse()
    {
        QFETCH(QString, answer);
        const QString data = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/vesk/") + kApp;
        const QString library = data + QStringLiteral("/library.db");
        QVERIFY(QDir().mkpath(data));
        const auto digest = [&library] {
            QFile file(library);
            return file.open(QIODevice::ReadOnly)
                       ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                       : QByteArray();
        };
        const auto keptAside = [&data] {
            return QDir(data).entryList({"library.db.unreadable-*"}, QDir::Files);
        };
        const QStringList asideBefore = keptAside();
        QByteArray before;
        {
            auto holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            holder.setDatabaseName(library);
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            // A file with pages of its own, when no start left one.
            QVERIFY(lock.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS scratch(x)")));
            QVERIFY(lock.exec(QStringLiteral("DROP TABLE scratch")));
            before = digest();
            QVERIFY2(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")), qPrintable(lock.lastError().text()));

            xdotool({"mousemove", "1279", "799"});
            QProcess reader;
            reader.setProcessChannelMode(QProcess::ForwardedChannels);
            reader.start(qEnvironmentVariable("VESK_LAUNCHER"), QStringList());
            QVERIFY(reader.waitForStarted());
            // The box carries the product's name, as the main window would;
            // no main window comes while the lock is held.
            unsigned long box = 0;
            QVERIFY(waitUntil([&] { return (box = readerWindow(reader.processId())) != 0; }, 60000));
            QTest::qWait(1000);
            QCOMPARE(readerWindow(reader.processId()), box);
            QVERIFY(windowWidth(box) < 700);
            if (answer == "quit") {
                focus(box);
                xdotool({"key", "Escape"});
            } else if (answer == "SIGTERM") {
                QVERIFY2(signalReader(reader, SIGTERM), "the reader ended by itself");
            } else {
                QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
                focus(box);
                xdotool({"key", "Return"});
                unsigned long window = 0;
                QVERIFY(waitUntil(
                    [&] {
                        window = readerWindow(reader.processId());
                        return window != 0 && windowWidth(window) >= 700;
                    },
                    60000));
                reader.terminate();
            }
            const bool ended = reader.waitForFinished(15000);
            if (!ended) {
                reader.kill();
                reader.waitForFinished();
            }
            QVERIFY(ended);
            QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
            QCOMPARE(reader.exitCode(), answer == "retry" ? 0 : 1);
            lock.finish();
            holder.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        if (answer != "retry")
            QCOMPARE(digest(), before);
        QCOMPARE(keptAside(), asideBefore);
    }
};

VESK_TEST_MAIN(ReaderLifeTest)

#include "tst_readerlife.moc"
