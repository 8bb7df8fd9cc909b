#pragma once

#include <functional>

#include "apps/setupcopy/SetupConfig.h"

class QProcessEnvironment;
class QWidget;

// The wizard program: checks, the start-up object, and the install or
// change sequence.
int setupWizardMain(int argc, char** argv);
QWidget* createSetupCopyMainWindow();
void runSetup();
bool installFiles(const CopySetupConfig& config, const QList<SetupDisk>& disks, const QString& installPath);
int changeInstallation(const CopySetupConfig& config, const QList<SetupDisk>& modifyDisks,
                       const QList<SetupDisk>& repairDisks, const QString& installPath,
                       const std::function<QString()>& sourceCheck = {});
// The chosen folder with the configuration's "ForceFolder" applied.
QString applyForceFolder(const QString& chosen, const QString& forceFolder);
// Whether the machine's registry file may be written.
bool machineRecordsWritable();
// Whether installing into the folder needs the administrator's rights: it
// cannot be written and the setup does not run as root.
bool needsAdministratorRights(const QString& installPath, bool root);
// The command that starts the wizard again with the administrator's rights,
// on the display of the given environment: pkexec, then its arguments.
QStringList elevatedSetupCommand(const QString& wizard, const QString& source,
                                 const QProcessEnvironment& environment, const QStringList& choices = {});
// The options that hand the user's choices to the wizard started again:
// the language, whether the setup is complete and the folder.
QStringList resumeOptions(const QString& language, const QString& path, bool complete);
// Takes the choices from the options for the install sequence; false, and
// no choices, unless all are there and sound.
bool readResumeOptions(const QStringList& arguments);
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
// Removes every empty folder below the folder, and the folder when that
// leaves it empty.
void pruneEmptyFolders(const QString& folder);
