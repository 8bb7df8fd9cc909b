#include "apps/setup/EmbeddedArchive.h"
#include "apps/setupcopy/ChangeManager.h"
#include "apps/setupcopy/CopyFolder.h"
#include "apps/setupcopy/FirstPages.h"
#include "apps/setupcopy/FlowPages.h"
#include "apps/setupcopy/InstallPathSelection.h"
#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/Setup.h"
#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "apps/setupcopy/SetupRecords.h"
#include "apps/setupcopy/SetupWizard.h"
#include "apps/setupcopy/SlidingStackedWidget.h"
#include "platform/os/NamedLock.h"
#include "platform/os/qtfree/Registry.h"
#include "tests/apps/setup/SetupUser.h"
#include "tests/support/PrivateMounts.h"
#include "tests/support/TestSupport.h"

#include "ui_ChangeSelection.h"
#include "ui_CopyPathSelection.h"
#include "ui_LicenceAgreement.h"
#include "ui_MyMessageBox.h"
#include "ui_Setup.h"
#include "ui_SetupMessage.h"

#include <QDeadlineTimer>
#include <QLockFile>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>

#include <algorithm>
#include <csignal>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using Vesk::Testing::SetupUser;

// The process that holds a named lock, or 0.
qint64 lockHolder(const QString& name)
{
    qint64 pid = 0;
    QString host, application;
    QLockFile(Vesk::Os::NamedLock(name).filePath()).getLockInfo(&pid, &host, &application);
    return pid;
}

// Whether the process runs (an ended one no one has reaped yet does not).
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// The processes this test started that are still there, the orphans of its
// children too: the test is their reaper (initTestCase), so a wizard a
// bootstrap started detached is one of them.
QList<qint64> descendants()
{
    QMultiHash<qint64, qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isNumber = false;
        const qint64 pid = entry.toLongLong(&isNumber);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isNumber || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields.at(1).toLongLong(), pid);
    }
    QList<qint64> found;
    QList<qint64> parents{QCoreApplication::applicationPid()};
    while (!parents.isEmpty()) {
        const QList<qint64> next = children.values(parents.takeFirst());
        found << next;
        parents << next;
    }
    return found;
}

// Ends a process and waits until it has ended: once reaped here, its number
// can no longer stand for it.
void endProcess(qint64 pid)
{
    ::kill(pid_t(pid), SIGKILL);
    if (::waitpid(pid_t(pid), nullptr, 0) == pid)
        return;
    QDeadlineTimer deadline(30000);
    while (running(pid) && !deadline.hasExpired())
        QTest::qWait(20);
}

// The wizard holding the loading signal, once one of the processes this
// test started holds it; 0 when none does in time. The lock's file may
// still name an earlier holder, and its number another process by now,
// even a bootstrap of this test's.
qint64 wizardOfThisTest(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        const qint64 pid = lockHolder("VeskSetupLoadingSignal");
        if (pid != QCoreApplication::applicationPid() && running(pid) && descendants().contains(pid) &&
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith("/Vesk.SetupCopy"))
            return pid;
        QTest::qWait(100);
    } while (!deadline.hasExpired());
    return 0;
}

QString commandLine(qint64 pid)
{
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!cmdline.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(cmdline.readAll().replace('\0', ' ')).trimmed();
}

// Runs the bootstrap until the wizard's window came up; the wizard is then
// ended, and so is the bootstrap, which waits for it. True when all went so.
bool bootstrapStartsWizard(const QString& bootstrap, const QStringList& arguments, QString* wizardArguments)
{
    QProcess run;
    run.start(bootstrap, arguments);
    const qint64 pid = wizardOfThisTest(120000);
    if (pid == 0)
        return false;
    *wizardArguments = commandLine(pid);
    endProcess(pid);
    // From the medium the bootstrap may have ended already, as soon as the
    // wizard's window was up.
    run.waitForFinished(120000);
    return run.state() == QProcess::NotRunning && run.exitStatus() == QProcess::NormalExit;
}

// Whether every thread of the process has stopped (a stop signal reaches
// them one after the other).
bool stopped(qint64 pid)
{
    const QStringList threads =
        QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& thread : threads) {
        QFile stat(QStringLiteral("/proc/%1/task/%2/stat").arg(pid).arg(thread));
        if (!stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        if (line.mid(line.lastIndexOf(')') + 2, 1) != "T")
            return false;
    }
    return !threads.isEmpty();
}

// The parent of a process (an ended one too, until it is reaped).
qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
}

constexpr int kOtherUser = 65534;

// A path as the setup's messages name it: kept left to right.
QString isolated(const QString& path)
{
    return QChar(0x2066) + path + QChar(0x2069);
}

// What another user keeps for no one else to read: a file and a folder.
bool makePrivateFolder(const QString& folder)
{
    return Vesk::Testing::writeTestFile(folder + "/secret", "the user's") &&
           QDir().mkpath(folder + "/private") &&
           ::chmod(QFile::encodeName(folder + "/secret").constData(), 0600) == 0 &&
           ::chmod(QFile::encodeName(folder + "/private").constData(), 0700) == 0 &&
           QProcess::execute("chown", {"-R", QStringLiteral("%1:%1").arg(kOtherUser), folder}) == 0;
}

QString execOf(const QString& desktopFile)
{
    QFile entry(desktopFile);
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("Exec="))
            return QString::fromUtf8(line.mid(5));
    return {};
}
} // namespace

class SetupInstallTest : public QObject
{
    Q_OBJECT

    QString m_medium;
    QString m_target;
    CopySetupConfig m_config;

    void readMedium()
    {
        m_config = CopySetupConfig();
        m_config.readSetupConfigFile(m_medium + "/Launcher/Bin/SetupCfg.cdf");
        setupConfig = &m_config;
        setupSourceRoot = m_medium + "/Launcher/";
        setupLanguage = "fa";
        createDesktopShortcut = false;
        runApplicationAfterSetup = true;
    }

private slots:
    void initTestCase()
    {
        // Whatever the programs under test start detached stays this
        // test's, to be found and ended.
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
        m_medium = Vesk::Testing::testHome() + "/medium";
        m_target = Vesk::Testing::testHome() + "/opt";
        QProcess make;
        make.start(qEnvironmentVariable("VESK_MAKE_MEDIUM"), {Vesk::Testing::buildRoot(), m_medium});
        QVERIFY(make.waitForFinished(120000));
        QVERIFY2(make.exitCode() == 0, make.readAllStandardError().constData());
        readMedium();
        QCOMPARE(m_config.programFolderName(), QStringLiteral("Vesk"));
        QVERIFY(m_config.hasCompleteFiles());
    }

    // Nothing a test function started outlives it, however it ended.
    void cleanup()
    {
        for (int round = 0; round < 20; ++round) {
            const QList<qint64> left = descendants();
            if (left.isEmpty())
                return;
            for (const qint64 pid : left)
                endProcess(pid);
        }
        QFAIL("processes of the test do not end");
    }

    // What the installer carries looks for libraries only relative to
    // itself: a search path into the folder it was built in would load
    // whatever lies there on the machine it is installed on.
    void shippedFilesSearchOnlyBesideThemselves()
    {
        QStringList elves;
        QDirIterator it(m_medium, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.read(4) == "\x7f" "ELF")
                elves << file.fileName();
        }
        QVERIFY(elves.contains(m_medium + "/Launcher/Vesk/Launcher"));
        QVERIFY(elves.contains(m_medium + "/Launcher/Vesk/Bin/Vesk/libVesk.so"));
        QStringList outside;
        for (const QString& elf : qAsConst(elves)) {
            QProcess readelf;
            readelf.start("readelf", {"-d", "-W", elf});
            QVERIFY(readelf.waitForFinished(60000));
            QCOMPARE(readelf.exitCode(), 0);
            const QRegularExpression path(R"(\((?:RPATH|RUNPATH)\)\s+Library r(?:un)?path: \[(.*)\])");
            for (const QString& line : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split('\n')) {
                const QRegularExpressionMatch match = path.match(line);
                if (!match.hasMatch())
                    continue;
                for (const QString& entry : match.captured(1).split(':'))
                    if (entry != "$ORIGIN" && !entry.startsWith("$ORIGIN/"))
                        outside << elf.mid(m_medium.size() + 1) + ": " + entry;
            }
        }
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join('\n')));
    }

    void cancelHalfWayLeavesNothing()
    {
        readMedium();
        FolderCopier::setChunkObserver([] { QThread::msleep(50); });
        SetupUser user;
        user.installPath = m_target;
        user.cancelCopy = true;
        runSetup();
        FolderCopier::setChunkObserver({});
        QVERIFY2(user.messages.contains("Installation canceled."), qPrintable(user.messages.join('|')));
        // Nor the folders it made for it.
        QVERIFY(!QFileInfo::exists(m_target));
        QCOMPARE(readSetupType(m_config.programRegName()), 3);
        QVERIFY(!QFileInfo::exists(startMenuFolder()));
    }

    // A copy that fails says why in a box over the window, and its end page
    // says the setup did not finish; what it copied goes again.
    void failedCopySaysWhy()
    {
        readMedium();
        // A folder stands where the program file goes.
        QVERIFY(Vesk::Testing::writeTestFile(m_target + "/Vesk/Launcher/mine", "the user's"));
        SetupUser user;
        user.installPath = m_target;
        runSetup();
        const QString seen = user.messages.join('|');
        QVERIFY2(seen.contains(QStringLiteral("The program's files cannot be copied to ") + QChar(0x2066) + m_target + QChar(0x2069)),
                 qPrintable(seen));
        QVERIFY2(user.messages.contains("Setup did not finish: the program's files could not be copied."),
                 qPrintable(seen));
        QCOMPARE(Vesk::Testing::filesBelow(m_target), QStringList{"Vesk/Launcher/mine"});
        QCOMPARE(readSetupType(m_config.programRegName()), 3);
        QVERIFY(!QFileInfo::exists(startMenuFolder()));
        QVERIFY(QDir(m_target).removeRecursively());
    }

    // Started again with the administrator's rights, the setup installs
    // only into folders no other user can change: a folder handed on that
    // another user could change, or one that leads elsewhere, is refused,
    // the folder at fault named with why, and nothing behind a link changes.
    void rootRefusesFoldersOthersCouldChange_data()
    {
        // "@" stands for the test's folder of places.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        const QString another = " Choose another folder for the program.";
        const QString owned =
            "%1 belongs to another user, who could change what is installed in it." + another;
        const QString link =
            "%1 is a link to another place, and Setup writes nothing through a link." + another;
        const QString system = "%1 is a folder of the system itself." + another;
        QTest::newRow("a user's folder") << "@/user/vesk"
                                         << "@/user" << owned;
        QTest::newRow("a user's folder holding a link Vesk") << "@/user"
                                                             << "@/user" << owned;
        QTest::newRow("a link Vesk") << "@/root"
                                     << "@/root/Vesk" << link;
        QTest::newRow("a link on the way") << "@/way/vesk"
                                           << "@/way" << link;
        QTest::newRow("a folder others write in")
            << "@/open/vesk"
            << "@/open"
            << "Other users can write in %1, and so could change what is installed in it." + another;
        QTest::newRow("the root") << "/"
                                  << "/" << system;
        QTest::newRow("/etc") << "/etc"
                              << "/etc" << system;
        QTest::newRow("a path through ..") << "@/way/../fresh"
                                           << "@/way/../fresh"
                                           << "%1 goes through \"..\": write the folder's path without it.";
    }
    void rootRefusesFoldersOthersCouldChange()
    {
        if (::geteuid() != 0)
            QSKIP("the administrator's setup runs as root");
        QFETCH(QString, path);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        const QString places = Vesk::Testing::testHome() + "/places";
        QDir(places).removeRecursively();
        // Another user's folder, holding a link Vesk to the user's private
        // files; root's folder holding such a link; a link in place of a
        // folder; a folder every user writes in.
        QVERIFY(makePrivateFolder(places + "/elsewhere/behind"));
        QVERIFY(QDir().mkpath(places + "/user") && QDir().mkpath(places + "/root") &&
                QDir().mkpath(places + "/open"));
        QVERIFY(::chmod(QFile::encodeName(places + "/open").constData(), 0777) == 0);
        for (const QString& link : {places + "/user/Vesk", places + "/root/Vesk", places + "/way"})
            QVERIFY(QFile::link(places + "/elsewhere/behind", link));
        QVERIFY(QProcess::execute("chown", {"-h", QStringLiteral("%1:%1").arg(kOtherUser), places + "/user",
                                            places + "/user/Vesk", places + "/way"}) == 0);
        const QStringList before = Vesk::Testing::entriesAndModes(places);
        path.replace('@', places);
        fault.replace('@', places);

        readMedium();
        QVERIFY(readResumeOptions(resumeOptions("en", path, true)));
        const auto forget = qScopeGuard([] { readResumeOptions({}); });
        SetupUser user;
        runSetup();
        const QString expected = message.arg(isolated(fault));
        QVERIFY2(user.messages.contains(expected),
                 qPrintable(user.messages.join('|') + "\nexpected: " + expected));
        QCOMPARE(readSetupType(m_config.programRegName()), 3);
        QCOMPARE(Vesk::Testing::entriesAndModes(places), before);
        if (!path.startsWith(places))
            QVERIFY(!QFileInfo::exists(applyForceFolder(path, {}) + "/Vesk"));
    }

    void installsRecordsAndStarts()
    {
        readMedium();
        SetupUser user;
        user.installPath = m_target;
        user.setupType = 0;
        user.desktopEntry = true;
        runSetup();
        QVERIFY2(user.messages.contains("Installation finished Successfully."),
                 qPrintable(user.messages.join('|')));
        const QString folder = m_target + "/Vesk";
        // An incomplete setup: everything but the Arabic files.
        QVERIFY(QFileInfo(folder + "/Launcher").isExecutable());
        QVERIFY(QFileInfo::exists(folder + "/Bin/Vesk.Setup"));
        QVERIFY(QFileInfo::exists(folder + "/Install/Vesk.Setup"));
        QVERIFY(Vesk::Testing::filesBelow(folder).filter("_ar.").isEmpty());
        const QString name = m_config.programRegName();
        QCOMPARE(readSetupType(name), 0);
        QCOMPARE(readSetupValue(name, "InstallPath"), folder);
        // Root keeps an installer of its own for later repairs.
        if (::geteuid() == 0) {
            QCOMPARE(readSetupValue(name, "InstallSourcePath"), keptInstallerPath(folder));
            QVERIFY(EmbeddedArchive::find(keptInstallerPath(folder)).state == EmbeddedArchive::State::Complete);
        } else {
            QCOMPARE(readSetupValue(name, "InstallSourcePath"), m_medium + "/Launcher/");
        }
        QCOMPARE(
            Vesk::Os::Registry::readNumber("SOFTWARE\\VESK\\Vesk Library Std-Launcher\\Language", "Name"), 0);
        QFile tmpPath(tmpPathFile());
        QVERIFY(tmpPath.open(QIODevice::ReadOnly));
        QCOMPARE(tmpPath.readAll(), (m_target + "\r\n").toUtf8());

        // The menu entry starts the installed reader, with the libraries
        // of the installation.
        const QString entry = startMenuFolder() + "/Vesk.desktop";
        QCOMPARE(execOf(entry), "\"" + folder + "/Launcher\"");
        QVERIFY(QFileInfo::exists(desktopFolder() + "/Vesk.desktop"));
        QProcess reader;
        reader.start(folder + "/Launcher", {"/hide_splash"});
        QVERIFY(reader.waitForStarted());
        QString maps;
        for (int i = 0; i < 100 && !maps.contains(folder + "/Bin/Vesk/libVesk.so"); ++i) {
            QTest::qWait(100);
            QFile file(QStringLiteral("/proc/%1/maps").arg(reader.processId()));
            if (file.open(QIODevice::ReadOnly))
                maps = QString::fromUtf8(file.readAll());
        }
        QVERIFY(maps.contains(folder + "/Bin/Vesk/libVesk.so"));
        QVERIFY(!maps.contains(Vesk::Testing::buildRoot() + "/Bin/Vesk/libVesk.so"));
        reader.kill();
        reader.waitForFinished();
    }

    void completesAndRepairs()
    {
        readMedium();
        SetupUser user;
        user.changeOperation = ChangeManager::Modify;
        runSetup();
        const QString folder = m_target + "/Vesk";
        QVERIFY(!Vesk::Testing::filesBelow(folder).filter("_ar.").isEmpty());
        QCOMPARE(readSetupType(m_config.programRegName()), 1);
        QCOMPARE(user.messages.value(user.messages.size() - 1),
                 QStringLiteral("Installation finished Successfully."));

        // A repair brings back what was lost.
        QFile::remove(folder + "/Launcher");
        readMedium();
        user.changeOperation = ChangeManager::Repair;
        runSetup();
        // It ends as an installation does.
        QCOMPARE(user.messages.value(user.messages.size() - 1),
                 QStringLiteral("Installation finished Successfully."));
        QVERIFY(QFileInfo(folder + "/Launcher").isExecutable());
        QVERIFY(QFileInfo::exists(startMenuFolder() + "/Vesk.desktop"));
    }

    // Root repairs only from files no other user can change: an installer
    // or installation files of a user's are refused, said so, and not read.
    void rootRepairRefusesWhatUsersCanChange_data()
    {
        QTest::addColumn<bool>("installer");
        QTest::newRow("installer") << true;
        QTest::newRow("folder") << false;
    }
    void rootRepairRefusesWhatUsersCanChange()
    {
        if (::geteuid() != 0)
            QSKIP("needs root, whose repairs these are");
        QFETCH(bool, installer);
        readMedium();
        const QString folder = m_target + "/Vesk";
        const QString users = Vesk::Testing::testHome() + "/users";
        QDir(users).removeRecursively();
        QVERIFY(QDir().mkpath(users));
        QString source;
        if (installer) {
            source = users + "/Vesk.Setup.run";
            QVERIFY(QFile::copy(keptInstallerPath(folder), source));
        } else {
            QCOMPARE(QProcess::execute("cp", {"-a", m_medium + "/Launcher", users + "/"}), 0);
            source = users + "/Launcher/";
        }
        QCOMPARE(QProcess::execute("chown", {"-R", "65534:65534", users}), 0);
        const QString lost = folder + "/Bin/Vesk.png";
        QVERIFY(QFile::remove(lost));
        setupSourceRoot = source;
        SetupUser user;
        user.changeOperation = ChangeManager::Repair;
        runSetup();
        const QString seen = user.messages.join('|');
        QVERIFY2(seen.contains("users other than the administrator can change " + QString(QChar(0x2066)) +
                               QDir::cleanPath(source) + QChar(0x2069)),
                 qPrintable(seen));
        QVERIFY(!QFileInfo::exists(lost));
        // From root's own copy it goes on.
        readMedium();
        setupSourceRoot = keptInstallerPath(folder);
        runSetup();
        QVERIFY(QFileInfo(lost).isFile());
        QVERIFY(QDir(users).removeRecursively());
    }

    // A root repair after another user swapped the program folder for a
    // link copies nothing through it and changes no mode behind it.
    void rootRepairStaysOutOfALink()
    {
        if (::geteuid() != 0)
            QSKIP("the administrator's setup runs as root");
        const QString folder = m_target + "/Vesk";
        const QString moved = Vesk::Testing::testHome() + "/moved";
        const QString behind = Vesk::Testing::testHome() + "/behind";
        QDir(behind).removeRecursively();
        QVERIFY(makePrivateFolder(behind));
        QVERIFY(QFile::rename(folder, moved));
        const auto restore = qScopeGuard([&] {
            QFile::remove(folder);
            QFile::rename(moved, folder);
        });
        QVERIFY(QFile::link(behind, folder));
        QVERIFY(QProcess::execute("chown", {"-h", QStringLiteral("%1:%1").arg(kOtherUser), folder}) == 0);
        const QStringList before = Vesk::Testing::entriesAndModes(behind);

        readMedium();
        SetupUser user;
        user.changeOperation = ChangeManager::Repair;
        runSetup();
        const QString expected =
            isolated(folder) +
            " is a link to another place, and Setup writes nothing through a link. So Setup "
            "does not repair or change the program there.";
        QVERIFY2(user.messages.contains(expected), qPrintable(user.messages.join('|')));
        QCOMPARE(Vesk::Testing::entriesAndModes(behind), before);
        QCOMPARE(readSetupType(m_config.programRegName()), 1);
    }

    void bootstrapStartsTheWizard()
    {
        // The windows this test showed signalled the bootstrap too.
        releaseWizardLoaded();
        // From the medium: straight from the shipped folder, with it as source.
        QString arguments;
        QVERIFY(bootstrapStartsWizard(m_medium + "/Vesk.Setup", {}, &arguments));
        QCOMPARE(arguments, m_medium + "/Launcher/Bin/Vesk/Vesk.SetupCopy " + m_medium + "/Launcher");
        // Installed: from a private copy of the installation, in change mode,
        // which goes once the wizard has ended.
        QVERIFY(bootstrapStartsWizard(m_target + "/Vesk/Bin/Vesk.Setup", {"/remove"}, &arguments));
        const QString copies = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/vesk-setup";
        QCOMPARE(arguments, copies + "/Launcher1.0.0.1/Bin/Vesk/Vesk.SetupCopy /change");
        QVERIFY(!QFileInfo::exists(copies));
    }

    // A bootstrap held up while its wizard ends: the wizard is its own
    // child, whose number no other process can take until the bootstrap
    // has seen it end; it then says that the wizard did not finish, and
    // removes the copy it ran from.
    void bootstrapSeesItsOwnWizardEnd()
    {
        const QString copies =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/vesk-setup";
        QProcess run;
        run.start(m_target + "/Vesk/Bin/Vesk.Setup", {"/remove"});
        const qint64 wizard = wizardOfThisTest(120000);
        QVERIFY(wizard > 0);
        ::kill(pid_t(run.processId()), SIGSTOP);
        QTRY_VERIFY_WITH_TIMEOUT(stopped(run.processId()), 30000);
        endProcess(wizard);
        QCOMPARE(parentOf(wizard), run.processId());
        ::kill(pid_t(run.processId()), SIGCONT);
        QVERIFY(run.waitForFinished(60000));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 1);
        QVERIFY(!QFileInfo::exists(copies));
    }

    // The single-file installer unpacks its files into a private folder,
    // runs the wizard from there with them as the source, and removes them
    // once the wizard has ended.
    void singleFileInstallerCleansUp()
    {
        releaseWizardLoaded();
        // What the wizard needs to come up: its run-time and configuration.
        const QString shipped = Vesk::Testing::testHome() + "/shipped";
        QVERIFY(QDir().mkpath(shipped));
        QCOMPARE(QProcess::execute("cp", {"-a", m_medium + "/Launcher/Bin", shipped + "/"}), 0);
        const QString installer = Vesk::Testing::testHome() + "/Vesk.Setup.run";
        QString error;
        QVERIFY2(EmbeddedArchive::write(m_medium + "/Vesk.Setup", shipped, installer, &error),
                 qPrintable(error));
        QVERIFY(EmbeddedArchive::find(installer).size > 0);
        QCOMPARE(EmbeddedArchive::find(m_medium + "/Vesk.Setup").size, 0);

        QProcess run;
        run.start(installer, QStringList());
        // The wizard from the unpacked files holds the loading signal.
        const qint64 wizard = wizardOfThisTest(60000);
        QVERIFY(wizard > 0);
        QVERIFY2(
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(wizard)).symLinkTarget().contains("/vesk-setup-"),
            qPrintable(commandLine(wizard)));
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(wizard));
        QVERIFY(cmdline.open(QIODevice::ReadOnly));
        QStringList arguments;
        for (const QByteArray& argument : cmdline.readAll().split('\0'))
            if (!argument.isEmpty())
                arguments << QString::fromLocal8Bit(argument);
        QCOMPARE(arguments.size(), 2);
        const QString folder = arguments.at(1);
        QCOMPARE(arguments.at(0), folder + "/Bin/Vesk/Vesk.SetupCopy");
        QVERIFY2(folder.startsWith(QDir::tempPath() + "/vesk-setup-"), qPrintable(folder));
        QCOMPARE(int(QFile::permissions(folder) & 0x7077),
                 int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // The bootstrap stays until the wizard ends, then removes the files.
        QVERIFY(run.state() == QProcess::Running);
        endProcess(wizard);
        QVERIFY(run.waitForFinished(60000));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // Root's install and then repair as pkexec starts them, without
    // XDG_RUNTIME_DIR, with another user's folder where their locks used to
    // be (/tmp/vesk-0): the bootstrap starts the wizard and the wizard
    // installs, and the installed bootstrap's repair puts back what was
    // lost. Each runs with a /run and /tmp of its own, the probe playing
    // the user.
    void rootInstallsAndRepairsWithoutRuntimeFolder()
    {
        if (::geteuid() != 0)
            QSKIP("root's setup needs root here");
        const QString top = Vesk::Testing::testHome() + "/root without runtime";
        QDir(top).removeRecursively();
        for (const char* folder : {"home", "tmp", "system", "system-data"})
            QVERIFY(QDir().mkpath(top + "/" + folder));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("XDG_RUNTIME_DIR");
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            env.remove(name);
        env.insert("HOME", top + "/home");
        env.insert("TMPDIR", top + "/tmp");
        env.insert("VESK_SYSTEM_CONFIG_DIR", top + "/system");
        env.insert("VESK_SYSTEM_DATA_DIR", top + "/system-data");
        env.insert("QT_PLUGIN_PATH", qEnvironmentVariable("SETUP_PROBE_PLUGINS"));
        env.insert("QT_QPA_GENERIC_PLUGINS", "vesksetupprobe");
        env.insert("SETUP_PROBE_PATH", top + "/opt");
        env.insert("SETUP_PROBE_LANGUAGE", "2");
        // Runs a setup program until it and the wizard it started have ended;
        // the messages the user saw.
        const auto runSetupProgram = [&](const QStringList& program, const QString& log) {
            env.insert("SETUP_PROBE_LOG", log);
            QProcess run;
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            QStringList command = Vesk::Testing::privateMountsCommand(
                "rm -rf /tmp/vesk-0 && mkdir /tmp/vesk-0 && chown 65534:65534 /tmp/vesk-0");
            run.start(command.takeFirst(), command + program);
            if (!run.waitForFinished(300000) || run.exitStatus() != QProcess::NormalExit)
                return QStringList{"the setup did not end"};
            if (run.exitCode() != 0)
                return QStringList{QStringLiteral("the setup ended with %1").arg(run.exitCode())};
            QDeadlineTimer deadline(300000);
            while (!deadline.hasExpired()) {
                const QList<qint64> left = descendants();
                if (std::none_of(left.begin(), left.end(), running))
                    break;
                QTest::qWait(200);
            }
            QFile file(log);
            return file.open(QIODevice::ReadOnly)
                       ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                       : QStringList{"no messages"};
        };

        QStringList messages = runSetupProgram({m_medium + "/Vesk.Setup"}, top + "/install.log");
        if (messages.value(0) ==
            QStringLiteral("the setup ended with %1").arg(Vesk::Testing::kNoPrivateMounts))
            QSKIP("this machine allows no mounts of the test's own");
        QVERIFY2(messages.contains("Installation finished successfully."), qPrintable(messages.join('|')));
        const QString folder = top + "/opt/Vesk";
        QVERIFY(QFileInfo(folder + "/Launcher").isExecutable());

        const QString lost = folder + "/Bin/Vesk.png";
        QVERIFY(QFile::remove(lost));
        env.insert("SETUP_PROBE_OPERATION", "repair");
        messages = runSetupProgram({folder + "/Bin/Vesk.Setup", "/change"}, top + "/repair.log");
        // A finished repair says so as an installation does.
        QVERIFY2(messages.contains("Installation finished successfully."), qPrintable(messages.join('|')));
        QVERIFY(QFileInfo(lost).isFile());
    }

    void removeLeavesOnlyWhatIsKept()
    {
        readMedium();
        SetupUser user;
        user.changeOperation = ChangeManager::Remove;
        runSetup();
        QVERIFY2(user.messages.contains("Remove finished."), qPrintable(user.messages.join('|')));
        // The install folder the setup made goes with the program.
        QVERIFY(!QFileInfo::exists(m_target));
        QCOMPARE(readSetupType(m_config.programRegName()), 3);
        QVERIFY(!QFileInfo::exists(machineRegistryFile()));
        QVERIFY(!QFileInfo::exists(startMenuFolder()));
        QVERIFY(!QFileInfo::exists(desktopFolder() + "/Vesk.desktop"));
        // Nor the user's language value, nor this installation in the list
        // of installations: the files go with them.
        QVERIFY(
            !Vesk::Os::Registry::readNumber("SOFTWARE\\VESK\\Vesk Library Std-Launcher\\Language", "Name"));
        QVERIFY(!QFileInfo::exists(userRegistryFile()));
        QVERIFY(!QFileInfo::exists(tmpPathFile()));
        QVERIFY(!QFileInfo::exists(QFileInfo(tmpPathFile()).absolutePath()));
    }

    // Root removes nothing where another user could change a folder on the
    // way: it says which, and what to check to remove the program by hand,
    // and keeps the records. Once the program folder is gone, only the
    // records go.
    void rootRemovalStaysOutOfAUsersFolder()
    {
        if (::geteuid() != 0)
            QSKIP("the administrator's setup runs as root");
        readMedium();
        {
            SetupUser installer;
            installer.installPath = m_target;
            runSetup();
        }
        const QString folder = m_target + "/Vesk";
        QVERIFY(QFileInfo(folder + "/Launcher").isFile());
        // The folder is given away after the install.
        const QByteArray target = QFile::encodeName(m_target);
        QCOMPARE(::chown(target.constData(), kOtherUser, kOtherUser), 0);
        const QString moved = Vesk::Testing::testHome() + "/removed-by-hand";
        const auto clean = qScopeGuard([&] {
            QDir(m_target).removeRecursively();
            QDir(moved).removeRecursively();
        });
        const QStringList before = Vesk::Testing::entriesAndModes(m_target);
        const QString name = m_config.programRegName();

        readMedium();
        SetupUser user;
        user.changeOperation = ChangeManager::Remove;
        runSetup();
        // What to check before removing it by hand, not a command that
        // would follow a link another user put there.
        const QString expected =
            isolated(m_target) +
            " belongs to another user, who could change what is installed in it. So Setup "
            "does not remove the program there. To remove it by hand, check first who owns each folder on "
            "the way to " +
            isolated(folder) + " and who may write in it, and that " + isolated(folder) +
            " itself is a folder and not a link to another place: a user who can change a folder on the "
            "way can put a link there that leads elsewhere. Once the folder is gone, remove the program "
            "again: Setup then removes only its records and menu entries.";
        QVERIFY2(user.messages.contains(expected), qPrintable(user.messages.join('|')));
        QVERIFY(!user.messages.contains("Remove finished."));
        QCOMPARE(Vesk::Testing::entriesAndModes(m_target), before);
        QCOMPARE(readSetupType(name), 1);

        // Removed by hand (kept aside here, to see that nothing in it is
        // touched): the removal now takes the records.
        QVERIFY(QFile::rename(folder, moved));
        const QStringList aside = Vesk::Testing::entriesAndModes(moved);
        readMedium();
        SetupUser again;
        again.changeOperation = ChangeManager::Remove;
        runSetup();
        QVERIFY2(again.messages.contains("Remove finished."), qPrintable(again.messages.join('|')));
        QCOMPARE(readSetupType(name), 3);
        QVERIFY(!QFileInfo::exists(startMenuFolder()));
        QCOMPARE(Vesk::Testing::entriesAndModes(moved), aside);
        QVERIFY(QFileInfo(m_target).isDir());
    }

    // An installer root cannot keep in the installation is said at the end
    // of the install, which works, and no source is recorded for it.
    void unkeptInstallerIsSaid()
    {
        if (::geteuid() != 0)
            QSKIP("only root keeps an installer in the installation");
        readMedium();
        const QString folder = m_target + "/Vesk";
        const auto clean = qScopeGuard([&] { QDir(m_target).removeRecursively(); });
        // A folder stands where the installer is kept.
        QVERIFY(Vesk::Testing::writeTestFile(keptInstallerPath(folder) + "/mine", "x"));
        QStringList seen;
        {
            SetupUser user;
            user.installPath = m_target;
            runSetup();
            seen = user.messages;
        }
        const QString expected =
            "The program is installed, but Setup could not keep a copy of its installer as " +
            isolated(keptInstallerPath(folder)) +
            ", and repairing or changing the program needs that copy. To repair or change "
            "it later, remove it and install it anew.";
        QVERIFY2(seen.contains(expected), qPrintable(seen.join('|')));
        const QString name = m_config.programRegName();
        QCOMPARE(readSetupType(name), 1);
        QCOMPARE(readSetupValue(name, "InstallPath"), folder);
        QVERIFY(readSetupValue(name, "InstallSourcePath").isEmpty());
        QVERIFY(QFileInfo(folder + "/Launcher").isExecutable());

        readMedium();
        SetupUser remover;
        remover.changeOperation = ChangeManager::Remove;
        runSetup();
        QVERIFY2(remover.messages.contains("Remove finished."), qPrintable(remover.messages.join('|')));
        QCOMPARE(readSetupType(name), 3);
    }
};

VESK_TEST_MAIN(SetupInstallTest)
#include "tst_setupinstall.moc"
