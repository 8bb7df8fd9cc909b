/*
 * Runs a private D-Bus daemon and checks the launcher signals that the progress classes send over
 * it. The code under test sends on the session bus, which is pointed at that daemon before its
 * first use, while a second connection listens and hands each signal to a Launcher that keeps them
 * in order. The tests change a progress, wait for the signal to make its way through the daemon,
 * then compare the stored properties. The daemon, both connections and the list of updates are
 * shared by the tests, so the list is emptied before each one.
 */
#include "platform/os/TaskbarProgress.h"
#include "Vesk/UI/Core/WinTaskbarProgress/WinTaskbarProgress.h"

#include "tests/support/TestSupport.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

using Vesk::Os::TaskbarProgress;

namespace {
// Despite its name this is the name of the listener's connection, not an address. connectToBus and
// disconnectFromBus must be given the same name.
const char kAddress[] = "VESK_TEST_BUS";
}

// What the launcher hears: each Update signal's program and properties.
class Launcher : public QObject
{
    Q_OBJECT
public:
    struct Update
    {
        QString path;
        QString appUri;
        QVariantMap properties;
    };
    // In order of arrival, so the tests can tell the first, second and third signal apart by
    // index.
    QList<Update> updates;

public slots:
    void onUpdate(const QDBusMessage& message)
    {
        // value(n) gives an invalid QVariant where an argument is missing, so a short message
        // becomes an update with empty fields instead of a read past the end. The property map
        // arrives still packed as a D-Bus argument and needs qdbus_cast to become a QVariantMap.
        const QList<QVariant> args = message.arguments();
        updates.append({message.path(), args.value(0).toString(), qdbus_cast<QVariantMap>(args.value(1))});
        emit heard();
    }

signals:
    void heard();
};

class TestTaskbarProgress : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QFAIL("dbus-daemon is missing: scripts/install-deps installs it");
        // With --nofork the daemon stays the process that m_bus started, so terminate() in
        // cleanupTestCase reaches it. Its address comes as a line on standard output, which is
        // read below.
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--print-address")});
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY(m_bus.canReadLine());
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        QVERIFY(!m_address.isEmpty());
        // The program under test takes the session bus from the environment
        // at its first use.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());

        // A connection of its own beside the session bus, so the signals travel through the daemon
        // as they would to another program.
        m_listener = QDBusConnection::connectToBus(m_address, QLatin1String(kAddress));
        QVERIFY(m_listener.isConnected());
        // The empty service and path match a signal from whichever sender and object path;
        // progressAndVisibility checks the path itself.
        QVERIFY(m_listener.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                   QStringLiteral("Update"), &m_launcher, SLOT(onUpdate(QDBusMessage))));
        QGuiApplication::setDesktopFileName(QStringLiteral("vesk-reader"));
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QLatin1String(kAddress));
        m_bus.terminate();
        m_bus.waitForFinished();
    }

    // Runs before each test, so the counts in a test start at 0.
    void init() { m_launcher.updates.clear(); }

    // Progress shows once it has a window; each change goes out once, and
    // hiding it says so.
    void progressAndVisibility()
    {
        QWindow window;
        TaskbarProgress progress;
        progress.setMaximum(200);
        progress.setVisible(true);
        // 50 of 200 is the 0.25 expected once a window is set.
        progress.setValue(50);
        // No window yet: the launcher hears nothing.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(m_launcher.updates.size(), 0);

        progress.setWindow(&window);
        // The signal passes through another process, so its arrival has to be waited for.
        QTRY_COMPARE(m_launcher.updates.size(), 1);
        const Launcher::Update first = m_launcher.updates.at(0);
        QCOMPARE(first.appUri, QStringLiteral("application://vesk-reader.desktop"));
        QVERIFY(first.path.startsWith(QStringLiteral("/com/canonical/unity/launcherentry/")));
        QCOMPARE(first.properties.value(QStringLiteral("progress")).toDouble(), 0.25);
        QCOMPARE(first.properties.value(QStringLiteral("progress-visible")).toBool(), true);

        progress.setValue(200);
        QTRY_COMPARE(m_launcher.updates.size(), 2);
        QCOMPARE(m_launcher.updates.at(1).properties.value(QStringLiteral("progress")).toDouble(), 1.0);

        // The same share again says nothing new.
        progress.setMaximum(200);
        // The update at index 2 must be this hiding. Had the repeated maximum above sent a signal,
        // that one would sit at index 2 with progress-visible still true.
        progress.setVisible(false);
        QTRY_COMPARE(m_launcher.updates.size(), 3);
        QCOMPARE(m_launcher.updates.at(2).properties.value(QStringLiteral("progress-visible")).toBool(),
                 false);
    }

    // A progress that goes away while shown takes itself off the launcher;
    // a value past the maximum or a maximum of nothing stays in 0..1.
    void goneAndBounds()
    {
        // Declared outside the inner block, so the window outlives the progress that points to it.
        QWindow window;
        {
            TaskbarProgress progress;
            progress.setWindow(&window);
            // A maximum of 0 must give 0.0 and not the result of a division by zero.
            progress.setMaximum(0);
            progress.setVisible(true);
            QTRY_VERIFY(!m_launcher.updates.isEmpty());
            QCOMPARE(m_launcher.updates.last().properties.value(QStringLiteral("progress")).toDouble(), 0.0);
            progress.setMaximum(10);
            // 30 of 10 would be 3.0 and is held at 1.0. The check reads the last update, so it
            // does not matter whether the two setters send one signal or two.
            progress.setValue(30);
            QTRY_COMPARE(m_launcher.updates.last().properties.value(QStringLiteral("progress")).toDouble(),
                         1.0);
            // Emptied just before the progress is destroyed, so the one update counted after the
            // block comes from its destruction.
            m_launcher.updates.clear();
        }
        QTRY_COMPARE(m_launcher.updates.size(), 1);
        QCOMPARE(m_launcher.updates.at(0).properties.value(QStringLiteral("progress-visible")).toBool(),
                 false);
    }

    // The main window's import progress reaches the launcher once the
    // window has painted.
    void importProgressThroughWindow()
    {
        QWidget window;
        auto* label = new QWidget(&window);
        // Given a child widget, not the window itself; the window it belongs to has to be found
        // from there.
        Vesk::Extras::Windows::WinTaskbarProgress taskbar(label);
        taskbar.setMaximum(4);
        taskbar.setVisible(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The inner progress may appear a little after the window is exposed, so the test waits
        // for it before setting the value.
        QTRY_VERIFY(taskbar.progress());
        taskbar.setValue(1);
        // The empty check comes first because last() must not be called on an empty list. 1 of 4
        // gives 0.25.
        QTRY_VERIFY(!m_launcher.updates.isEmpty() &&
                    m_launcher.updates.last().properties.value(QStringLiteral("progress")).toDouble() ==
                        0.25);
        QVERIFY(m_launcher.updates.last().properties.value(QStringLiteral("progress-visible")).toBool());
    }

private:
    QProcess m_bus;
    QString m_address;
    // QDBusConnection has no default constructor, so this starts as an unconnected one that
    // initTestCase replaces.
    QDBusConnection m_listener{QString()};
    Launcher m_launcher;
};

VESK_TEST_MAIN(TestTaskbarProgress)
#include "tst_taskbarprogress.moc"
