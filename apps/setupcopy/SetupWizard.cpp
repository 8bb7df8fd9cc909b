#include "apps/setupcopy/SetupWizard.h"

#include "apps/setupcopy/ChangeManager.h"
#include "apps/setupcopy/CopyFolder.h"
#include "apps/setupcopy/FlowPages.h"
#include "apps/setupcopy/InstallPathSelection.h"
#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/Setup.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "apps/setupcopy/SetupRecords.h"
#include "core/i18n/Translation.h"
#include "platform/os/NamedLock.h"
#include "platform/os/Process.h"
#include "Vesk/UI/Core/AppRunner/AppRunner.h"

#include "ui_CopyPathSelection.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QTemporaryFile>

#include <unistd.h>

namespace {
QString g_firstArgument;

int errorBox(int argc, char** argv, const QString& text)
{
    QApplication app(argc, argv);
    QMessageBox::critical(nullptr, QStringLiteral("Error"), text, QMessageBox::Ok);
    return 0;
}
} // namespace

bool machineRecordsWritable()
{
    const QString folder = QFileInfo(machineRegistryFile()).absolutePath();
    if (!QDir().mkpath(folder))
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/write-check-XXXXXX"));
    return probe.open();
}

bool needsAdministratorRights(const QString& installPath, bool root)
{
    if (root)
        return false;
    // A folder still to be made is made in its nearest existing parent.
    QString folder = QDir::cleanPath(installPath);
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return false;
        folder = parent;
    }
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0;
}

QStringList elevatedSetupCommand(const QString& wizard, const QString& source,
                                 const QProcessEnvironment& environment)
{
    // pkexec starts the program with a clean environment: the display the
    // wizard shows its windows on goes along, and nothing else.
    QStringList command{QStringLiteral("pkexec"), QStringLiteral("/usr/bin/env")};
    for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY", "LANG"}) {
        const QString key = QLatin1String(name);
        if (environment.contains(key))
            command << key + QLatin1Char('=') + environment.value(key);
    }
    if (!environment.contains(QStringLiteral("XAUTHORITY")) && environment.contains(QStringLiteral("HOME")) &&
        QFileInfo::exists(environment.value(QStringLiteral("HOME")) + QStringLiteral("/.Xauthority")))
        command << QStringLiteral("XAUTHORITY=") + environment.value(QStringLiteral("HOME")) +
                       QStringLiteral("/.Xauthority");
    command << wizard << source;
    return command;
}

void shareDataKey(const QString& installFolder)
{
    // Every user runs a system-wide installation, so every user reads the
    // key of its databases; a user's own installation keeps it to the user.
    if (!runsAsRoot())
        return;
    const QString key = installFolder + QStringLiteral("/Data/vesk-db.key");
    if (QFileInfo(key).isFile())
        QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
}

QString applyForceFolder(const QString& chosen, const QString& forceFolder)
{
    QString path = QDir::cleanPath(chosen);
    if (!forceFolder.isEmpty() && !path.endsWith(forceFolder, Qt::CaseInsensitive))
        path = QDir::cleanPath(path + QLatin1Char('/') + forceFolder);
    if (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return path;
}

int setupWizardMain(int argc, char** argv)
{
    static Vesk::Os::NamedLock running(QStringLiteral("VeskSetupCopy"));
    if (!running.tryLock())
        return 0;
    if (argc < 2)
        return errorBox(argc, argv, QStringLiteral("Please run Setup.exe"));
    if (!machineRecordsWritable())
        return errorBox(argc, argv, QStringLiteral("Your access limited Please contact with administrator"));
    g_firstArgument = QString::fromLocal8Bit(argv[1]);

    Vesk::UI::AppRunner runner(argc, argv, QStringLiteral("VeskSetupCopy"));
    runner.setApplicationName(QStringLiteral("VeskSetupCopy"));
    runner.setMainWindowFactory(&createSetupCopyMainWindow, false);
    runner.setThemeFileName(QStringLiteral("Bin/Vesk.UI.Theme.bin"));
    return runner.run();
}

QWidget* createSetupCopyMainWindow()
{
    auto* config = new CopySetupConfig;
    config->readSetupConfigFile();
    QObject::connect(qApp, &QObject::destroyed, [config] {
        delete config;
        setupConfig = nullptr;
    });
    setupConfig = config;
    if (g_firstArgument.compare(QLatin1String("/change"), Qt::CaseInsensitive) == 0)
        setupSourceRoot = readSetupValue(config->programRegName(), QStringLiteral("InstallSourcePath"));
    else
        setupSourceRoot = g_firstArgument;
    if (!setupSourceRoot.endsWith(QLatin1Char('/')) && !setupSourceRoot.endsWith(QLatin1Char('\\')))
        setupSourceRoot += QLatin1Char('/');
    runSetup();
    return nullptr;
}

void runSetup()
{
    CopySetupConfig& config = *setupConfig;
    const QString name = config.programRegName();
    const int installed = readSetupType(name);
    if (installed == 3) {
        Setup wizard;
        if (wizard.exec() != 1)
            return;
        const auto* pathForm = wizard.installPathPage()->form();
        const int setupType =
            config.hasCompleteFiles() && pathForm->radioButtonIncomplete->isChecked() ? 0 : 1;
        const QString chosen = QDir::cleanPath(pathForm->lnEdtInstallPath->text());
        const QString path = applyForceFolder(chosen, config.config(QStringLiteral("ForceFolder")));
        if (needsAdministratorRights(path, runsAsRoot())) {
            // A folder of the system's: the setup starts again with the
            // administrator's rights, for which pkexec asks.
            MyMessageBox ask(vesk::tr("Installing into this folder, for all users, needs the administrator's "
                                      "rights. Setup will start again with them."),
                             true, nullptr);
            if (ask.exec() != QDialog::Accepted)
                return;
            const QStringList command =
                elevatedSetupCommand(QCoreApplication::applicationFilePath(), setupSourceRoot,
                                     QProcessEnvironment::systemEnvironment());
            if (!Vesk::Os::Process::instance()->startDetached(command.first(), command.mid(1)))
                MyMessageBox(vesk::tr("The administrator's rights cannot be asked for (pkexec is missing)."),
                             false, nullptr)
                    .exec();
            return;
        }
        const QList<SetupDisk> disks = config.diskList(setupType == 1 ? 2 : 0);
        if (!installFiles(config, disks, path))
            return;
        const QString installFolder = path + QLatin1Char('/') + config.programFolderName();
        shareDataKey(installFolder);
        writeUninstallEntry(setupType, config, installFolder);
        writeSetupValue(name, QStringLiteral("InstallPath"), installFolder);
        writeSetupValue(name, QStringLiteral("InstallSourcePath"), setupSourceRoot);
        writeSetupType(setupType, name);
        writeSetupValue(name, QStringLiteral("InstallLang"), setupLanguage);
        writeSetupValue(name, QStringLiteral("ProgramVersion"), config.programVersion());
        writeSetupValue(name, QStringLiteral("UID"), config.config(QStringLiteral("ProgramID")));
        writeUserLanguage(config, setupLanguage);
        appendTmpPath(chosen);
        createShortcutsAndRun(path, &config);
        return;
    }

    const QString installFolder = readSetupValue(name, QStringLiteral("InstallPath"));
    const QString programFolder = config.programFolderName();
    // Damaged records must not turn into a folder to remove or fill.
    if (programFolder.isEmpty() || !QDir::isAbsolutePath(installFolder) ||
        !installFolder.endsWith(QLatin1Char('/') + programFolder) ||
        installFolder.size() <= programFolder.size() + 1) {
        MyMessageBox(vesk::tr("The installation's records are damaged, so it cannot be changed."), false,
                     nullptr)
            .exec();
        return;
    }
    const QString path = installFolder.left(installFolder.size() - programFolder.size() - 1);
    const QString language = readSetupValue(name, QStringLiteral("InstallLang"));
    if (!language.isEmpty())
        setupLanguage = language;
    const QList<SetupDisk> repairDisks = config.diskList(installed == 1 ? 2 : 0);
    const QList<SetupDisk> modifyDisks = installed == 0 ? config.diskList(1) : QList<SetupDisk>();
    switch (changeInstallation(config, modifyDisks, repairDisks, path)) {
    case ChangeManager::Modify:
        writeSetupType(1, name);
        updateEstimatedSize(config);
        break;
    case ChangeManager::Repair:
        shareDataKey(installFolder);
        createShortcutsAndRun(path, &config);
        break;
    case ChangeManager::Remove:
        deleteSetupKey(config);
        deleteUninstallEntry(config);
        removeShortcuts(config.exeShortcutName());
        break;
    default:
        break;
    }
}

bool installFiles(const CopySetupConfig& config, const QList<SetupDisk>& disks, const QString& installPath)
{
    const QString programFolder = installPath + QLatin1Char('/') + config.programFolderName();
    const bool existed = QFileInfo(programFolder).isDir();
    QDir().mkpath(programFolder);
    if (!QFileInfo(installPath).isDir())
        return false;
    CopyFolder window;
    const bool ok = window.copyFolders(disks, installPath);
    // A cancelled install leaves no empty program folder behind.
    if (!ok && !existed)
        QDir().rmdir(programFolder);
    return ok;
}

int changeInstallation(const CopySetupConfig& config, const QList<SetupDisk>& modifyDisks,
                       const QList<SetupDisk>& repairDisks, const QString& installPath)
{
    if (!config.firstFileFolder().isEmpty())
        QDir().mkpath(installPath + QLatin1Char('/') + config.firstFileFolder());
    ChangeManager window(modifyDisks, repairDisks, installPath, nullptr);
    if (window.exec() != 1)
        return ChangeManager::None;
    return window.choicePage()->operation();
}
