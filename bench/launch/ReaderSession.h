// What bench_launch, bench_quit and bench_firstshow give the reader they start: a user
// profile of its own in a temporary folder, the probe plug-in, the build's
// database key, and what a desktop session has (a message bus).
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <unistd.h>

namespace Vesk::Bench {

// The environment of a reader of `build` with its profile under `home`; the
// probe plug-in from `probeDir` is loaded and the start's steps are traced.
inline QProcessEnvironment readerEnvironment(const QTemporaryDir& home, const QString& build,
                                             const QString& probeDir)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    // The reader's locks live in the runtime folder: one of its own, so that
    // a reader another user of the machine runs does not hold them.
    QDir(home.path()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Without a display the engine's pages are drawn by Qt Quick's software
    // renderer, as in the text view's bench.
    if (environment.value(QStringLiteral("QT_QPA_PLATFORM")) == QLatin1String("offscreen") &&
        !environment.contains(QStringLiteral("QT_QUICK_BACKEND")))
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    environment.insert(QStringLiteral("VESK_STARTUP_TRACE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"), probeDir);
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("vesklaunchprobe"));
    // As ./run does: the engine's sandbox refuses root, and the build's
    // databases open with the build's key.
    if (::getuid() == 0 && !environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("VESK_DB_KEY_FILE")) &&
        QFile::exists(build + QStringLiteral("/vesk-db.key")))
        environment.insert(QStringLiteral("VESK_DB_KEY_FILE"), build + QStringLiteral("/vesk-db.key"));
    return environment;
}

// The launcher of `build`, or an empty string (and why, on stdout) when the
// build has none.
inline QString builtLauncher(const QString& build)
{
    const QString launcher = build + QStringLiteral("/Launcher");
    if (QFile::exists(launcher))
        return launcher;
    std::printf("no launcher at %s: build the targets Launcher and ReaderApp\n", qPrintable(launcher));
    return QString();
}

// A reader on the X display the bench runs on, as a desktop starts it:
// drawn through xcb with the engine's own renderer, and the signed-out user's
// sign-in dialog closed by the probe.
inline QProcessEnvironment desktopReaderEnvironment(const QTemporaryDir& home, const QString& build,
                                                    const QString& probeDir)
{
    QProcessEnvironment environment = readerEnvironment(home, build, probeDir);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    environment.insert(QStringLiteral("VESK_LAUNCH_CLOSE_DIALOG"), QStringLiteral("1"));
    return environment;
}

// The median of `values`; -1 when there are none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A desktop session has a message bus; without one, Qt's accessibility
// bridge waits for the bus when a window first shows text. Started when the
// environment names none, and ended with this object.
class SessionBus
{
public:
    explicit SessionBus(QProcessEnvironment& environment)
    {
        if (!environment.value(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")).isEmpty())
            return;
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address=1")});
        if (m_bus.waitForStarted(5000) && m_bus.waitForReadyRead(5000))
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QString::fromUtf8(m_bus.readLine().trimmed()));
    }
    ~SessionBus()
    {
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

private:
    QProcess m_bus;
};

} // namespace Vesk::Bench
