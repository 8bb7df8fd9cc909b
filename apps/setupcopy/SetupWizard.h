#pragma once

#include "apps/setupcopy/SetupConfig.h"

class QWidget;

// The wizard program: checks, the start-up object, and the install or
// change sequence.
int setupWizardMain(int argc, char** argv);
QWidget* createSetupCopyMainWindow();
void runSetup();
bool installFiles(const CopySetupConfig& config, const QList<SetupDisk>& disks, const QString& installPath);
int changeInstallation(const CopySetupConfig& config, const QList<SetupDisk>& modifyDisks,
                       const QList<SetupDisk>& repairDisks, const QString& installPath);
// The chosen folder with the configuration's "ForceFolder" applied.
QString applyForceFolder(const QString& chosen, const QString& forceFolder);
// Whether the machine's registry file may be written.
bool machineRecordsWritable();
