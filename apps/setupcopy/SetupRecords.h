#pragma once

#include <QString>

class CopySetupConfig;

// The records of an installation: the setup key and the uninstall entry in
// the machine's registry file, the user's language value, and the menu and
// desktop entries. Key and value names are those the other programs read.
int readSetupType(const QString& name);
void writeSetupType(int type, const QString& name);
QString readSetupValue(const QString& name, const QString& valueName);
void writeSetupValue(const QString& name, const QString& valueName, const QString& data);
void writeUninstallEntry(int setupType, CopySetupConfig config, const QString& installFolder);
void updateEstimatedSize(CopySetupConfig config);
void writeUserLanguage(CopySetupConfig config, const QString& languageCode);
void createStartMenuShortcut(const QString& target, const QString& name);
void createShortcutsAndRun(const QString& installPath, const CopySetupConfig* config);
void deleteUninstallEntry(CopySetupConfig config);
void deleteSetupKey(CopySetupConfig config);
void removeShortcuts(const QString& name);

// Locations, for the flows and tests.
QString setupKeyPath(const QString& name);
QString uninstallKeyPath(const QString& name);
QString userLanguageKeyPath(const CopySetupConfig& config);
QString machineRegistryFile();
QString userRegistryFile();
// The menu folder "vesk" and the desktop.
QString startMenuFolder();
QString desktopFolder();
// The menu entry that changes or removes the installation.
QString removeEntryPath(const QString& name);
// A desktop entry that starts `program` with `arguments`.
QString desktopEntry(const QString& name, const QString& program, const QStringList& arguments,
                     const QString& icon, const QString& comment = QString(),
                     const QString& categories = QStringLiteral("Education;Office;"));
// Whether the setup runs as root: what it would start would run as root too.
bool runsAsRoot();
