// From the setup medium to a removed installation, as a user goes, on a
// display of its own (xvfb): install into a folder of the test's, start the
// installed reader from its menu entry with none of the build's variables,
// find its subject page, dictionary and the search's words and roots
// working with the key the installation carries, update it with a signed
// package, and remove it without a trace. The wizard's windows and the
// reader's pages are kept as pictures in the test's folder.
#include "apps/setupcopy/SetupConfig.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "apps/setupcopy/SetupRecords.h"
#include "apps/setupcopy/SetupWizard.h"
#include "core/settings/Settings.h"
#include "tests/apps/setup/SetupUser.h"
#include "tests/support/TestSupport.h"
#include "tools/webdouble/UpdatePackages.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Update/UpdateForm/UpdateForm.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QtCrypto>

#include <csignal>
#include <unistd.h>

using Vesk::Testing::ArchiveMember;
using Vesk::Testing::SetupUser;

namespace {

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

// The program of a desktop entry's Exec line (one quoted path, as the
// setup writes it).
QString execProgram(const QString& desktopFile)
{
    for (const QString& line : readAll(desktopFile).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Exec=\"")) && line.endsWith(QLatin1Char('"')))
            return line.mid(6, line.size() - 7);
    return {};
}

// The "name value" lines of the probe's report.
QMap<QString, QString> report(const QString& path)
{
    QMap<QString, QString> lines;
    for (const QString& line : readAll(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int blank = line.indexOf(QLatin1Char(' '));
        lines.insert(line.left(blank), line.mid(blank + 1));
    }
    return lines;
}

// The processes running the program file.
QList<qint64> processesOf(const QString& program)
{
    QList<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == program)
            found << pid;
    }
    return found;
}

} // namespace

class InstallEndToEndTest : public QObject
{
    Q_OBJECT

    QCA::Initializer m_qca;
    QString m_medium;
    QString m_prefix;
    QString m_shots;
    CopySetupConfig m_config;
    int m_shot = 0;

    void readMedium()
    {
        m_config = CopySetupConfig();
        m_config.readSetupConfigFile(m_medium + "/Launcher/Bin/SetupCfg.cdf");
        setupConfig = &m_config;
        setupSourceRoot = m_medium + "/Launcher/";
        setupLanguage = "fa";
        createDesktopShortcut = false;
        runApplicationAfterSetup = false;
    }

    // Plays the user through the setup windows, keeping a picture of each
    // window before each step.
    QStringList runWizard(int changeOperation, const QString& stage)
    {
        readMedium();
        SetupUser user;
        user.installPath = m_prefix;
        user.changeOperation = changeOperation;
        user.beforeStep = [this, stage](QWidget* window) {
            window->grab().save(
                m_shots + QStringLiteral("/%1-%2.png").arg(stage).arg(++m_shot, 2, 10, QLatin1Char('0')));
        };
        runSetup();
        return user.messages;
    }

    QString uninstallValue(const QString& name)
    {
        return QSettings(machineRegistryFile(), QSettings::IniFormat)
            .value(QStringLiteral("Uninstall/%1/%2").arg(m_config.programRegName(), name))
            .toString();
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs a display");
        m_medium = Vesk::Testing::testHome() + "/medium";
        m_prefix = Vesk::Testing::testHome() + "/prefix";
        m_shots = Vesk::Testing::testHome() + "/pictures";
        QVERIFY(QDir().mkpath(m_shots));
        QProcess make;
        make.start(qEnvironmentVariable("INSTALL_MAKE_MEDIUM"), {Vesk::Testing::buildRoot(), m_medium});
        QVERIFY(make.waitForFinished(120000));
        QVERIFY2(make.exitCode() == 0, make.readAllStandardError().constData());
    }

    void installRunUpdateRemove()
    {
        // Install.
        QStringList messages = runWizard(ChangeManager::Repair, QStringLiteral("install"));
        QVERIFY2(messages.contains("Installation finished Successfully."), qPrintable(messages.join('|')));
        const QString folder = m_prefix + "/Vesk";
        const QString key = folder + "/Data/vesk-db.key";
        QVERIFY(QFileInfo(key).isFile());
        // The key is the user's own; one root installs is everyone's.
        const QFile::Permissions own = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QCOMPARE(int(QFile::permissions(key) & 0x7077),
                 int(::geteuid() == 0 ? own | QFileDevice::ReadGroup | QFileDevice::ReadOther : own));
        QCOMPARE(uninstallValue("DisplayVersion"), QStringLiteral("1.0.0.0"));

        // The menu entry starts the installed reader; nothing of the build's
        // environment goes along.
        const QString program = execProgram(startMenuFolder() + "/Vesk.desktop");
        QCOMPARE(program, folder + "/Launcher");
        const QString home = Vesk::Testing::testHome() + "/user";
        QProcessEnvironment clean;
        for (const char* name : {"PATH", "DISPLAY", "XAUTHORITY", "LANG"})
            if (qEnvironmentVariableIsSet(name))
                clean.insert(name, qEnvironmentVariable(name));
        clean.insert("HOME", home);
        clean.insert("XDG_CONFIG_HOME", home + "/config");
        clean.insert("XDG_DATA_HOME", home + "/data");
        clean.insert("XDG_CACHE_HOME", home + "/cache");
        // A session of its own: its locks meet no other reader's.
        clean.insert("XDG_RUNTIME_DIR", home + "/runtime");
        QVERIFY(QDir().mkpath(home + "/runtime"));
        QFile::setPermissions(home + "/runtime",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        clean.insert("MESA_SHADER_CACHE_DISABLE", "true");
        // The web engine's sandbox does not start for root (containers).
        if (::geteuid() == 0)
            clean.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Signed in, so that no sign-in dialog covers the window.
        QVERIFY(Vesk::Testing::writeTestFile(home + "/config/vesk/Launcher/account.ini",
                                             "[General]\npersonId=install-test\n"));
        // The probe that looks at the pages from inside the reader.
        const QString probeReport = m_shots + "/reader";
        clean.insert("QT_PLUGIN_PATH", qEnvironmentVariable("INSTALL_PROBE_PLUGINS"));
        clean.insert("QT_QPA_GENERIC_PLUGINS", "veskinstallprobe");
        clean.insert("INSTALL_PROBE_REPORT", probeReport);
        QProcess reader;
        reader.setProcessEnvironment(clean);
        reader.setProcessChannelMode(QProcess::ForwardedChannels);
        reader.start(program, QStringList());
        QVERIFY(reader.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(
            report(probeReport).contains("done") || reader.state() == QProcess::NotRunning, 180000);
        const QMap<QString, QString> seen = report(probeReport);
        QVERIFY2(seen.contains("done"), qPrintable(readAll(probeReport)));
        QVERIFY2(seen.value("subject-keywords").toInt() > 0, qPrintable(readAll(probeReport)));
        QCOMPARE(seen.value("subject-message"), QString());
        QVERIFY2(seen.value("dictionary-results").toInt() > 0, qPrintable(readAll(probeReport)));
        QCOMPARE(seen.value("dictionary-problem"), QString());
        QCOMPARE(seen.value("roots"), QStringLiteral("کتب"));
        QVERIFY(seen.value("root-words").split(',').contains(QStringLiteral("کاتب")));
        reader.terminate();
        QVERIFY(reader.waitForFinished(60000));

        // A signed update, as the reader's update check fetches it.
        const Vesk::Testing::PackageKey packageKey;
        Vesk::Settings::setUpdatePublicKey(packageKey.publicKeyDer());
        Vesk::Settings::setApplicationDirPath(folder);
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
        QTimer answer;
        connect(&answer, &QTimer::timeout, this, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* form = w->findChild<Vesk::Update::UpdateForm*>();
                if (!form || !form->isVisible())
                    continue;
                const int page = form->findChild<QStackedWidget*>("stackedWidget")->currentIndex();
                if (page == 0)
                    form->findChild<QDialogButtonBox*>("yesNoButtonBox")
                        ->button(QDialogButtonBox::Yes)
                        ->click();
                else if (page == 2)
                    form->findChild<QDialogButtonBox*>("okButtonBox")->button(QDialogButtonBox::Ok)->click();
            }
        });
        answer.start(50);
        auto settings = Vesk::Update::Settings::defaultSettings();
        settings.server = web.baseUrl() + "/Desktop/patch";
        settings.downloadDialogModality = Vesk::Update::Settings::WaitForDownload;
        QVERIFY(Vesk::Update::checkForUpdate(nullptr, "Launcher", settings, program, QString()));
        // The check asks the application to quit; the test goes on.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        answer.stop();
        QTRY_COMPARE_WITH_TIMEOUT(uninstallValue("DisplayVersion"), QStringLiteral("1.1.0.0"), 180000);
        QCOMPARE(readSetupValue(m_config.programRegName(), "ProgramVersion"), QStringLiteral("1.1.0.0"));
        // The updater starts the updated reader; this test ends it.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder + ".update-old"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!processesOf(program).isEmpty(), 30000);
        for (const qint64 pid : processesOf(program))
            ::kill(pid_t(pid), SIGKILL);
        QTRY_VERIFY_WITH_TIMEOUT(processesOf(program).isEmpty(), 30000);

        // Remove: nothing of the installation stays.
        messages = runWizard(ChangeManager::Remove, QStringLiteral("remove"));
        QVERIFY2(messages.contains("Remove finished."), qPrintable(messages.join('|')));
        QVERIFY2(Vesk::Testing::filesBelow(m_prefix).isEmpty(),
                 qPrintable(Vesk::Testing::filesBelow(m_prefix).join('\n')));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(folder + ".update-new"));
        QVERIFY(!QFileInfo::exists(startMenuFolder()));
        QCOMPARE(uninstallValue("DisplayName"), QString());
        QCOMPARE(readSetupType(m_config.programRegName()), 3);
    }
};

VESK_TEST_MAIN(InstallEndToEndTest)
#include "tst_installend2end.moc"
