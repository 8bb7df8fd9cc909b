#include "apps/setupcopy/SetupWizard.h"

#include "apps/setup/EmbeddedArchive.h"
#include "apps/setup/LockProblem.h"
#include "apps/setup/SetupLanguage.h"
#include "apps/setupcopy/ChangeManager.h"
#include "apps/setupcopy/CopyFolder.h"
#include "apps/setupcopy/FlowPages.h"
#include "apps/setupcopy/InstallPathSelection.h"
#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/Setup.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "apps/setupcopy/SetupRecords.h"
#include "core/i18n/Translation.h"
#include "core/text/TextDirection.h"
#include "platform/os/NamedLock.h"
#include "platform/os/Paths.h"
#include "platform/os/Process.h"
#include "Vesk/UI/Core/AppRunner/AppRunner.h"

#include "ui_CopyPathSelection.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {
QString g_firstArgument;
// What the user chose before the setup started again with the
// administrator's rights (the options of resumeOptions).
struct ResumeChoices
{
    QString language;
    QString path;
    bool complete = true;
    bool given() const { return !path.isEmpty(); }
} g_resume;
// The source as the records name it in change mode: a folder ending with a
// separator, or the single-file installer the files came from.
QString g_recordedSource;
// Whether the setup did what it was asked.
bool g_done = false;

int errorBox(int argc, char** argv, const char* text)
{
    QApplication app(argc, argv);
    // In the language the wizard would have spoken.
    setupLanguage =
        SetupLanguage::pick(QString(), SetupLanguage::configured(CopySetupConfig::defaultFilePath()));
    SetupLanguage::speak(setupLanguage);
    QApplication::setLayoutDirection(setupLanguage == QLatin1String("en") ? Qt::LeftToRight
                                                                          : Qt::RightToLeft);
    QMessageBox::critical(nullptr, vesk::tr("Error"), Vesk::Utility::markLineDirections(vesk::tr(text)),
                          QMessageBox::Ok);
    // The wizard did not run: a caller must not read this as success.
    return 1;
}

// Said before the wizard has a window, in the language it would have spoken:
// the user's choice when the setup started again with the administrator's
// rights.
int lockProblemBox(int argc, char** argv, const Vesk::Os::RuntimeProblem& problem)
{
    QApplication app(argc, argv);
    QString chosen;
    for (const QString& argument : app.arguments().mid(1))
        if (argument.startsWith(QLatin1String("--setup-language=")))
            chosen = argument.mid(17);
    setupLanguage =
        SetupLanguage::pick(chosen, SetupLanguage::configured(CopySetupConfig::defaultFilePath()));
    SetupLanguage::speak(setupLanguage);
    QApplication::setLayoutDirection(setupLanguage == QLatin1String("en") ? Qt::LeftToRight
                                                                          : Qt::RightToLeft);
    showLockProblem(problem);
    return 1;
}

bool changeAsked()
{
    return g_firstArgument.compare(QLatin1String("/change"), Qt::CaseInsensitive) == 0;
}

// A path in a sentence that may run right to left keeps its own direction.
QString isolated(const QString& path)
{
    return Vesk::Utility::isolateLeftToRight(QDir::toNativeSeparators(path));
}

// A folder that goes, with all in it, at the end of its scope.
class RemovedAtEnd
{
public:
    RemovedAtEnd() = default;
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;
    ~RemovedAtEnd()
    {
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
    QString path;
};

// The files of the single-file installer the installation came from,
// unpacked again for a repair or a change; the reason when they cannot be.
QString unpackInstaller(const QString& installer, RemovedAtEnd& folder)
{
    const QString again = vesk::tr("Repairing or changing the program needs the installer it was installed "
                                   "from, %1, which is no longer there or is damaged. Download it again to that "
                                   "place, or remove the program and install it anew.")
                              .arg(isolated(installer));
    const EmbeddedArchive::Location archive = EmbeddedArchive::find(installer);
    if (archive.state != EmbeddedArchive::State::Complete)
        return again;
    QStringList tried;
    folder.path = EmbeddedArchive::makePrivateFolder(QStringLiteral("vesk-setup-"), &tried);
    if (folder.path.isEmpty()) {
        for (QString& place : tried)
            place = isolated(place);
        return vesk::tr("Setup cannot make a temporary folder for the installation files. Make sure one of "
                        "these folders exists and can be written, then try again:\n%1")
            .arg(tried.join(QLatin1Char('\n')));
    }
    EmbeddedArchive::Failure failure = EmbeddedArchive::Failure::None;
    QString detail;
    if (EmbeddedArchive::extract(installer, archive, folder.path, &failure, &detail)) {
        setupSourceRoot = folder.path + QLatin1Char('/');
        return {};
    }
    if (failure == EmbeddedArchive::Failure::NoSpace || failure == EmbeddedArchive::Failure::WriteFailed)
        return vesk::tr("The installation files cannot be unpacked to %1: there is not enough free space.")
            .arg(isolated(QFileInfo(folder.path).path()));
    return again;
}

// Where a program has no place of its own: the file system's root and the
// folders the system keeps its own files in.
bool isSystemFolder(const QString& path)
{
    static const QStringList folders{
        QStringLiteral("/"),       QStringLiteral("/bin"),   QStringLiteral("/boot"),
        QStringLiteral("/dev"),    QStringLiteral("/etc"),   QStringLiteral("/home"),
        QStringLiteral("/lib"),    QStringLiteral("/lib32"), QStringLiteral("/lib64"),
        QStringLiteral("/libx32"), QStringLiteral("/media"), QStringLiteral("/mnt"),
        QStringLiteral("/proc"),   QStringLiteral("/root"),  QStringLiteral("/run"),
        QStringLiteral("/sbin"),   QStringLiteral("/srv"),   QStringLiteral("/sys"),
        QStringLiteral("/tmp"),    QStringLiteral("/usr"),   QStringLiteral("/var")};
    return folders.contains(QDir::cleanPath(path));
}

bool installedForEveryone(const QString& name)
{
    bool ok = false;
    readSystemSetupValue(name, QStringLiteral("SetupType")).toInt(&ok);
    return ok;
}

// Boxes shown before any window of the wizard speak the language the
// installation was set up in, or the one the wizard starts in.
void speak(const QString& recorded)
{
    setupLanguage = SetupLanguage::pick(
        recorded, setupConfig ? setupConfig->config(QStringLiteral("DefaultLanguage")) : QString());
    SetupLanguage::speak(setupLanguage);
    nameProgramInTitles();
}

// What an installation left in the user's own folders besides the user's
// data: its line in the list of installations and the language value.
void forgetInstallation(const CopySetupConfig& config, const QString& path)
{
    const QString forceFolder = config.config(QStringLiteral("ForceFolder"));
    if (!path.isEmpty())
        removeTmpPaths([&](const QString& line) {
            return QDir::cleanPath(line) == path || applyForceFolder(line, forceFolder) == path;
        });
    deleteUserLanguage(config);
}
enum class Elevation
{
    Done,
    Missing, // no pkexec to ask with
    Refused, // the password refused, or its dialog closed
    Failed,  // the administrator's setup did not do it, and said why
};

QString pkexecMissing()
{
    return vesk::tr("The administrator's rights cannot be asked for: pkexec is not installed (the Debian "
                    "package pkexec or policykit-1).");
}

// Runs the setup again with the administrator's rights (the command, with
// the file handed on its standard input) and waits for it; what it did that
// is this user's own is then done here, as this user. The window that
// asked makes way for the administrator's setup once that starts.
Elevation runElevated(const CopySetupConfig& config, const QStringList& command, const QString& input,
                      QWidget* asking)
{
    QProcess elevated;
    elevated.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    elevated.setStandardInputFile(input.isEmpty() ? QProcess::nullDevice() : input);
    elevated.start(command.first(), command.mid(1));
    if (!elevated.waitForStarted(-1))
        return Elevation::Missing;
    // Its window only: the wizard's pages stay shown in it for its next run.
    if (asking)
        asking->window()->hide();
    elevated.waitForFinished(-1);
    const QMap<QString, QString> report = readReport(elevated.readAllStandardOutput());
    const QString done = report.value(QStringLiteral("done"));
    const bool ended = elevated.exitStatus() == QProcess::NormalExit;
    if (done.isEmpty() && ended && elevationRefused(elevated.exitCode()))
        return Elevation::Refused;
    if (done == QLatin1String("install") || done == QLatin1String("repair")) {
        if (report.contains(QStringLiteral("language")))
            writeUserLanguage(config, report.value(QStringLiteral("language")));
        if (report.contains(QStringLiteral("chosen")))
            appendTmpPath(report.value(QStringLiteral("chosen")));
        createDesktopShortcut = report.value(QStringLiteral("desktop")) == QLatin1String("1");
        runApplicationAfterSetup = report.value(QStringLiteral("run")) == QLatin1String("1");
        createDesktopEntryAndRun(report.value(QStringLiteral("program")), config.exeShortcutName());
    } else if (done == QLatin1String("remove")) {
        forgetInstallation(config, report.value(QStringLiteral("path")));
        removeShortcuts(config.exeShortcutName());
    }
    // A change reports nothing of the user's: its status says it was done.
    return !done.isEmpty() || (ended && elevated.exitCode() == 0) ? Elevation::Done : Elevation::Failed;
}

// Installs with the administrator's rights: root gets the installer this
// setup came from, or one made of its files when it came from a medium.
// Its boxes stand over the wizard, which makes way for the administrator's
// setup.
Elevation installElevated(const CopySetupConfig& config, const QStringList& choices, QWidget* wizard)
{
    RemovedAtEnd packed;
    QString installer = qEnvironmentVariable("VESK_SETUP_INSTALLER");
    if (installer.isEmpty() || EmbeddedArchive::find(installer).state != EmbeddedArchive::State::Complete) {
        QStringList tried;
        packed.path = EmbeddedArchive::makePrivateFolder(QStringLiteral("vesk-setup-"), &tried);
        if (packed.path.isEmpty()) {
            for (QString& place : tried)
                place = isolated(place);
            MyMessageBox(vesk::tr("Setup cannot make a temporary folder for the installation files. Make sure "
                                  "one of these folders exists and can be written, then try again:\n%1")
                             .arg(tried.join(QLatin1Char('\n'))),
                         false, wizard)
                .exec();
            return Elevation::Failed;
        }
        installer = packed.path + QStringLiteral("/Vesk.Setup.run");
        QString error;
        if (!EmbeddedArchive::write(setupSourceRoot + QStringLiteral("Install/Vesk.Setup"), setupSourceRoot,
                                    installer, &error)) {
            // The reason is English, written left to right.
            MyMessageBox(vesk::tr("The installation files cannot be handed to the administrator's setup: %1")
                             .arg(Vesk::Utility::isolateLeftToRight(error)),
                         false, wizard)
                .exec();
            return Elevation::Failed;
        }
    }
    return runElevated(config, elevatedInstallCommand(QProcessEnvironment::systemEnvironment(), choices),
                       installer, wizard);
}

// Why root may not repair or change from the source the records name;
// empty when it may, the source then unpacked when it is an installer.
QString rootSourceProblem(RemovedAtEnd& unpacked)
{
    const QString source = g_recordedSource.isEmpty() ? setupSourceRoot : g_recordedSource;
    const bool installer = !source.endsWith(QLatin1Char('/')) && !source.endsWith(QLatin1Char('\\'));
    struct stat entry;
    const bool there = ::lstat(QFile::encodeName(QDir::cleanPath(source)).constData(), &entry) == 0;
    if (installer) {
        const QString own = rootOnlyPath(source);
        if (!own.isEmpty() || !there)
            return unpackInstaller(own.isEmpty() ? source : own, unpacked);
    } else if (!there) {
        return vesk::tr("Repairing or changing the program needs its installation files, which are no "
                        "longer at %1.")
            .arg(isolated(QDir::cleanPath(source)));
    } else if (rootOnlyTree(source)) {
        return {};
    }
    return vesk::tr("The administrator's setup takes the program's files only from where no other user can "
                    "change them, and users other than the administrator can change %1. Remove the program "
                    "and install it anew.")
        .arg(isolated(QDir::cleanPath(source)));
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

QStringList resumeOptions(const QString& language, const QString& path, bool complete)
{
    return {QStringLiteral("--setup-language=") + language,
            QStringLiteral("--setup-type=") + (complete ? QStringLiteral("1") : QStringLiteral("0")),
            QStringLiteral("--setup-path=") + path};
}

bool readResumeOptions(const QStringList& arguments)
{
    ResumeChoices choices;
    bool typed = false;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1String("--setup-language="))) {
            choices.language = argument.mid(17);
        } else if (argument.startsWith(QLatin1String("--setup-type="))) {
            typed = true;
            choices.complete = argument.mid(13) != QLatin1String("0");
        } else if (argument.startsWith(QLatin1String("--setup-path="))) {
            choices.path = argument.mid(13);
        }
    }
    // All three, each as the wizard itself can choose it, or none.
    const QStringList languages{QStringLiteral("fa"), QStringLiteral("ar"), QStringLiteral("en")};
    if (!typed || !languages.contains(choices.language) || !QDir::isAbsolutePath(choices.path)) {
        g_resume = ResumeChoices();
        return false;
    }
    // As given: the wizard's checks say what is wrong with it.
    g_resume = choices;
    return true;
}

namespace {
// Whether users other than the owner can change what an entry holds: a
// sticky folder (such as /tmp) lets them change only their own entries, so
// it is safe as a folder holding what is checked, never as that itself.
bool othersCanChange(const struct stat& entry, bool holding)
{
    const bool sticky = S_ISDIR(entry.st_mode) && (entry.st_mode & S_ISVTX) != 0;
    return (entry.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !(holding && sticky);
}
} // namespace

QString rootOnlyFolderProblem(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (!QDir::isAbsolutePath(clean))
        return vesk::tr("%1 is not a folder.").arg(isolated(folder));
    // From the root down: a folder is only as safe as the one holding it.
    QString path = QStringLiteral("/");
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (int i = 0; i <= parts.size(); ++i) {
        if (i > 0)
            path = (path.size() > 1 ? path : QString()) + QLatin1Char('/') + parts.at(i - 1);
        struct stat entry;
        if (::lstat(QFile::encodeName(path).constData(), &entry) != 0) {
            if (errno == ENOENT)
                return {};
            return vesk::tr("%1 is not a folder.").arg(isolated(path));
        }
        if (S_ISLNK(entry.st_mode))
            return vesk::tr("%1 is a link to another place, and Setup writes nothing through a link.")
                .arg(isolated(path));
        if (!S_ISDIR(entry.st_mode))
            return vesk::tr("%1 is not a folder.").arg(isolated(path));
        if (entry.st_uid != 0)
            return vesk::tr("%1 belongs to another user, who could change what is installed in it.")
                .arg(isolated(path));
        if (othersCanChange(entry, true))
            return vesk::tr("Other users can write in %1, and so could change what is installed in it.")
                .arg(isolated(path));
    }
    return {};
}

QString installPathProblem(const QString& chosen, const CopySetupConfig& config)
{
    if (!QDir::isAbsolutePath(chosen))
        return {};
    // Cleaned, "a/link/.." would name a folder other than the one the
    // system reaches through the link.
    if (chosen.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return vesk::tr("%1 goes through \"..\": write the folder's path without it.").arg(isolated(chosen));
    const QString path = applyForceFolder(chosen, config.config(QStringLiteral("ForceFolder")));
    const QString another = vesk::tr("Choose another folder for the program.");
    if (isSystemFolder(path))
        return vesk::tr("%1 is a folder of the system itself.").arg(isolated(path)) + QLatin1Char(' ') +
               another;
    if (!runsAsRoot())
        return {};
    const QString programFolder = config.programFolderName();
    const QString problem =
        rootOnlyFolderProblem(programFolder.isEmpty() ? path : path + QLatin1Char('/') + programFolder);
    return problem.isEmpty() ? QString() : problem + QLatin1Char(' ') + another;
}

namespace {
// pkexec starts the program with a clean environment: the display the
// setup shows its windows on and the language go along, nothing else.
QStringList elevatedPrefix(const QProcessEnvironment& environment)
{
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
    return command;
}

// Root's shell reads the installer once into a folder that only root can
// reach, runs it from there, and removes it. Its own failures end with 1:
// pkexec ends with 126 or 127 when the rights were refused.
const char kTakeInstaller[] = R"(umask 077
d=$(mktemp -d "${TMPDIR:-/tmp}/vesk-setup-XXXXXX") || exit 1
cat > "$d/Vesk.Setup.run" && chmod 700 "$d/Vesk.Setup.run" && "$d/Vesk.Setup.run" "$@" < /dev/null
s=$?
rm -rf "$d"
case $s in 126|127) s=1;; esac
exit $s)";
} // namespace

QStringList elevatedInstallCommand(const QProcessEnvironment& environment, const QStringList& arguments)
{
    return elevatedPrefix(environment) << QStringLiteral("/bin/sh") << QStringLiteral("-c")
                                       << QLatin1String(kTakeInstaller) << QStringLiteral("sh") << arguments;
}

QStringList elevatedChangeCommand(const QString& bootstrap, const QProcessEnvironment& environment)
{
    return elevatedPrefix(environment) << bootstrap << QStringLiteral("/change");
}

bool elevationRefused(int exitStatus)
{
    return exitStatus == 126 || exitStatus == 127;
}

QString rootOnlyPath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    for (QString at = canonical;; at = QFileInfo(at).path()) {
        struct stat entry;
        if (::lstat(QFile::encodeName(at).constData(), &entry) != 0 || entry.st_uid != 0)
            return {};
        if (othersCanChange(entry, at != canonical))
            return {};
        if (at == QLatin1String("/"))
            return canonical;
    }
}

bool rootOnlyTree(const QString& folder)
{
    const QString top = rootOnlyPath(folder);
    if (top.isEmpty() || !QFileInfo(top).isDir())
        return false;
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat entry;
        if (::lstat(QFile::encodeName(it.next()).constData(), &entry) != 0 || entry.st_uid != 0 ||
            S_ISLNK(entry.st_mode) || othersCanChange(entry, false))
            return false;
    }
    return true;
}

QString keptInstallerPath(const QString& installFolder)
{
    return installFolder + QStringLiteral("/Install/Vesk.Setup.run");
}

bool keepInstaller(const QString& installFolder, const QString& installer, const QString& sourceRoot)
{
    const QString kept = keptInstallerPath(installFolder);
    if (!QDir().mkpath(QFileInfo(kept).path()))
        return false;
    QFile::remove(kept);
    const QString own = installer.isEmpty() ? QString() : rootOnlyPath(installer);
    bool ok = false;
    if (!own.isEmpty() && EmbeddedArchive::find(own).state == EmbeddedArchive::State::Complete) {
        ok = QFile::copy(own, kept);
    } else {
        // From a medium, or an installer another user could have changed
        // since it was started: made again of the files it installed.
        QString error;
        ok = EmbeddedArchive::write(sourceRoot + QStringLiteral("Install/Vesk.Setup"), sourceRoot, kept, &error);
    }
    if (!ok) {
        QFile::remove(kept);
        return false;
    }
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                    QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

void shareInstallation(const QString& installFolder, const QString& made)
{
    // Every user runs a system-wide installation, root too: every user reads
    // all of it, the key of its databases too, and only root may change it,
    // whatever the modes of the source and the caller's umask. A user's own
    // installation keeps the key to the user.
    // Not through a link: the modes would change the folder it leads to.
    if (!runsAsRoot() || QFileInfo(installFolder).isSymLink() || !QFileInfo(installFolder).isDir())
        return;
    const auto share = [](const QFileInfo& entry) {
        constexpr QFile::Permissions readable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther;
        constexpr QFile::Permissions runnable =
            QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        const bool run = entry.isDir() || entry.permissions().testFlag(QFileDevice::ExeOwner);
        QFile::setPermissions(entry.filePath(), run ? readable | runnable : readable);
    };
    QDirIterator it(installFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isSymLink())
            share(it.fileInfo());
    }
    // The folder and those above it that the setup made for it.
    QString folder = QDir::cleanPath(installFolder);
    const QString top = QDir::cleanPath(made);
    for (;;) {
        const QFileInfo entry(folder);
        if (entry.isSymLink() || !entry.isDir())
            return;
        share(entry);
        if (made.isEmpty() || folder == top || !folder.startsWith(top + QLatin1Char('/')))
            return;
        folder = entry.absolutePath();
    }
}

QString outermostMissingFolder(const QString& path)
{
    QString missing;
    QString folder = QDir::cleanPath(path);
    while (!QFileInfo::exists(folder)) {
        missing = folder;
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return missing;
}

void removeMadeFolders(const QString& path, const QString& made)
{
    QString folder = QDir::cleanPath(path);
    const QString top = QDir::cleanPath(made);
    if (made.isEmpty() || !(folder == top || folder.startsWith(top + QLatin1Char('/'))))
        return;
    // Empty folders only, from the install path up to the one the setup made.
    for (;;) {
        if (!QDir().rmdir(folder) || folder == top)
            return;
        folder = QFileInfo(folder).absolutePath();
    }
}

void pruneEmptyFolders(const QString& folder)
{
    if (!QFileInfo(folder).isDir() || QFileInfo(folder).isSymLink())
        return;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!entry.isSymLink())
            pruneEmptyFolders(entry.filePath());
    QDir().rmdir(folder);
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
    // What root makes for every user is root's alone to change, whatever
    // umask pkexec passed on from the user who asked.
    if (runsAsRoot())
        ::umask(022);
    static Vesk::Os::NamedLock running(QStringLiteral("VeskSetupCopy"));
    switch (running.tryLock()) {
    case Vesk::Os::NamedLock::Outcome::Held:
        break;
    case Vesk::Os::NamedLock::Outcome::HeldElsewhere:
        return 0;
    case Vesk::Os::NamedLock::Outcome::NoPlace:
        return lockProblemBox(argc, argv, running.problem());
    }
    if (argc < 2)
        return errorBox(argc, argv, "Please run Vesk.Setup.run");
    if (!machineRecordsWritable())
        return errorBox(argc, argv, "Your access limited Please contact with administrator");
    g_firstArgument = QString::fromLocal8Bit(argv[1]);
    QStringList options;
    for (int i = 2; i < argc; ++i)
        options << QString::fromLocal8Bit(argv[i]);
    // Only the administrator's setup goes on from where a user's was.
    if (runsAsRoot())
        readResumeOptions(options);

    int result = 0;
    {
        Vesk::UI::AppRunner runner(argc, argv, QStringLiteral("VeskSetupCopy"));
        runner.setApplicationName(QStringLiteral("VeskSetupCopy"));
        runner.setMainWindowFactory(&createSetupCopyMainWindow, false);
        runner.setThemeFileName(QStringLiteral("Bin/Vesk.UI.Theme.bin"));
        const int ran = runner.run();
        // The setup shows no window of the start-up's: it ran inside its
        // factory, and whether it did what was asked is the status.
        result = g_done ? 0 : ran != 0 ? ran : 1;
    }
    // The start-up made the wizard folders of its own (settings, crash
    // reports): those it left empty go, and the folder of all the
    // programs' folders when nothing else is in it.
    for (const QString& home : {Vesk::Os::Paths::configHome(), Vesk::Os::Paths::dataHome()}) {
        pruneEmptyFolders(home + QStringLiteral("/vesk/VeskSetupCopy"));
        QDir().rmdir(home + QStringLiteral("/vesk"));
    }
    // So does the folder of the programs' locks once the last is let go:
    // after a removal nothing of the program stays.
    releaseWizardLoaded();
    running.unlock();
    QDir().rmdir(QFileInfo(running.filePath()).absolutePath());
    return result;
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
    if (changeAsked()) {
        g_recordedSource = readSetupValue(config->programRegName(), QStringLiteral("InstallSourcePath"));
        setupSourceRoot = g_recordedSource;
    } else {
        setupSourceRoot = g_firstArgument;
    }
    if (!setupSourceRoot.endsWith(QLatin1Char('/')) && !setupSourceRoot.endsWith(QLatin1Char('\\')))
        setupSourceRoot += QLatin1Char('/');
    g_done = runSetup();
    return nullptr;
}

bool runSetup()
{
    CopySetupConfig& config = *setupConfig;
    const QString name = config.programRegName();
    const int installed = readSetupType(name);
    const bool asked = askingUser() >= 0;
    if (installed == 3 && changeAsked()) {
        // Its first window is a box: the bootstrap waits no longer.
        signalWizardLoaded();
        // Installed for every user, changed by the administrator only.
        const bool forEveryone = !runsAsRoot() && installedForEveryone(name);
        speak(forEveryone ? readSystemSetupValue(name, QStringLiteral("InstallLang")) : QString());
        if (forEveryone) {
            MyMessageBox ask(vesk::tr("The program is installed for all users: changing or removing it needs "
                                      "the administrator's rights. Setup will start again with them."),
                             true, nullptr);
            if (ask.exec() != QDialog::Accepted)
                return false;
            // Root runs the installation's own bootstrap, and only when no
            // other user can change it.
            const QString installed = readSystemSetupValue(name, QStringLiteral("InstallPath"));
            const QString bootstrap = rootOnlyPath(installed + QStringLiteral("/Bin/Vesk.Setup"));
            if (installed.isEmpty() || bootstrap.isEmpty()) {
                MyMessageBox(vesk::tr("Users other than the administrator can change the installation in %1, so "
                                      "Setup does not run it with the administrator's rights.")
                                 .arg(isolated(installed)),
                             false, nullptr)
                    .exec();
                return false;
            }
            switch (runElevated(config, elevatedChangeCommand(bootstrap, QProcessEnvironment::systemEnvironment()),
                                QString(), nullptr)) {
            case Elevation::Done:
                return true;
            case Elevation::Missing:
                MyMessageBox(pkexecMissing(), false, nullptr).exec();
                break;
            case Elevation::Refused:
                MyMessageBox(vesk::tr("The administrator's rights were not given, so nothing was changed."),
                             false, nullptr)
                    .exec();
                break;
            case Elevation::Failed:
                break;
            }
            return false;
        }
        MyMessageBox(vesk::tr("The installation's records are damaged, so it cannot be changed."), false,
                     nullptr)
            .exec();
        return false;
    }
    if (installed == 3) {
        Setup wizard;
        // Started again for the administrator's rights, the setup goes on
        // with the copy: the user has been through the pages. When the
        // folder no longer passes the checks, on the page that chose it.
        bool resumed = g_resume.given() && !changeAsked();
        QString problem;
        if (resumed) {
            wizard.resume(g_resume.language, g_resume.path, g_resume.complete);
            problem = wizard.installPathProblem();
        }
        int setupType = 1;
        QString chosen, path;
        for (;;) {
            if (!resumed || !problem.isEmpty()) {
                // Why it stopped there, over the page.
                if (!problem.isEmpty())
                    QTimer::singleShot(0, &wizard,
                                       [&wizard, problem] { MyMessageBox(problem, false, &wizard).exec(); });
                problem.clear();
                if (wizard.exec() != 1)
                    return false;
            }
            resumed = false;
            const auto* pathForm = wizard.installPathPage()->form();
            setupType = config.hasCompleteFiles() && pathForm->radioButtonIncomplete->isChecked() ? 0 : 1;
            chosen = QDir::cleanPath(pathForm->lnEdtInstallPath->text());
            path = applyForceFolder(chosen, config.config(QStringLiteral("ForceFolder")));
            if (!needsAdministratorRights(path, runsAsRoot()))
                break;
            // A folder of the system's: the setup starts again with the
            // administrator's rights, for which pkexec asks. Asked over the
            // wizard; refused, or not to be had, the user is back on the page.
            wizard.show();
            MyMessageBox ask(vesk::tr("Installing into this folder, for all users, needs the administrator's "
                                      "rights. Setup will start again with them."),
                             true, &wizard);
            if (ask.exec() != QDialog::Accepted)
                return false;
            switch (installElevated(config,
                                    resumeOptions(setupLanguage, chosen, pathForm->radioButtonComplete->isChecked()),
                                    &wizard)) {
            case Elevation::Done:
                return true;
            case Elevation::Missing:
                problem = pkexecMissing();
                break;
            case Elevation::Refused:
                problem = vesk::tr("The administrator's rights were not given, so nothing was installed.");
                break;
            case Elevation::Failed:
                return false;
            }
        }
        const QString made = outermostMissingFolder(path);
        const QList<SetupDisk> disks = config.diskList(setupType == 1 ? 2 : 0);
        if (!installFiles(config, disks, path))
            return false;
        const QString installFolder = path + QLatin1Char('/') + config.programFolderName();
        shareInstallation(installFolder, made);
        // A single-file installer's files are gone once setup ends: a
        // repair takes them from the installer again. Root's repairs take
        // them from a copy of root's own, kept in the installation.
        const QString installer = qEnvironmentVariable("VESK_SETUP_INSTALLER");
        QString source = QFileInfo(installer).isFile() ? QFileInfo(installer).absoluteFilePath() : setupSourceRoot;
        bool kept = true;
        if (runsAsRoot()) {
            kept = keepInstaller(installFolder, installer, setupSourceRoot);
            // No source is recorded that is not there.
            source = kept ? keptInstallerPath(installFolder) : QString();
        }
        writeUninstallEntry(setupType, config, installFolder);
        writeSetupValue(name, QStringLiteral("InstallPath"), installFolder);
        if (!source.isEmpty())
            writeSetupValue(name, QStringLiteral("InstallSourcePath"), source);
        writeSetupType(setupType, name);
        writeSetupValue(name, QStringLiteral("InstallLang"), setupLanguage);
        writeSetupValue(name, QStringLiteral("ProgramVersion"), config.programVersion());
        writeSetupValue(name, QStringLiteral("UID"), config.config(QStringLiteral("ProgramID")));
        // The folders it made, so that a removal takes them away again.
        writeSetupValue(name, QStringLiteral("MadeFolder"), made);
        if (asked) {
            reportToAskingUser({{QStringLiteral("done"), QStringLiteral("install")},
                                {QStringLiteral("language"), setupLanguage},
                                {QStringLiteral("chosen"), chosen}});
        } else {
            writeUserLanguage(config, setupLanguage);
            appendTmpPath(chosen);
        }
        // The program works; only a later repair or change is affected.
        if (!kept)
            MyMessageBox(
                vesk::tr("The program is installed, but Setup could not keep a copy of its installer "
                         "as %1, and repairing or changing the program needs that copy. To repair or "
                         "change it later, remove it and install it anew.")
                    .arg(isolated(keptInstallerPath(installFolder))),
                false, nullptr)
                .exec();
        createShortcutsAndRun(path, &config);
        return true;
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
        return false;
    }
    const QString path = installFolder.left(installFolder.size() - programFolder.size() - 1);
    speak(readSetupValue(name, QStringLiteral("InstallLang")));
    // Modify and repair copy from the source the records name; that of a
    // single-file installer is the installer, unpacked again.
    // The installer is unpacked only once modify or repair is chosen: a
    // removal needs none of it.
    RemovedAtEnd unpacked;
    const auto sourceCheck = [&unpacked]() -> QString {
        // Root's installer could not be kept when it installed the program.
        if (changeAsked() && g_recordedSource.isEmpty())
            return vesk::tr(
                "Repairing or changing the program needs its installer, which Setup could not keep "
                "when it installed the program. Remove the program and install it anew.");
        if (runsAsRoot())
            return rootSourceProblem(unpacked);
        if (!g_recordedSource.isEmpty() && !g_recordedSource.endsWith(QLatin1Char('/')) &&
            !g_recordedSource.endsWith(QLatin1Char('\\')))
            return unpackInstaller(g_recordedSource, unpacked);
        if (!QFileInfo(setupSourceRoot).isDir())
            return vesk::tr("Repairing or changing the program needs its installation files, which are no "
                            "longer at %1.")
                .arg(isolated(QDir::cleanPath(setupSourceRoot)));
        return {};
    };
    // Root copies into the installation only while no other user can change
    // a folder on the way; a link put in place of the program folder would
    // take the files and their modes elsewhere.
    const auto placeCheck = [&installFolder, &sourceCheck]() -> QString {
        const QString problem = runsAsRoot() ? rootOnlyFolderProblem(installFolder) : QString();
        if (problem.isEmpty())
            return sourceCheck();
        return problem + QLatin1Char(' ') + vesk::tr("So Setup does not repair or change the program there.");
    };
    // Root removes files only where no other user can change a folder on
    // the way, as for a repair. A program folder that is gone already (it
    // was removed by hand, as the refusal says) leaves only the records.
    const auto removeCheck = [&installFolder](bool& files) -> QString {
        const QString problem = runsAsRoot() ? rootOnlyFolderProblem(installFolder) : QString();
        if (problem.isEmpty())
            return {};
        struct stat entry;
        if (::lstat(QFile::encodeName(installFolder).constData(), &entry) != 0 && errno == ENOENT) {
            files = false;
            return {};
        }
        return problem + QLatin1Char(' ') +
               vesk::tr("So Setup does not remove the program there. To remove it by hand, check first who "
                        "owns each folder on the way to %1 and who may write in it, and that %1 itself is a "
                        "folder and not a link to another place: a user who can change a folder on the way can "
                        "put a link there that leads elsewhere. Once the folder is gone, remove the program "
                        "again: Setup then removes only its records and menu entries.")
                   .arg(isolated(installFolder));
    };
    const QList<SetupDisk> repairDisks = config.diskList(installed == 1 ? 2 : 0);
    const QList<SetupDisk> modifyDisks = installed == 0 ? config.diskList(1) : QList<SetupDisk>();
    switch (changeInstallation(config, modifyDisks, repairDisks, path, placeCheck, removeCheck)) {
    case ChangeManager::Modify:
        writeSetupType(1, name);
        updateEstimatedSize(config);
        return true;
    case ChangeManager::Repair:
        shareInstallation(installFolder, QString());
        if (asked)
            reportToAskingUser({{QStringLiteral("done"), QStringLiteral("repair")}});
        createShortcutsAndRun(path, &config);
        return true;
    case ChangeManager::Remove: {
        const QString made = readSetupValue(name, QStringLiteral("MadeFolder"));
        deleteSetupKey(config);
        deleteUninstallEntry(config);
        removeShortcuts(config.exeShortcutName());
        removeEmptyRegistryFile(machineRegistryFile());
        // Nor does root remove the folders it made where others could
        // change them.
        if (!runsAsRoot() || rootOnlyFolderProblem(path).isEmpty())
            removeMadeFolders(path, made);
        if (asked)
            reportToAskingUser({{QStringLiteral("done"), QStringLiteral("remove")}, {QStringLiteral("path"), path}});
        else
            forgetInstallation(config, path);
        return true;
    }
    default:
        return false;
    }
}

bool installFiles(const CopySetupConfig& config, const QList<SetupDisk>& disks, const QString& installPath)
{
    const QString programFolder = installPath + QLatin1Char('/') + config.programFolderName();
    // Root writes only where no other user can change a folder on the way,
    // before the folders are made (that would follow a link) and once they
    // are (another user could have made a missing one first).
    const auto othersCanChange = [&programFolder]() {
        const QString problem = runsAsRoot() ? rootOnlyFolderProblem(programFolder) : QString();
        if (!problem.isEmpty())
            MyMessageBox(problem + QLatin1Char(' ') + vesk::tr("Choose another folder for the program."),
                         false, nullptr)
                .exec();
        return !problem.isEmpty();
    };
    if (othersCanChange())
        return false;
    const QString made = outermostMissingFolder(programFolder);
    QDir().mkpath(programFolder);
    if (othersCanChange() || !QFileInfo(installPath).isDir())
        return false;
    CopyFolder window;
    const bool ok = window.copyFolders(disks, installPath);
    // A cancelled install leaves none of the empty folders it made.
    if (!ok)
        removeMadeFolders(programFolder, made);
    return ok;
}

int changeInstallation(const CopySetupConfig& config, const QList<SetupDisk>& modifyDisks,
                       const QList<SetupDisk>& repairDisks, const QString& installPath,
                       const std::function<QString()>& sourceCheck,
                       const std::function<QString(bool& files)>& removeCheck)
{
    const QString first = installPath + QLatin1Char('/') + config.firstFileFolder();
    if (!config.firstFileFolder().isEmpty() && (!runsAsRoot() || rootOnlyFolderProblem(first).isEmpty()))
        QDir().mkpath(first);
    ChangeManager window(modifyDisks, repairDisks, installPath, nullptr);
    window.setSourceCheck(sourceCheck);
    window.setRemoveCheck(removeCheck);
    if (window.exec() != 1)
        return ChangeManager::None;
    return window.choicePage()->operation();
}
