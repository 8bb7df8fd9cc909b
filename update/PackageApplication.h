#pragma once

#include "platform/os/Export.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace Vesk::Update {

// The updater's own files, copied beside a package so that the updater runs
// from there while the installation changes: the program, the theme, the
// libraries it loads from its folder P (<root>/Bin/Vesk), and the fonts and
// translations of the installation.
class VESK_EXPORT UpdaterFiles
{
public:
    // The libraries of P the updater program loads.
    static QStringList libraryNames();
    // Copies every file of the list into `target` (without overwriting) and
    // the fonts and translations into its folders "Font" and "Translations";
    // false when a file of the list could not be copied. Fonts and
    // translations that cannot be copied do not count.
    static bool copyTo(const QString& updaterProgram, const QString& target);
    // Copies the plain files of `source` that match the filters into
    // target/<last name of source>/; true when the folder exists (or is
    // missing: nothing to copy) and every copy worked.
    static bool copyFolderFiles(const QString& source, const QString& target, const QStringList& filters);
};

// Applies an update package to an installation all or nothing: the package's
// own updater works on a copy of the installation made beside it, the copy
// then takes the installation's place, and the old files are kept until the
// new application has started; otherwise the old installation is put back.
class VESK_EXPORT PackageApplication : public QObject
{
    Q_OBJECT
public:
    // The installation is the folder of `applicationFile`; the package
    // folder holds "out/updater" and "out/file_list.xml".
    PackageApplication(const QString& applicationFile, const QString& packageFolder,
                       QObject* parent = nullptr);
    ~PackageApplication() override;

    QString installationFolder() const { return m_root; }
    QString stagingFolder() const { return m_root + QStringLiteral(".update-new"); }
    QString previousFolder() const { return m_root + QStringLiteral(".update-old"); }
    QString packageUpdater() const { return m_package + QStringLiteral("/out/updater"); }
    QString packageScript() const { return m_package + QStringLiteral("/out/file_list.xml"); }

    // The arguments the package's updater is given.
    QStringList packageUpdaterArguments() const;

    // Puts back an installation that an interrupted swap left under the old name.
    static void recoverInterruptedSwap(const QString& installationFolder);

    // Copies the installation to the staging folder and starts the package's
    // updater on it; false, with the reason, when either fails.
    bool start(QString* error);

    // Whether the package updater's end means success: a normal end with
    // exit code 0 or 253 (-3 as an exit code).
    static bool isSuccess(int exitCode, QProcess::ExitStatus status);

    // After a successful package updater: the staging folder becomes the
    // installation and the old one is kept aside. False (nothing changed)
    // when the swap cannot be made.
    bool swap(QString* error);
    // Starts the application of the installation. After a swap, a failed
    // start puts the old installation back and starts that instead; a
    // successful one removes the old files.
    bool startApplication(QString* error);
    // Forgets the staging folder (the package updater failed).
    void discardStaging();

    void setStarter(std::function<bool(const QString&)> starter) { m_starter = std::move(starter); }

    // After an update: the installation's records (its uninstall entry's
    // "DisplayVersion" and its setup key's "ProgramVersion") take the
    // version of `applicationFile`. Only an entry whose "DisplayIcon" names
    // that very file is changed; false when there is none or it cannot be
    // written.
    static bool updateUninstallVersion(const QString& applicationFile);

signals:
    // The package's updater ended; `success` as isSuccess says.
    void packageUpdaterFinished(bool success, int exitCode);

private:
    QString m_applicationFile;
    QString m_root;
    QString m_package;
    QProcess* m_process = nullptr;
    bool m_swapped = false;
    std::function<bool(const QString&)> m_starter;
};

// Copies a folder tree: files with their permissions, folders, and links as
// links. False when anything could not be copied.
VESK_EXPORT bool copyTree(const QString& source, const QString& target);

} // namespace Vesk::Update
