#pragma once

#include "apps/setupcopy/SetupConfig.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

// The records of an installation: the setup key and the uninstall entry in
// the machine's registry file, the user's language value, and the menu and
// desktop entries. Key and value names are those the other programs read.
int readSetupType(const QString& name);
void writeSetupType(int type, const QString& name);
QString readSetupValue(const QString& name, const QString& valueName);
// The same value in the records of the installation made for every user.
QString readSystemSetupValue(const QString& name, const QString& valueName);
void writeSetupValue(const QString& name, const QString& valueName, const QString& data);
void writeUninstallEntry(int setupType, CopySetupConfig config, const QString& installFolder);
void updateEstimatedSize(CopySetupConfig config);
void writeUserLanguage(CopySetupConfig config, const QString& languageCode);
void createStartMenuShortcut(const QString& target, const QString& name);
void createShortcutsAndRun(const QString& installPath, const CopySetupConfig* config);
// The desktop entry and the start after setup, as the process-wide choices
// say: what is the user's own.
void createDesktopEntryAndRun(const QString& target, const QString& name);
void deleteUninstallEntry(CopySetupConfig config);
void deleteSetupKey(CopySetupConfig config);
void removeShortcuts(const QString& name);

// The user language value goes, and with it the user's registry file
// when nothing else is left in it.
void deleteUserLanguage(CopySetupConfig config);
// Removes a registry file that holds no key any more, and its folder when
// that is empty.
void removeEmptyRegistryFile(const QString& file);

// Locations, for the flows and tests.
QString setupKeyPath(const QString& name);
QString uninstallKeyPath(const QString& name);
QString userLanguageKeyPath(const CopySetupConfig& config);
// The user's key that names, by desktop entry, the desktop folder the setup
// made for it, which goes with the entry when it is empty.
QString madeDesktopKeyPath();
QString machineRegistryFile();
QString userRegistryFile();
// The records of system-wide installations, which every user's setup
// looks at.
QString systemRegistryFile();
// Where a system-wide installation's menu entries go, for every user's
// desktop: $VESK_SYSTEM_DATA_DIR (tests, staged installs), else
// /usr/local/share.
QString systemDataFolder();
// The menu folder "vesk" (the user's, or for root the system's) and the
// desktop.
QString startMenuFolder();
QString desktopFolder();
// The menu entry that changes or removes the installation.
QString removeEntryPath(const QString& name);
// A desktop entry that starts `program` with `arguments`; `names` and
// `comments` give the name and the comment in Persian and Arabic too.
QString desktopEntry(const QString& name, const QString& program, const QStringList& arguments,
                     const QString& icon, const QString& comment = QString(),
                     const QString& categories = QStringLiteral("Education;Office;"),
                     const LocalizedText& names = {}, const LocalizedText& comments = {});
// Whether the setup runs as root: a system-wide installation.
bool runsAsRoot();
// The user who asked for the administrator's rights (pkexec), for whom
// this setup runs as root; -1 when there is none.
int askingUser();
// What the setup that runs as root tells the asking user's setup, which
// does what is that user's (desktop entry, language, start): written as
// "vesk-setup-result key=value" lines on the standard output.
void reportToAskingUser(const QList<QPair<QString, QString>>& values);
QMap<QString, QString> readReport(const QByteArray& output);
