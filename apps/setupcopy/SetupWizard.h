#pragma once

#include <functional>

#include "apps/setupcopy/SetupConfig.h"

class QProcessEnvironment;
class QWidget;

// The wizard program: checks, the start-up object, and the install or
// change sequence.
int setupWizardMain(int argc, char** argv);
QWidget* createSetupCopyMainWindow();
// Runs the install or change sequence; true when it did what the user asked.
bool runSetup();
bool installFiles(const CopySetupConfig& config, const QList<SetupDisk>& disks, const QString& installPath);
int changeInstallation(const CopySetupConfig& config, const QList<SetupDisk>& modifyDisks,
                       const QList<SetupDisk>& repairDisks, const QString& installPath,
                       const std::function<QString()>& sourceCheck = {},
                       const std::function<QString(bool& files)>& removeCheck = {});
// The chosen folder with the configuration's "ForceFolder" applied.
QString applyForceFolder(const QString& chosen, const QString& forceFolder);
// Whether the machine's registry file may be written.
bool machineRecordsWritable();
// Whether installing into the folder needs the administrator's rights: it
// cannot be written and the setup does not run as root.
bool needsAdministratorRights(const QString& installPath, bool root);
// The commands that start the setup again with the administrator's rights,
// on the display of the given environment: pkexec, then its arguments. To
// install, a shell of the system's takes the installer it is handed on its
// standard input into a new folder of root's own (0700) and runs it from
// there with the arguments; to change an installation, its own bootstrap
// runs in change mode. Nothing a user can change is run.
QStringList elevatedInstallCommand(const QProcessEnvironment& environment, const QStringList& arguments);
QStringList elevatedChangeCommand(const QString& bootstrap, const QProcessEnvironment& environment);
// Whether pkexec's exit status says the rights were refused or not asked
// for (the password refused, or its dialog closed).
bool elevationRefused(int exitStatus);
// The options that hand the user's choices to the wizard started again:
// the language, whether the setup is complete and the folder.
QStringList resumeOptions(const QString& language, const QString& path, bool complete);
// Takes the choices from the options for the install sequence; false, and
// no choices, unless all are there and sound.
bool readResumeOptions(const QStringList& arguments);
// Why the program is not installed into the chosen folder (as typed, or
// as handed on to the administrator's setup), naming the folder at fault;
// empty when nothing stands against it. Refused for everyone: a path
// through "..", and the file system's root and the system's own folders as
// the install path. Refused as root: a program folder that, or a folder
// above which, another user could change (rootOnlyFolderProblem).
QString installPathProblem(const QString& chosen, const CopySetupConfig& config);
// Why another user could change the folder or one above it, naming the
// folder at fault; empty when each of them that exists is a real folder
// (no link), belongs to root and no other user can write in it (the sticky
// bit, as on /tmp, keeps others from moving root's entries). Folders still
// missing are root's alone once root makes them.
QString rootOnlyFolderProblem(const QString& folder);
// A system-wide installation is readable by every user, the key of its
// databases too, and writable by root alone: folders 0755, files 0644 or,
// when they run, 0755; `made` is the outermost folder the setup made for
// it, whose folders down to the installation's get the same.
void shareInstallation(const QString& installFolder, const QString& made);
// The outermost folder of the path that does not exist yet; empty when
// the path exists.
QString outermostMissingFolder(const QString& path);
// Removes the install path and its parents up to `made` (the folder an
// installation made), as long as each is empty.
void removeMadeFolders(const QString& path, const QString& made);
// The path of a file or folder that only root can change, with no link in
// it: the entry and every folder above it belong to root, and no other user
// may write them (a folder with the sticky bit above it excepted, as its
// entries of root's are root's alone). Empty when not so, or when missing.
QString rootOnlyPath(const QString& path);
// Whether a folder and everything in it only root can change.
bool rootOnlyTree(const QString& folder);
// Where a system-wide installation keeps the installer a repair or change
// takes its files from.
QString keptInstallerPath(const QString& installFolder);
// Keeps the installer there: a copy of the installer given when only root
// can change it, else one made of the installation files in `sourceRoot`
// (which end with a separator). False when neither can be made.
bool keepInstaller(const QString& installFolder, const QString& installer, const QString& sourceRoot);
// Removes every empty folder below the folder, and the folder when that
// leaves it empty.
void pruneEmptyFolders(const QString& folder);
