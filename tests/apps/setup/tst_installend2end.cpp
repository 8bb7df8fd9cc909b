// From the single-file installer to a removed installation, as a user goes,
// on a display of its own (xvfb), with the programs themselves: the
// installer run from the user's downloads, the installed reader started
// from its menu entry with a user's environment and nothing of the build's,
// its subject page, dictionary and search's words and roots working with
// the key the installation carries, its web engine drawing, a signed
// update through its own menu, the updated reader up and drawing, and the
// removal from the menu entry, after which the user's home and the
// installation's folders hold nothing of the program but the user's data.
// A second path installs for every user through a stand-in for pkexec.
// Probes inside the programs play the user and look at the pages; their
// pictures stay in the test's folder.
#include "tests/support/TestSupport.h"
#include "tools/webdouble/UpdatePackages.h"
#include "tools/webdouble/WebDouble.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCrypto>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <xcb/xcb.h>

using Vesk::Testing::ArchiveMember;

namespace {

constexpr int kNormalUser = 65534;
const QString kRegName = QStringLiteral("Vesk Library Std-Launcher");
// The setup speaks Persian unless the user chooses otherwise.
const QString kInstalled = QStringLiteral("نصب با موفقیت انجام شد.");
const QString kRemoved = QStringLiteral("حذف انجام شد.");

// The package's own updater: copies the package's files into the folder.
const QByteArray packageUpdater = R"(#!/bin/sh
while [ $# -gt 0 ]; do
  case "$1" in
    --install-dir) D="$2"; shift 2;;
    --package-dir) P="$2"; shift 2;;
    *) shift;;
  esac
done
cp -R "$P/files/." "$D/" || exit 1
exit 0
)";

QString readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A desktop entry's Exec line as the program and its arguments (quoted
// words, as the setup writes them).
QStringList execLine(const QString& desktopFile)
{
    for (const QString& line : readAll(desktopFile).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("Exec=")))
            continue;
        QStringList words;
        const QStringList parts = line.mid(5).split(QLatin1Char('"'));
        for (int i = 1; i < parts.size(); i += 2)
            words << parts.at(i);
        return words;
    }
    return {};
}

// The "name value" lines of the reader probe's report.
QMap<QString, QString> report(const QString& path)
{
    QMap<QString, QString> lines;
    for (const QString& line : readAll(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int blank = line.indexOf(QLatin1Char(' '));
        lines.insert(line.left(blank), line.mid(blank + 1));
    }
    return lines;
}

// The processes running the program file, with their user.
QMap<qint64, int> processesOf(const QString& program)
{
    QMap<qint64, int> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != program)
            continue;
        int uid = -1;
        for (const QString& line : readAll(QStringLiteral("/proc/%1/status").arg(pid)).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("Uid:")))
                uid = line.section(QLatin1Char('\t'), 1, 1).toInt();
        found.insert(pid, uid);
    }
    return found;
}

void endAll(const QString& program)
{
    for (const qint64 pid : processesOf(program).keys())
        ::kill(pid_t(pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(processesOf(program).isEmpty(), 30000);
}

void mkdirs(const QString& root, const QStringList& folders, int uid = -1)
{
    for (const QString& folder : folders) {
        QVERIFY(QDir().mkpath(root + QLatin1Char('/') + folder));
        if (uid >= 0)
            QVERIFY(::chown(QFile::encodeName(root + QLatin1Char('/') + folder).constData(), uid_t(uid),
                            gid_t(uid)) == 0);
    }
}

void chownTree(const QString& folder, int uid)
{
    QCOMPARE(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("%1:%1").arg(uid),
                                                         folder}),
             0);
}

// Everything below the folder that is not allowed to stay: entries by
// relative path, a folder's entries as "folder/". Allowed are the paths
// listed and everything below the folders listed with a trailing "/**".
QStringList leftBelow(const QString& folder, const QStringList& allowed)
{
    QStringList left;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString relative = QDir(folder).relativeFilePath(it.filePath());
        bool ok = allowed.contains(relative);
        for (const QString& pattern : allowed)
            if (pattern.endsWith(QLatin1String("/**")) &&
                (relative + QLatin1Char('/')).startsWith(pattern.chopped(2)))
                ok = true;
        if (!ok)
            left << relative + (it.fileInfo().isDir() ? QStringLiteral("/") : QString());
    }
    left.sort();
    return left;
}

// The boxes the setup probe noted (SETUP_PROBE_PLACES) that do not stand
// centred on the setup window shown with them, and how many it noted.
QStringList boxesOffTheWizard(const QString& places, int* count)
{
    QStringList off;
    const QStringList lines = readAll(places).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    *count = lines.size();
    const auto rect = [](const QString& text) {
        const QStringList v = text.split(QLatin1Char(' '));
        return v.size() == 4 ? QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) : QRect();
    };
    for (const QString& line : lines) {
        const QRect box = rect(line.section(QLatin1Char('\t'), 0, 0));
        const QRect wizard = rect(line.section(QLatin1Char('\t'), 1, 1));
        if (!box.isValid() || !wizard.isValid() || (box.center() - wizard.center()).manhattanLength() > 2)
            off << line;
    }
    return off;
}

// openbox on the test's display while it lives: a window manager gives the
// setup's boxes the focus, or does not.
class WindowManager
{
public:
    WindowManager()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // As it comes, not as a user set it up.
        environment.insert("XDG_CONFIG_HOME", m_config.path());
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start("setpriv", {"--pdeathsig", "KILL", "openbox", "--sm-disable"});
    }
    ~WindowManager()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Waits until it manages the display.
    bool managing()
    {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        bool found = false;
        if (!xcb_connection_has_error(connection)) {
            const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
            const char name[] = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
            QElapsedTimer clock;
            clock.start();
            while (atom && !found && !clock.hasExpired(30000) && m_process.state() != QProcess::NotRunning) {
                xcb_get_property_reply_t* property = xcb_get_property_reply(
                    connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
                found = property && xcb_get_property_value_length(property) == 4;
                std::free(property);
                if (!found)
                    QTest::qWait(50);
            }
            std::free(atom);
        }
        xcb_disconnect(connection);
        return found;
    }

private:
    QTemporaryDir m_config;
    QProcess m_process;
};

// A fresh account's home: the folders a desktop session makes.
const QStringList kAccountFolders{".config", ".local", ".local/share", ".cache", "Desktop", "Downloads"};
// What is the user's own and stays after the removal, named.
const QStringList kUserData{".local/share/vesk", ".local/share/vesk/Launcher/**", ".config/vesk",
                            ".config/vesk/Launcher/**",
                            // The desktop's font and shader caches, of every program
                            // that draws text or draws with OpenGL through Qt.
                            ".cache/fontconfig/**", ".cache/qtshadercache-x86_64-little_endian-lp64/**"};

// The file, or a folder above it, that a user other than root can change:
// one not root's, or that others may write (a folder with the sticky bit
// excepted, whose entries of root's are root's alone); empty when none.
QString changeableByUsers(const QString& path)
{
    for (QString at = path;; at = QFileInfo(at).path()) {
        struct stat entry;
        if (::lstat(QFile::encodeName(at).constData(), &entry) != 0)
            return at;
        const bool othersWrite = (entry.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        const bool sticky = S_ISDIR(entry.st_mode) && (entry.st_mode & S_ISVTX) != 0;
        if (entry.st_uid != 0 || (othersWrite && !(sticky && at != path)))
            return at;
        if (at == QLatin1String("/"))
            return {};
    }
}

// Stands in for polkit: runs what the stand-in for pkexec asks, as root,
// with the environment pkexec gives the program (clean, with PKEXEC_UID)
// and the test's stand-ins for the system's folders and its probe; the
// output and the exit code go back to the stand-in.
class PkexecBroker : public QObject
{
public:
    PkexecBroker(const QString& folder, const QProcessEnvironment& environment)
        : m_folder(folder), m_environment(environment),
          m_mark(QStringLiteral("%1-%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QRandomGenerator::global()->generate64(), 0, 16))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(100);
    }
    QProcessEnvironment environment() const { return m_environment; }
    void setEnvironment(const QProcessEnvironment& environment) { m_environment = environment; }
    // The commands run, one a line.
    QStringList commands;
    // How many of the next requests are refused, as when the administrator
    // closes pkexec's dialog: pkexec then ends with 126.
    int refuse = 0;
    // Every file the processes it ran as root (and theirs) ran or loaded,
    // with the file or folder of its path a user other than root can
    // change (empty when none), as it was then.
    QMap<QString, QString> loaded;

private:
    // What the processes run through the stand-in have mapped: they carry
    // the mark given to them, which no other run of pkexec on the machine
    // does.
    void watch()
    {
        const QByteArray mark = '\0' + ("VESK_TEST_PKEXEC_RUN=" + m_mark.toLatin1()) + '\0';
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool number = false;
            entry.toLongLong(&number);
            const QString proc = QStringLiteral("/proc/") + entry;
            if (!number || QFileInfo(proc).ownerId() != 0)
                continue;
            QFile environ(proc + "/environ");
            if (!environ.open(QIODevice::ReadOnly) || !('\0' + environ.readAll()).contains(mark))
                continue;
            QStringList files{QFileInfo(proc + "/exe").symLinkTarget()};
            for (const QString& line : readAll(proc + "/maps").split('\n')) {
                const int path = line.indexOf(QLatin1Char('/'));
                if (path > 0)
                    files << line.mid(path);
            }
            // Memory of its own (memfd) and files already gone are no
            // files anyone could change.
            for (const QString& file : qAsConst(files))
                if (!file.isEmpty() && !file.startsWith(QLatin1String("/memfd:")) &&
                    !file.endsWith(QLatin1String(" (deleted)")) && !loaded.contains(file))
                    loaded.insert(file, changeableByUsers(file));
        }
    }

    void poll()
    {
        if (m_running > 0)
            watch();
        for (const QString& name : QDir(m_folder).entryList({"request-*"}, QDir::Files)) {
            if (name.endsWith(QLatin1String(".part")))
                continue;
            QFile request(m_folder + "/" + name);
            if (!request.open(QIODevice::ReadOnly))
                continue;
            QList<QByteArray> parts = request.readAll().split('\0');
            request.remove();
            if (!parts.isEmpty() && parts.last().isEmpty())
                parts.removeLast();
            const QString id = name.mid(8);
            QStringList command;
            for (int i = 1; i < parts.size(); ++i)
                command << QString::fromLocal8Bit(parts.at(i));
            commands << command.join(' ');
            const QString input = m_folder + "/input-" + id;
            if (refuse > 0) {
                --refuse;
                QFile::remove(input);
                Vesk::Testing::writeTestFile(m_folder + "/output-" + id, QByteArray());
                Vesk::Testing::writeTestFile(m_folder + "/done-" + id + ".part", "126");
                QFile::rename(m_folder + "/done-" + id + ".part", m_folder + "/done-" + id);
                continue;
            }
            auto* process = new QProcess(this);
            process->setStandardInputFile(input);
            ++m_running;
            QProcessEnvironment env = m_environment;
            env.insert("PKEXEC_UID", QString::fromLatin1(parts.value(0)));
            env.insert("VESK_TEST_PKEXEC_RUN", m_mark);
            process->setProcessEnvironment(env);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                    [this, process, id, input](int code, QProcess::ExitStatus status) {
                        --m_running;
                        QFile::remove(input);
                        Vesk::Testing::writeTestFile(m_folder + "/output-" + id, process->readAllStandardOutput());
                        Vesk::Testing::writeTestFile(m_folder + "/done-" + id + ".part",
                                                     QByteArray::number(status == QProcess::NormalExit ? code : 127));
                        QFile::rename(m_folder + "/done-" + id + ".part", m_folder + "/done-" + id);
                        process->deleteLater();
                    });
            if (command.isEmpty())
                command << "false";
            process->start(command.first(), command.mid(1));
        }
    }

    QString m_folder;
    QProcessEnvironment m_environment;
    const QString m_mark;
    QTimer m_timer;
    int m_running = 0;
};



} // namespace

class InstallEndToEndTest : public QObject
{
    Q_OBJECT

    QCA::Initializer m_qca;
    QString m_home;
    QString m_installer;

    // The environment a desktop session gives a user's programs, with the
    // probe that plays the user, and the test's stand-ins for the system's
    // folders.
    QProcessEnvironment session(const QString& home, const QString& root) const
    {
        QProcessEnvironment env;
        for (const char* name : {"PATH", "DISPLAY", "XAUTHORITY"})
            if (qEnvironmentVariableIsSet(name))
                env.insert(QLatin1String(name), qEnvironmentVariable(name));
        env.insert("LANG", "C.UTF-8");
        env.insert("HOME", home);
        env.insert("XDG_RUNTIME_DIR", root + "/runtime");
        env.insert("TMPDIR", root + "/tmp");
        env.insert("MESA_SHADER_CACHE_DISABLE", "true");
        env.insert("VESK_SYSTEM_CONFIG_DIR", root + "/system");
        env.insert("VESK_SYSTEM_DATA_DIR", root + "/system-data");
        env.insert("QT_PLUGIN_PATH", qEnvironmentVariable("INSTALL_PROBE_PLUGINS"));
        env.insert("QT_QPA_GENERIC_PLUGINS", "vesksetupprobe");
        return env;
    }

    // A user's session: its home with the folders of a fresh account,
    // private runtime and temporary folders, and the installer in the
    // downloads.
    QString makeSession(const QString& root, int uid)
    {
        const QString home = root + "/home";
        mkdirs(home, kAccountFolders);
        mkdirs(root, {"runtime", "tmp", "system", "system-data"});
        QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!QFile::copy(m_installer, home + "/Downloads/Vesk.Setup.run"))
            return {};
        if (uid >= 0) {
            chownTree(home, uid);
            chownTree(root + "/runtime", uid);
            chownTree(root + "/tmp", uid);
        }
        return home;
    }

    // Whether the user can go as far as the path, and read it if a file.
    static bool userReaches(const QString& path, int uid)
    {
        QProcess probe;
        start(probe, {"sh", "-c", "test -x \"$0\" || { test -f \"$0\" && test -r \"$0\"; }", path}, uid);
        return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    }

    static void start(QProcess& process, const QStringList& command, int uid)
    {
        if (uid >= 0 && uid_t(uid) != ::geteuid())
            process.start("setpriv", QStringList{QStringLiteral("--reuid=%1").arg(uid),
                                                 QStringLiteral("--regid=%1").arg(uid), "--clear-groups", "--"} +
                                         command);
        else
            process.start(command.first(), command.mid(1));
    }

    // Runs a setup program with the probe playing the user; the messages
    // it was shown, and its exit status in `status`.
    static QStringList runSetup(const QStringList& command, QProcessEnvironment env, int uid, const QString& log,
                                const QString& pictures, const QMap<QString, QString>& choices,
                                const std::function<void()>& meanwhile = {}, int* status = nullptr)
    {
        env.insert("SETUP_PROBE_LOG", log);
        env.insert("SETUP_PROBE_PLACES", log + ".places");
        env.insert("SETUP_PROBE_PICTURES", pictures);
        for (auto it = choices.begin(); it != choices.end(); ++it)
            env.insert("SETUP_PROBE_" + it.key(), it.value());
        QProcess setup;
        setup.setProcessEnvironment(env);
        setup.setProcessChannelMode(QProcess::ForwardedChannels);
        start(setup, command, uid);
        if (!setup.waitForStarted())
            return {"not started"};
        // The event loop runs meanwhile: the web double and the stand-in
        // for pkexec answer from it.
        QElapsedTimer clock;
        clock.start();
        while (setup.state() != QProcess::NotRunning && clock.elapsed() < 600000) {
            QTest::qWait(100);
            if (meanwhile)
                meanwhile();
        }
        if (setup.state() != QProcess::NotRunning)
            return {"still running"};
        if (status)
            *status = setup.exitStatus() == QProcess::NormalExit ? setup.exitCode() : -1;
        return readAll(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Runs a setup program as the user on a display openbox manages, with
    // no pkexec in PATH (a minimal Debian has none): it says so in a box,
    // each box it shows has the focus (and stands over the wizard, when
    // `overWizard`), and it ends with a failing status. The messages.
    static QStringList failsWithoutPkexec(const QStringList& command, QProcessEnvironment env, const QString& log,
                                          const QString& pictures, const QMap<QString, QString>& choices,
                                          bool overWizard)
    {
        WindowManager manager;
        if (!manager.managing())
            return {"openbox did not take the display"};
        QStringList path;
        for (const QString& folder : env.value("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
            if (!QFileInfo(folder + "/pkexec").isExecutable())
                path << folder;
        env.insert("PATH", path.join(QLatin1Char(':')));
        env.insert("SETUP_PROBE_FOCUS", "1");
        int status = 0;
        QStringList messages = runSetup(command, env, kNormalUser, log, pictures, choices, {}, &status);
        if (status != 1)
            messages << QStringLiteral("ended with %1").arg(status);
        for (const QString& line : readAll(log + ".places").split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.endsWith(QLatin1String("\tfocused")))
                messages << "a box without the focus: " + line;
        int boxes = 0;
        if (overWizard)
            for (const QString& line : boxesOffTheWizard(log + ".places", &boxes))
                messages << "a box off the wizard: " + line;
        return messages;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs a display");
        // The reader's web engine starts as the launcher leaves it: the
        // test's environment decides nothing.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        m_home = Vesk::Testing::testHome();
        // Given, as the maker makes it, when the build's files are not the
        // user's to read.
        m_installer = qEnvironmentVariable("INSTALL_INSTALLER");
        if (!m_installer.isEmpty())
            return;
        const QString medium = m_home + "/medium";
        QProcess make;
        make.start(qEnvironmentVariable("INSTALL_MAKE_MEDIUM"), {Vesk::Testing::buildRoot(), medium});
        QVERIFY(make.waitForFinished(300000));
        QVERIFY2(make.exitCode() == 0, make.readAllStandardError().constData());
        // The single-file installer a user downloads.
        m_installer = m_home + "/Vesk.Setup.run";
        QProcess pack;
        pack.start(qEnvironmentVariable("INSTALL_PACKSETUP"),
                   {medium + "/Vesk.Setup", medium + "/Launcher", m_installer});
        QVERIFY(pack.waitForFinished(300000));
        QVERIFY2(pack.exitCode() == 0, pack.readAllStandardError().constData());
        QDir(medium).removeRecursively();
    }

    void installUpdateRemove()
    {
        // Root installs for everyone, into a folder of the test's; a user
        // takes the folder setup proposes, in the user's home.
        const bool root = ::geteuid() == 0;
        const QString top = m_home + "/user";
        const QString home = makeSession(top, -1);
        QVERIFY(!home.isEmpty());
        const QString prefix = top + "/prefix";
        QVERIFY(QDir().mkpath(prefix));
        const QString shots = m_home + "/pictures";
        const QProcessEnvironment env = session(home, top);

        QStringList messages =
            runSetup({home + "/Downloads/Vesk.Setup.run"}, env, -1, top + "/install.log", shots + "/install",
                     {{"PATH", root ? prefix + "/opt/vesk" : QString()}, {"DESKTOP", "1"}, {"RUN", "0"}});
        QVERIFY2(messages.contains(kInstalled), qPrintable(messages.join('|')));
        const QString menu =
            (root ? top + "/system-data" : home + "/.local/share") + QStringLiteral("/applications/vesk");
        const QString records = root ? top + "/system/registry.ini" : home + "/.config/vesk/machine.ini";
        const QStringList entry = execLine(menu + "/Vesk.desktop");
        QCOMPARE(entry.size(), 1);
        const QString program = entry.first();
        const QString folder = QFileInfo(program).absolutePath();
        QCOMPARE(folder, (root ? prefix + "/opt/vesk" : home + "/.local/opt/vesk") + QStringLiteral("/Vesk"));
        QVERIFY(QFileInfo(home + "/Desktop/Vesk.desktop").isFile());
        QSettings recorded(records, QSettings::IniFormat);
        QCOMPARE(recorded.value("Uninstall/" + kRegName + "/DisplayVersion").toString(), QStringLiteral("1.0.0.0"));
        // The key is the user's own; one root installs is everyone's.
        const QString key = folder + "/Data/vesk-db.key";
        const QFile::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QCOMPARE(int(QFile::permissions(key) & 0x7077),
                 int(root ? own | QFileDevice::ReadGroup | QFileDevice::ReadOther : own));

        // The maker's edition carries the key its updates are signed with.
        const Vesk::Testing::PackageKey packageKey;
        {
            QFile edition(folder + "/Bin/edition.ini");
            QVERIFY(edition.open(QIODevice::Append));
            edition.write("\n[Update]\nPublicKey=" + packageKey.publicKeyDer().toBase64() + "\n");
        }
        QString appInfo = readAll(folder + "/Launcher.appinfo");
        appInfo.replace("Product=1.0.0.0", "Product=1.1.0.0");
        const QByteArray patch =
            Vesk::Testing::make7z({{"updater", packageUpdater, ArchiveMember::File, 0755},
                                   {"file_list.xml", "<files/>"},
                                   {"files/Launcher.appinfo", appInfo.toUtf8()}});
        Vesk::Testing::WebDouble web;
        web.addFile("/Desktop/patch/applist", "[\"Launcher\"]");
        web.addFile("/Desktop/patch/Launcher/LINUX/list7z",
                    "[{\"name\":\"1.0.0.0_1.1.0.0\",\"size\":" + QByteArray::number(patch.size()) +
                        ",\"signature\":\"" + Vesk::Testing::signPatch(patch, packageKey) + "\"}]");
        web.addFile("/Desktop/patch/Launcher/LINUX/file/1.0.0.0_1.1.0.0", patch);

        // The reader from its menu entry; signed in, so that no sign-in
        // dialog covers the window.
        QVERIFY(Vesk::Testing::writeTestFile(home + "/.config/vesk/Launcher/account.ini",
                                             "[General]\npersonId=install-test\n"));
        const QString probeReport = shots + "/reader";
        QProcessEnvironment readerEnv = env;
        readerEnv.insert("QT_QPA_GENERIC_PLUGINS", "veskinstallprobe");
        readerEnv.insert("INSTALL_PROBE_REPORT", probeReport);
        readerEnv.insert("VESK_SERVICE_BASE", web.baseUrl());
        {
            QProcess reader;
            reader.setProcessEnvironment(readerEnv);
            reader.setProcessChannelMode(QProcess::ForwardedChannels);
            reader.setWorkingDirectory(folder);
            reader.start(program, QStringList());
            QVERIFY(reader.waitForStarted());
            QTRY_VERIFY_WITH_TIMEOUT(
                report(probeReport).contains("done") || reader.state() == QProcess::NotRunning, 600000);
            const QMap<QString, QString> seen = report(probeReport);
            QVERIFY2(seen.contains("done"), qPrintable(readAll(probeReport)));
            QVERIFY2(seen.value("subject-keywords").toInt() > 0, qPrintable(readAll(probeReport)));
            QCOMPARE(seen.value("subject-message"), QString());
            QVERIFY2(seen.value("dictionary-results").toInt() > 0, qPrintable(readAll(probeReport)));
            QCOMPARE(seen.value("dictionary-problem"), QString());
            QCOMPARE(seen.value("roots"), QStringLiteral("کتب"));
            QVERIFY(seen.value("root-words").split(',').contains(QStringLiteral("کاتب")));
            QVERIFY(seen.value("engine").toLongLong() > 0);

            // Its update: the reader quits, the updater applies the package
            // and starts the updated reader, which the probe finds up and
            // drawing, and ends.
            QTRY_COMPARE_WITH_TIMEOUT(QSettings(records, QSettings::IniFormat)
                                          .value("Uninstall/" + kRegName + "/DisplayVersion")
                                          .toString(),
                                      QStringLiteral("1.1.0.0"), 600000);
            QVERIFY(reader.state() == QProcess::NotRunning || reader.waitForFinished(60000));
        }
        QCOMPARE(QSettings(records, QSettings::IniFormat)
                     .value("software/VESK/" + kRegName + " Setup/ProgramVersion")
                     .toString(),
                 QStringLiteral("1.1.0.0"));
        // Up until the probe says it drew, or until it has ended without.
        bool started = false;
        QTRY_VERIFY_WITH_TIMEOUT(report(probeReport).contains("updated") ||
                                     ((started = started || !processesOf(program).isEmpty()) &&
                                      processesOf(program).isEmpty()),
                                 600000);
        const QMap<QString, QString> updated = report(probeReport);
        QVERIFY2(updated.contains("updated"), qPrintable(readAll(probeReport)));
        QVERIFY(updated.value("updated-engine").toLongLong() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(processesOf(program).isEmpty(), 120000);
        QVERIFY(!QFileInfo::exists(folder + ".update-old"));

        // Repaired from its menu entry: the files come from the installer
        // again, which has to be where it was; root's from the copy it kept.
        const QStringList change = execLine(menu + "/" + kRegName + "-setup.desktop");
        QCOMPARE(change.value(1), QStringLiteral("/remove"));
        const QString lost = folder + "/Bin/Vesk.png";
        QVERIFY(QFile::remove(lost));
        QVERIFY(QFile::rename(home + "/Downloads/Vesk.Setup.run", home + "/Downloads/elsewhere.run"));
        int boxes = 0;
        if (!root) {
            messages = runSetup(change, env, -1, top + "/repair-without.log", shots + "/repair-without",
                                {{"OPERATION", "repair"}});
            QVERIFY2(messages.join('|').contains(home + "/Downloads/Vesk.Setup.run"),
                     qPrintable(messages.join('|')));
            // The box that says so stands on the window it speaks for.
            QCOMPARE(boxesOffTheWizard(top + "/repair-without.log.places", &boxes), QStringList());
            QVERIFY(boxes > 0);
            QVERIFY(!QFileInfo::exists(lost));
            QVERIFY(QFile::rename(home + "/Downloads/elsewhere.run", home + "/Downloads/Vesk.Setup.run"));
        }
        messages = runSetup(change, env, -1, top + "/repair.log", shots + "/repair", {{"OPERATION", "repair"}});
        QVERIFY2(messages.contains(kInstalled), qPrintable(messages.join('|')));
        QVERIFY(QFileInfo(lost).isFile());
        if (root)
            QVERIFY(QFile::rename(home + "/Downloads/elsewhere.run", home + "/Downloads/Vesk.Setup.run"));

        // Removed from its menu entry.
        // The program is not started meanwhile.
        const QStringList remove = change;
        QSet<qint64> duringRemoval;
        messages = runSetup(remove, env, -1, top + "/remove.log", shots + "/remove", {{"OPERATION", "remove"}},
                            [&] {
                                for (const qint64 pid : processesOf(program).keys())
                                    duringRemoval << pid;
                            });
        QVERIFY2(messages.contains(kRemoved), qPrintable(messages.join('|')));
        QCOMPARE(duringRemoval.size(), 0);
        // Its question stood on the window it spoke for.
        QCOMPARE(boxesOffTheWizard(top + "/remove.log.places", &boxes), QStringList());
        QCOMPARE(boxes, 1);

        // Nothing of the program stays but the user's own.
        QCOMPARE(leftBelow(home, kAccountFolders + kUserData + QStringList{"Downloads/Vesk.Setup.run"}),
                 QStringList());
        QVERIFY(QFileInfo(home + "/.local/share/vesk/Launcher").isDir());
        for (const QString& folderLeft : {prefix, top + "/system", top + "/tmp", top + "/runtime"})
            QCOMPARE(leftBelow(folderLeft, {}), QStringList());
        QCOMPARE(leftBelow(top + "/system-data", {}), QStringList());
    }

    // A user installs into a folder of the system's: the setup asks for the
    // administrator's rights (a stand-in for pkexec), goes on with the
    // user's choices, installs for every user with the menu entries where
    // every user's desktop finds them, writable by root alone whatever the
    // user's umask, and starts the program as the user who asked. That
    // user removes it again from the menu, with the administrator's
    // rights, in the installation's language.
    void installForEveryoneThroughPkexec_data()
    {
        QTest::addColumn<int>("mask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 002") << 002;
        QTest::newRow("umask 000") << 0;
    }
    void installForEveryoneThroughPkexec()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, to play the administrator for an unprivileged user");
        QFETCH(int, mask);
        // The user's part lies where that user can reach it: the test's
        // folder, or else (in root's home, say) a folder in /tmp with a copy
        // of the setup's probe; the pictures come back to the test's folder.
        const QString probe = qEnvironmentVariable("INSTALL_PROBE_PLUGINS") + "/generic/libVeskSetupProbe.so";
        QTemporaryDir staging(QStringLiteral("/tmp/vesk-install-XXXXXX"));
        QString base = m_home;
        if (!userReaches(m_home, kNormalUser) || !userReaches(probe, kNormalUser)) {
            QVERIFY(staging.isValid());
            QVERIFY(QFile::setPermissions(staging.path(), QFile::permissions(staging.path()) | QFile::ExeOther));
            base = staging.path();
        }
        const QString top = base + "/system-" + QString::number(mask, 8);
        QDir(top).removeRecursively();
        const QString home = makeSession(top, kNormalUser);
        QVERIFY(!home.isEmpty());
        // The system's folders, the administrator's own.
        const QString prefix = top + "/prefix";
        const QString rootTop = top + "/administrator";
        mkdirs(top, {"prefix", "bin", "administrator/runtime", "administrator/tmp"});
        mkdirs(rootTop + "/home", kAccountFolders);
        mkdirs(top, {"broker"}, kNormalUser);
        QFile::setPermissions(rootTop + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::copy(qEnvironmentVariable("INSTALL_PKEXEC"), top + "/bin/pkexec"));
        const QString shots = base + "/pictures-system-" + QString::number(mask, 8);
        mkdirs(shots,
               {"install", "remove", "administrator-install", "administrator-remove", "no-pkexec-install",
                "no-pkexec-change", "no-pkexec-remove"},
               kNormalUser);
        auto picturesBack = qScopeGuard([&] {
            if (base != m_home)
                QProcess::execute("cp", {"-R", shots, m_home + "/"});
        });

        QProcessEnvironment env = session(home, top);
        if (base != m_home) {
            mkdirs(top, {"probe/generic"});
            QVERIFY(QFile::copy(probe, top + "/probe/generic/libVeskSetupProbe.so"));
            env.insert("QT_PLUGIN_PATH", top + "/probe");
        }
        env.insert("PATH", top + "/bin:" + env.value("PATH"));
        env.insert("SETUP_PKEXEC_BROKER", top + "/broker");
        if (env.contains("XAUTHORITY")) {
            // The display's key, for the user too.
            QVERIFY(QFile::copy(env.value("XAUTHORITY"), top + "/Xauthority"));
            chownTree(top + "/Xauthority", kNormalUser);
            env.insert("XAUTHORITY", top + "/Xauthority");
        }
        // What pkexec gives the program it runs as root, and the probe.
        QProcessEnvironment administrator;
        for (const char* name : {"PATH", "VESK_SYSTEM_CONFIG_DIR", "VESK_SYSTEM_DATA_DIR", "QT_PLUGIN_PATH",
                                 "QT_QPA_GENERIC_PLUGINS", "MESA_SHADER_CACHE_DISABLE"})
            administrator.insert(QLatin1String(name), env.value(QLatin1String(name)));
        administrator.insert("HOME", rootTop + "/home");
        administrator.insert("USER", "root");
        administrator.insert("LOGNAME", "root");
        administrator.insert("XDG_RUNTIME_DIR", rootTop + "/runtime");
        administrator.insert("TMPDIR", rootTop + "/tmp");
        // The administrator's setup would choose otherwise: it takes the
        // user's choices.
        administrator.insert("SETUP_PROBE_PATH", prefix + "/elsewhere");
        administrator.insert("SETUP_PROBE_LANGUAGE", "2");
        administrator.insert("SETUP_PROBE_WINDOWS", top + "/administrator-windows");
        administrator.insert("SETUP_PROBE_RUN", "1");
        administrator.insert("SETUP_PROBE_DESKTOP", "1");
        administrator.insert("SETUP_PROBE_LOG", top + "/administrator-install.log");
        administrator.insert("SETUP_PROBE_PICTURES", shots + "/administrator-install");
        PkexecBroker polkit(top + "/broker", administrator);

        // The user's umask, which pkexec hands on to the program it runs.
        struct Umask
        {
            mode_t before;
            explicit Umask(int mask) : before(::umask(mode_t(mask))) {}
            ~Umask() { ::umask(before); }
        } umask(mask);
        // Without pkexec the user hears why nothing can be installed there.
        const QString noPkexec = QStringLiteral("نمی‌توان اجازهٔ مدیر سیستم را درخواست کرد: برنامهٔ pkexec نصب نیست "
                                                "(بستهٔ دبیان pkexec یا policykit-1).");
        if (mask == 022) {
            const QStringList said =
                failsWithoutPkexec({home + "/Downloads/Vesk.Setup.run"}, env, top + "/broker/no-pkexec-install.log",
                                   shots + "/no-pkexec-install", {{"PATH", prefix + "/opt/vesk"}}, true);
            QVERIFY2(said.size() == 2 && said.value(0).contains(QStringLiteral("اجازهٔ مدیر سیستم")) &&
                         said.value(1) == noPkexec,
                     qPrintable(said.join('|')));
            QVERIFY(!QFileInfo::exists(prefix + "/opt"));
            QVERIFY(polkit.commands.isEmpty());
        }

        // Another installation through pkexec runs on the machine meanwhile:
        // what its root processes load is none of this test's business.
        const QString otherRun = top + "/other-run";
        mkdirs(top, {"other-run"}, kNormalUser);
        QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), otherRun + "/sleep"));
        chownTree(otherRun, kNormalUser);
        QProcess other;
        QProcessEnvironment otherEnvironment = administrator;
        otherEnvironment.insert("PKEXEC_UID", "1000");
        other.setProcessEnvironment(otherEnvironment);
        other.start(otherRun + "/sleep", {"3600"});
        QVERIFY(other.waitForStarted());
        auto otherEnds = qScopeGuard([&other] {
            other.kill();
            other.waitForFinished();
        });

        // The administrator first closes pkexec's dialog: the user hears
        // that nothing was installed, is back on the page, and tries again.
        polkit.refuse = 1;
        QStringList messages = runSetup(
            {home + "/Downloads/Vesk.Setup.run"}, env, kNormalUser, top + "/broker/install.log", shots + "/install",
            {{"PATH", prefix + "/opt/vesk"}, {"DESKTOP", "1"}, {"RUN", "1"}, {"COMPLETE", "0"}, {"AGAIN", "1"}});
        QVERIFY2(messages.value(0).contains(QStringLiteral("اجازهٔ مدیر سیستم")), qPrintable(messages.join('|')));
        QCOMPARE(messages.value(1), QStringLiteral("اجازهٔ مدیر سیستم داده نشد، پس چیزی نصب نشد."));
        QCOMPARE(messages.value(2), messages.value(0));
        QCOMPARE(polkit.commands.size(), 2);
        // Root runs a shell of the system's that takes the installer into a
        // folder of its own, and runs it there.
        QVERIFY2(polkit.commands.last().startsWith("/usr/bin/env ") &&
                     polkit.commands.last().contains(" /bin/sh -c ") &&
                     !polkit.commands.last().contains(home) && !polkit.commands.last().contains(top + "/tmp"),
                 qPrintable(polkit.commands.last()));
        const QStringList installed = readAll(top + "/administrator-install.log").split('\n', Qt::SkipEmptyParts);
        QVERIFY2(installed.contains(kInstalled), qPrintable(installed.join('|')));
        // Not asked again what the user chose: the copy came first.
        const QString windows = readAll(top + "/administrator-windows");
        QVERIFY2(!windows.contains(" Setup\n") && windows.contains(" CopyFolder\n"), qPrintable(windows));
        QVERIFY(QFileInfo(prefix + "/opt/vesk/Vesk/Launcher").isFile());
        QVERIFY(!QFileInfo::exists(prefix + "/elsewhere"));
        QCOMPARE(QSettings(top + "/system/registry.ini", QSettings::IniFormat)
                     .value("software/VESK/" + kRegName + " Setup/SetupType")
                     .toInt(),
                 0);

        // What root made is root's alone to change: every folder and file
        // from the folder the setup made down, the records and the menu's.
        QStringList writable;
        QStringList made{prefix + "/opt", top + "/system", top + "/system-data"};
        for (const QString& folder : made) {
            QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            QStringList entries{folder};
            while (it.hasNext())
                entries << it.next();
            for (const QString& entry : entries) {
                const QFileInfo info(entry);
                if (info.isSymLink() || entry == top + "/system" || entry == top + "/system-data")
                    continue;
                // Owner, group and others (the user's bits are the owner's).
                const int mode = int(info.permissions() & 0x7077);
                const int expected =
                    info.isDir() || info.permissions().testFlag(QFileDevice::ExeOwner) ? 0x7055 : 0x6044;
                if (mode != expected || info.ownerId() != 0)
                    writable << QStringLiteral("%1 %2").arg(QString::number(mode, 16), entry);
            }
        }
        QVERIFY2(writable.isEmpty(), qPrintable(writable.mid(0, 10).join('\n')));
        QCOMPARE(int(QFile::permissions(top + "/system/registry.ini") & 0x7077), 0x6044);

        // The menu entry lies where every user's desktop looks, and the
        // user can read it and run what it starts.
        const QString menu = top + "/system-data/applications/vesk";
        QVERIFY(QFileInfo(menu + "/Vesk.desktop").isFile());
        QProcess look;
        start(look,
              {"env", "XDG_DATA_DIRS=" + top + "/system-data:/usr/local/share:/usr/share", "sh", "-c",
               "IFS=:; for d in $XDG_DATA_DIRS; do e=$d/applications/vesk/Vesk.desktop; [ -r \"$e\" ] || continue; "
               "p=$(sed -n 's/^Exec=\"\\(.*\\)\"$/\\1/p' \"$e\"); [ -x \"$p\" ] && exit 0; done; exit 1"},
              kNormalUser);
        QVERIFY(look.waitForFinished(60000));
        QCOMPARE(look.exitCode(), 0);
        const QString program = execLine(menu + "/Vesk.desktop").value(0);
        QCOMPARE(program, prefix + "/opt/vesk/Vesk/Launcher");
        QVERIFY(QFileInfo(top + "/system/registry.ini").isFile());
        QVERIFY(!QFileInfo::exists(home + "/.config/vesk/machine.ini"));
        // The user's own: the desktop entry, and the program, started as the
        // user who asked.
        QCOMPARE(QFileInfo(home + "/Desktop/Vesk.desktop").ownerId(), uint(kNormalUser));
        QTRY_VERIFY_WITH_TIMEOUT(processesOf(program).values().contains(kNormalUser), 120000);
        QVERIFY(!processesOf(program).values().contains(0));
        endAll(program);

        // A repair takes its files from root's own copy of the installer,
        // never from the user's, which the user may have swapped for
        // another: here one whose program is a script of the user's.
        const QString kept = QSettings(top + "/system/registry.ini", QSettings::IniFormat)
                                 .value("software/VESK/" + kRegName + " Setup/InstallSourcePath")
                                 .toString();
        QCOMPARE(kept, prefix + "/opt/vesk/Vesk/Install/Vesk.Setup.run");
        int requests = polkit.commands.size();
        if (mask == 022) {
            const QString hostile = top + "/hostile";
            QProcess make;
            make.start(qEnvironmentVariable("INSTALL_MAKE_MEDIUM"), {Vesk::Testing::buildRoot(), hostile});
            QVERIFY(make.waitForFinished(300000));
            QCOMPARE(make.exitCode(), 0);
            QVERIFY(QFile::remove(hostile + "/Launcher/Vesk/Launcher"));
            QVERIFY(Vesk::Testing::writeTestFile(hostile + "/Launcher/Vesk/Launcher", "#!/bin/sh\nid > /tmp/x\n"));
            QVERIFY(QFile::setPermissions(hostile + "/Launcher/Vesk/Launcher", QFile::permissions(program)));
            const QString downloaded = home + "/Downloads/Vesk.Setup.run";
            QVERIFY(QFile::remove(downloaded));
            QCOMPARE(QProcess::execute(qEnvironmentVariable("INSTALL_PACKSETUP"),
                                       {hostile + "/Vesk.Setup", hostile + "/Launcher", downloaded}),
                     0);
            chownTree(downloaded, kNormalUser);
            QDir(hostile).removeRecursively();
            QFile programFile(program);
            QVERIFY(programFile.open(QIODevice::ReadOnly));
            const QByteArray programBytes = programFile.readAll();
            programFile.close();
            const QString lost = prefix + "/opt/vesk/Vesk/Bin/Vesk.png";
            QVERIFY(QFile::remove(lost));
            administrator.insert("SETUP_PROBE_OPERATION", "repair");
            administrator.insert("SETUP_PROBE_RUN", "0");
            administrator.insert("SETUP_PROBE_LOG", top + "/administrator-repair.log");
            administrator.insert("SETUP_PROBE_PICTURES", shots + "/administrator-repair");
            polkit.setEnvironment(administrator);
            messages = runSetup(execLine(menu + "/" + kRegName + "-setup.desktop"), env, kNormalUser,
                                top + "/broker/repair.log", shots + "/repair", {{"OPERATION", "repair"}});
            QCOMPARE(polkit.commands.size(), ++requests);
            // Root runs the installation's own bootstrap.
            QCOMPARE(polkit.commands.last().section(' ', -2),
                     prefix + "/opt/vesk/Vesk/Bin/Vesk.Setup /change");
            const QStringList repaired =
                readAll(top + "/administrator-repair.log").split('\n', Qt::SkipEmptyParts);
            QVERIFY2(repaired.contains(kInstalled), qPrintable(repaired.join('|')));
            QVERIFY(QFileInfo(lost).isFile());
            QVERIFY(programFile.open(QIODevice::ReadOnly));
            QVERIFY(programFile.readAll() == programBytes);
            endAll(program);

            // Without pkexec neither entry of the installation changes it.
            for (const QString& entry : {QStringLiteral("/change"), QStringLiteral("/remove")}) {
                const QString name = "no-pkexec" + QString(entry).replace('/', '-');
                const QStringList said =
                    failsWithoutPkexec({prefix + "/opt/vesk/Vesk/Bin/Vesk.Setup", entry}, env,
                                       top + "/broker/" + name + ".log", shots + "/" + name, {}, false);
                QVERIFY2(said.size() == 2 && said.value(0).contains(QStringLiteral("اجازهٔ مدیر سیستم")) &&
                             said.value(1) == noPkexec,
                         qPrintable(said.join('|')));
                QCOMPARE(polkit.commands.size(), requests);
                QVERIFY(QFileInfo(program).isFile());
            }
        }

        // Removed from the menu entry every user sees, by the user, with the
        // administrator's rights.
        administrator.insert("SETUP_PROBE_OPERATION", "remove");
        administrator.insert("SETUP_PROBE_RUN", "1");
        administrator.insert("SETUP_PROBE_LOG", top + "/administrator-remove.log");
        administrator.insert("SETUP_PROBE_PLACES", top + "/administrator-remove.places");
        administrator.insert("SETUP_PROBE_WINDOWS", top + "/administrator-remove-windows");
        env.insert("SETUP_PROBE_WINDOWS", top + "/broker/remove-windows");
        administrator.insert("SETUP_PROBE_PICTURES", shots + "/administrator-remove");
        polkit.setEnvironment(administrator);
        const QStringList remove = execLine(menu + "/" + kRegName + "-setup.desktop");
        QCOMPARE(remove.value(1), QStringLiteral("/remove"));
        messages = runSetup(remove, env, kNormalUser, top + "/broker/remove.log", shots + "/remove",
                            {{"OPERATION", "remove"}});
        QVERIFY2(messages.value(0).contains(QStringLiteral("اجازهٔ مدیر سیستم")),
                 qPrintable(messages.join('|')));
        QCOMPARE(polkit.commands.size(), requests + 1);
        QVERIFY(polkit.commands.last().endsWith(" /change"));
        const QStringList removed = readAll(top + "/administrator-remove.log").split('\n', Qt::SkipEmptyParts);
        QVERIFY2(removed.contains(kRemoved), qPrintable(removed.join('|')));
        int boxes = 0;
        QCOMPARE(boxesOffTheWizard(top + "/administrator-remove.places", &boxes), QStringList());
        QCOMPARE(boxes, 1);
        // Every window of the removal speaks the installation's language.
        const QString removalWindows =
            readAll(top + "/broker/remove-windows") + readAll(top + "/administrator-remove-windows");
        QVERIFY2(removalWindows.contains(" ChangeManager\n"), qPrintable(removalWindows));
        QVERIFY2(!removalWindows.contains(QRegularExpression("(^|\n)[^\t]*[A-Za-z][^\t]*\t")),
                 qPrintable(removalWindows));

        // Nothing that root ran, nor anything it loaded, can a user change.
        QVERIFY(!polkit.loaded.isEmpty());
        QStringList changeable;
        const QString probes = QDir::cleanPath(qEnvironmentVariable("INSTALL_PROBE_PLUGINS"));
        for (auto it = polkit.loaded.cbegin(); it != polkit.loaded.cend(); ++it)
            // The test's own probe goes into every setup program.
            if (!it.value().isEmpty() && !it.key().startsWith(probes + "/"))
                changeable << it.key() + " (" + it.value() + ")";
        changeable.sort();
        QVERIFY2(changeable.isEmpty(), qPrintable(changeable.mid(0, 10).join('\n')));
        QCOMPARE(leftBelow(home, kAccountFolders + kUserData + QStringList{"Downloads/Vesk.Setup.run"}),
                 QStringList());
        QCOMPARE(leftBelow(rootTop + "/home", kAccountFolders + QStringList{".cache/fontconfig/**"}), QStringList());
        QCOMPARE(leftBelow(rootTop + "/tmp", {}), QStringList());
        // The administrator's setup leaves no folder of its locks; the
        // user's program was ended here before it could take its own away.
        QCOMPARE(leftBelow(rootTop + "/runtime", {}), QStringList());
        for (const QString& folder : {prefix, top + "/system", top + "/system-data", top + "/tmp"})
            QCOMPARE(leftBelow(folder, {}), QStringList());
    }
};

VESK_TEST_MAIN(InstallEndToEndTest)
#include "tst_installend2end.moc"
