/*
 * Applies an update in two runs of the same program, or runs a check for one. updaterMain picks
 * the form from the arguments: given a package folder, the program copies itself there and starts
 * the copy; the copy, given just the application file and the locale, runs the package's updater
 * and has the result swapped in. Failures are told in message boxes, and the exit status carries
 * only the result of a check. When the package's updater or the swap fails, the application is
 * started again.
 */
#include "apps/updater/Updater.h"

#include "core/base/CommandLine.h"
#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "update/PackageApplication.h"
#include "Vesk/UI/Core/Application/Application.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Update/UpdateForm/UpdateForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

namespace Vesk::Updater {

using Vesk::UI::Core::MessageBox;
using Vesk::Update::PackageApplication;
using Vesk::Update::Settings;

// A const at namespace scope is private to its source file unless declared extern first, so the
// header's declaration, included above, is what lets other files link to this text.
const char* const usageText =
    "Usage:<br>       1- Vesk.Updater.exe<br>       2- Vesk.Updater.exe appFilePath [locale]<br>       3- "
    "Vesk.Updater.exe appFilePath locale updateExePath<br>       4- Vesk.Updater.exe appFilePath locale "
    "/checkForUpdate applicationName [/currentVersion x.y.z] {[/DEFAULT_STARTUP_SETTINGS] | "
    "/DEFAULT_SETTINGS | "
    "[/showCheckingDialog] [/showUpToDateMessage] [/confirmDownload] [/showDownloadDialog] [/server "
    "url]}<br>";

namespace {

// Options match in any case, so "/checkforupdate" works as well as "/checkForUpdate".
bool same(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

void showUsage()
{
    MessageBox::information(nullptr, QStringLiteral("Usage"), QString::fromLatin1(usageText), QMessageBox::Ok,
                            QMessageBox::NoButton);
}

void critical(const QString& title, const QString& text)
{
    MessageBox::critical(nullptr, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

void restartApplication(const QString& applicationFile)
{
    if (applicationFile.isEmpty())
        return;
    if (!QProcess::startDetached(applicationFile, {}))
        critical(vesk::tr("Error"), vesk::tr("Can't restart application automatically.<br>Please restart it "
                                             "manually.<br>Error Code: %L1")
                                        .arg(errno));
}

// First run, from the installation: the updater and what it loads are
// copied beside the package, and that copy applies it.
void startUpdaterCopy(const QStringList& arguments)
{
    const QString packageFolder = arguments.value(3);
    if (packageFolder.isEmpty())
        return;
    const QString applicationFile = arguments.value(1);
    PackageApplication::recoverInterruptedSwap(QFileInfo(applicationFile).absolutePath());
    if (!QFileInfo(packageFolder).isDir() ||
        !Vesk::Update::UpdaterFiles::copyTo(QCoreApplication::applicationFilePath(), packageFolder)) {
        critical(vesk::tr("Initialize Update: Error"), vesk::tr("Can't copy files necessary for update!"));
        restartApplication(applicationFile);
        return;
    }
    const QString copy =
        packageFolder + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // Cleared so that the message below cannot show a code left over from an earlier call.
    errno = 0;
    // With its own name the copy sees three arguments, so formOf gives ApplyPackage there, where
    // four gave StartCopy here. The package folder is not passed on: the copy takes it from its
    // own location.
    if (!QProcess::startDetached(copy, {applicationFile, arguments.value(2)}, packageFolder)) {
        critical(vesk::tr("Initialize Update: Error"),
                 vesk::tr("Can't run updater.<br>Error Code: %L1").arg(errno));
        restartApplication(applicationFile);
    }
}

// Second run, from the package folder: the package's own updater works on
// a copy of the installation, which then replaces it.
void runPackageUpdater(const QStringList& arguments)
{
    const QString applicationFile = arguments.value(1);
    const QString packageFolder = QCoreApplication::applicationDirPath();
    PackageApplication application(applicationFile, packageFolder);
    if (!QFileInfo(application.packageUpdater()).isFile()) {
        critical(vesk::tr("Error"), vesk::tr("Update patch not found!"));
        return;
    }
    Vesk::Update::UpdateForm form;
    form.setProgressState();
    // Connected before start(), so that the result cannot be missed. The handler captures locals
    // by reference, which holds because form.exec() keeps this function running until the handler
    // quits the event loop.
    QObject::connect(
        &application, &PackageApplication::packageUpdaterFinished, &form, [&](bool success, int exitCode) {
            form.hide();
            QString error;
            if (!success) {
                // Both failure branches keep one order: discard the staging copy, tell the user,
                // and start the application again once the box is closed.
                application.discardStaging();
                critical(vesk::tr("Error"), vesk::tr("Update failed!<br>Exit Code: %L1").arg(exitCode));
                restartApplication(applicationFile);
            } else if (!application.swap(&error)) {
                qWarning("Update not applied: %s", qPrintable(error));
                application.discardStaging();
                critical(vesk::tr("Error"), vesk::tr("Update failed!<br>Exit Code: %L1").arg(exitCode));
                restartApplication(applicationFile);
            } else {
                // The installation's records name the version it now holds.
                PackageApplication::updateUninstallVersion(applicationFile);
                if (!application.startApplication(&error)) {
                    // Put back: so are the records.
                    PackageApplication::updateUninstallVersion(applicationFile);
                    critical(vesk::tr("Error"),
                             vesk::tr("Can't restart application automatically.<br>Please restart it "
                                      "manually.<br>Error Code: %L1")
                                 .arg(-1));
                }
            }
            // Reached on every outcome. Without it form.exec() would go on waiting, and the
            // removal of the package folder that follows this function would not be reached.
            QCoreApplication::quit();
        });
    QString error;
    // When the start fails, the function returns before form.exec(), as there is no finish to wait
    // for.
    if (!application.start(&error)) {
        qWarning("Update not started: %s", qPrintable(error));
        critical(vesk::tr("Error"), vesk::tr("Update failed!<br>Exit Code: %L1").arg(-1));
        restartApplication(applicationFile);
        return;
    }
    form.exec();
}

// The package folder the update library made for this update, which this
// run lives in: it goes with the run, so that no update leaves its copy of
// the updater and its libraries behind in the temporary folder.
void removePackageFolder()
{
    // Two checks guard the recursive removal: the folder's name must start with "Vesk.Updater" and
    // its parent must be the temporary folder, with links resolved. So /tmp/Vesk.Updater7 goes,
    // while a folder of that name elsewhere stays. The running program can be among the removed
    // files, since Unix keeps an open file's data until it is closed.
    const QFileInfo folder(QCoreApplication::applicationDirPath());
    if (folder.fileName().startsWith(QLatin1String("Vesk.Updater")) &&
        folder.absolutePath() == QFileInfo(QDir::tempPath()).canonicalFilePath())
        QDir(folder.absoluteFilePath()).removeRecursively();
}

void waitForDebugger()
{
    std::fprintf(stderr, "VESK UPDATER: ATTACH TO DEBUGGER (process %d)\n", int(::getpid()));
    // Waits for a line only when standard input is a terminal; started without one, the run prints
    // its process number and goes on.
    if (::isatty(STDIN_FILENO)) {
        std::string line;
        std::getline(std::cin, line);
    }
}

} // namespace

Form formOf(const QStringList& arguments)
{
    // The count includes the program's own name: "updater app en" is 3 and applies a package, a
    // fourth argument is taken as the package folder, and from five on the fourth must be
    // /checkForUpdate. Check therefore guarantees that the application name, at index 4, exists.
    const int n = arguments.size();
    if (n <= 1)
        return Form::Usage;
    if (n <= 3)
        return Form::ApplyPackage;
    if (n == 4)
        return Form::StartCopy;
    return same(arguments.at(3), "/checkForUpdate") ? Form::Check : Form::Usage;
}

CheckOptions checkOptions(const QStringList& arguments)
{
    CheckOptions options{Settings::defaultStartupSettings(), QString()};
    Settings& s = options.settings;
    const int n = arguments.size();
    // Options start after the program, application file, locale, /checkForUpdate and application
    // name. An option with a value moves on by two, so that the value is not read as an option
    // itself; when it comes last without a value, it changes nothing. Unknown words are skipped.
    for (int i = 5; i < n;) {
        const QString& a = arguments.at(i);
        if (same(a, "/currentVersion")) {
            if (i + 1 < n)
                options.currentVersion = arguments.at(i + 1);
            i += 2;
        } else if (same(a, "/server")) {
            if (i + 1 < n)
                s.server = arguments.at(i + 1);
            i += 2;
        } else {
            // A preset replaces all the settings at once, so it undoes setting options before it,
            // /server included, while those after it refine it. The current version is kept
            // outside the settings and stays.
            if (same(a, "/DEFAULT_STARTUP_SETTINGS"))
                s = Settings::defaultStartupSettings();
            else if (same(a, "/DEFAULT_SETTINGS"))
                s = Settings::defaultSettings();
            else if (same(a, "/showCheckingDialog"))
                s.checkingDialogVisibility = Settings::ShowCheckingDialog;
            else if (same(a, "/showUpToDateMessage"))
                s.showUpToDateMessage = Settings::ShowMessages;
            else if (same(a, "/confirmDownload"))
                s.confirmDownload = Settings::AskBeforeDownload;
            else if (same(a, "/showDownloadDialog"))
                s.downloadDialogVisibility = Settings::ShowDownloadDialog;
            ++i;
        }
    }
    // Set after the loop, so that no preset or option can change them.
    s.checkingDialogModality = Settings::WaitForCheck;
    s.downloadDialogModality = Settings::WaitForDownload;
    return options;
}

int updaterMain(int argc, char** argv)
{
    QStringList arguments;
    const QString attach = QString::fromLatin1(Vesk::CommandLine::optionName(Vesk::CommandLine::attach));
    // Read from argv before the application object is made, so that a debugger attached here can
    // follow its construction too. The check for an empty option name keeps an empty argument from
    // matching it.
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
        if (!attach.isEmpty() && arguments.last().compare(attach, Qt::CaseInsensitive) == 0)
            waitForDebugger();
    }
    const auto application = Vesk::make_application(argc, argv, QStringLiteral("Vesk.Updater"), {});
    const Form form = formOf(arguments);
    // The locale is the third argument when there is one, and the C locale otherwise.
    const QLocale locale = arguments.size() >= 3 ? QLocale(arguments.at(2)) : QLocale::c();
    int exitCode = 0;
    switch (form) {
    case Form::Usage:
        initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale::c(), true);
        showUsage();
        break;
    case Form::ApplyPackage:
        // This run lives in the package folder, with the theme beside it.
        Vesk::Settings::setApplicationDirPath(QCoreApplication::applicationDirPath());
        initTheme(QStringLiteral("Vesk.UI.Theme.bin"), locale, true);
        runPackageUpdater(arguments);
        // Comes after the update has ended, since the theme is loaded from this folder.
        removePackageFolder();
        break;
    case Form::StartCopy:
        initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), locale, true);
        startUpdaterCopy(arguments);
        break;
    case Form::Check: {
        initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), locale, true);
        const CheckOptions options = checkOptions(arguments);
        // A true result becomes exit status 1 and false 0; the other forms leave it at 0, even
        // after an error they have shown.
        exitCode = Vesk::Update::checkForUpdate(nullptr, arguments.at(4), options.settings, arguments.at(1),
                                                options.currentVersion)
                       ? 1
                       : 0;
        break;
    }
    }
    return exitCode;
}

} // namespace Vesk::Updater
