/*
 * Starts crash collection for the process and tells the user about reports that earlier runs left
 * behind. Installation first decides whether this edition reports crashes, then fills one
 * description of the program for the platform's reporter and acts on the reporter's answer. Only a
 * successful install clears the remembered refusal, announces old reports, follows sign-in changes
 * and sets the flag on which uninstalling and adding the user's address depend. Boxes are queued
 * for the event loop, so the application object has to exist before installation for the user to
 * see them.
 */
#include "Vesk/UI/Core/AppRunner/CrashReporting.h"

#include "core/base/CommandLine.h"
#include "core/base/NativeMessage.h"
#include "core/controller/ApplicationController.h"
#include "core/i18n/Translation.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "core/text/TextDirection.h"
#include "platform/crash/CrashReporter.h"
#include "platform/crash/LocalCrashReporter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QTimer>

namespace Vesk::UI {

namespace {
constexpr unsigned kInstallFlags = 0x855FFF;
constexpr unsigned kMiniDump = 0x41904;
constexpr unsigned kFullMiniDump = 0xC1906;

// Set as the last step of a successful install. Until then uninstallCrashReporting() and
// addUserEmailToCrashReport() leave the reporter alone.
bool g_installed = false;

// Where earlier versions kept a copy of the account settings for reports;
// nothing reads it any more.
QString oldAccountCopy()
{
    return Settings::getUserConfigPath() + QStringLiteral("crash-account.ini");
}

// The settings key that remembers the user was told reports cannot be kept.
const QString kToldCannotKeep = QStringLiteral("CrashReports/toldCannotKeep");

// Tells once, when the event loop runs (the interface's language is set by
// then), that no crash report can be kept; again only after reports could
// be kept in between.
void tellReportsCannotBeKept(const QString& folder)
{
    QSettings settings(Settings::settingsFilePath(), QSettings::IniFormat);
    // Without an application object no box can be queued, so the key stays unset and a later start
    // can still tell the user.
    if (settings.value(kToldCannotKeep).toBool() || !QCoreApplication::instance())
        return;
    settings.setValue(kToldCannotKeep, true);
    // The folder is captured by value because the lambda runs after this function has returned.
    // With the application object as context, the call is dropped if that object goes first.
    QTimer::singleShot(0, QCoreApplication::instance(), [folder] {
        NativeMessage::information(
            QGuiApplication::applicationDisplayName(),
            vesk::tr("Crash reports cannot be kept: their folder cannot be made or written:\n%1\n"
                     "The program works as usual, but should it close unexpectedly, no report of it is "
                     "written.")
                .arg(Utility::isolateLeftToRight(QDir::toNativeSeparators(folder))));
    });
}

void forgetReportsCannotBeKept()
{
    QSettings settings(Settings::settingsFilePath(), QSettings::IniFormat);
    // The key is removed only where it exists, so an ordinary start changes nothing in the
    // settings file.
    if (settings.contains(kToldCannotKeep))
        settings.remove(kToldCannotKeep);
}

// Tells once, when the event loop runs, about reports written by crashes of
// earlier runs. The text is made then too: reporting is installed before the
// interface's language is.
void announceNewCrashReports(const QString& folder)
{
    const QStringList reports = Crash::LocalCrashReporter::takeNewReports(folder);
    if (reports.isEmpty() || !QCoreApplication::instance())
        return;
    QTimer::singleShot(0, QCoreApplication::instance(), [reports] {
        NativeMessage::information(QGuiApplication::applicationDisplayName(), crashReportNotice(reports));
    });
}
} // namespace

QString crashReportFolder()
{
    // The name is appended without a separator, which relies on getUserDataPath() ending in one.
    return Settings::getUserDataPath() + QStringLiteral("crash-reports");
}

// One report is named by its full path; several are given as a count and a folder. Three reports
// yield "3 times" and the folder of the first, so the list is expected to come from a single
// folder. An empty list gives an empty text.
QString crashReportNotice(const QStringList& reports)
{
    if (reports.isEmpty())
        return {};
    if (reports.size() == 1)
        return vesk::tr("The program closed unexpectedly last time. A crash report was written to:\n%1")
            .arg(Utility::isolateLeftToRight(QDir::toNativeSeparators(reports.first())));
    // %L1 writes the count with the digits of the default locale. The path is filled in last, so a
    // percent sign in a folder name is not taken for a placeholder.
    return vesk::tr(
               "The program closed unexpectedly %L1 times. Crash reports were written to the folder:\n%2")
        .arg(reports.size())
        .arg(
            Utility::isolateLeftToRight(QDir::toNativeSeparators(QFileInfo(reports.first()).absolutePath())));
}

void installCrashReporting(const QString& contactEmail, const QString& uploadUrl)
{
    // A private build never installs the reporter. Otherwise NoCrashReports switches it off,
    // except in a pre-release version, which installs it even with that feature configured.
    if (!((!AppConfig::instance()->hasConfig(Feature::NoCrashReports) || Settings::isPreReleaseVersion()) &&
          !Settings::isPrivateBuild()))
        return;

    QString languageFile;
    // Persian tries its own file first; an empty result, like any other language, falls back to
    // the general file.
    if (QLocale().language() == QLocale::Persian)
        languageFile = Settings::getTranslationFile(QStringLiteral("crashrpt_lang_FA.ini"), false);
    if (languageFile.isEmpty())
        languageFile = Settings::getTranslationFile(QStringLiteral("crashrpt_lang.ini"), false);

    Crash::InstallInfo info;
    info.appName = QCoreApplication::applicationName();
    info.appVersion = QCoreApplication::applicationVersion();
    info.emailTo = contactEmail;
    // Both values go into one arg() call, so a placeholder-like sequence in the name is not
    // replaced by the version.
    info.emailSubject = vesk::tr("%1 %2 Error Report").arg(info.appName, info.appVersion);
    info.uploadUrl = uploadUrl;
    info.flags = kInstallFlags;
    // The larger dump type is used only when the program was started with the FullDump argument.
    info.miniDumpType = CommandLine::isArgAppear(CommandLine::FullDump) ? kFullMiniDump : kMiniDump;
    info.languageFilePath = languageFile;
    info.reportFolder = crashReportFolder();

    Crash::ICrashReporter& reporter = Crash::ICrashReporter::instance();
    // Only Installed goes on past the switch. The other two results return with g_installed still
    // false, so the rest of the program runs without a reporter.
    switch (reporter.install(info)) {
    case Crash::InstallResult::Unavailable:
        return;
    case Crash::InstallResult::Refused:
        // Collecting reports is no condition of running: the start goes on,
        // and the user hears of it once.
        qWarning().noquote() << "Crash reports cannot be kept:" << reporter.lastError().left(256);
        tellReportsCannotBeKept(info.reportFolder);
        return;
    case Crash::InstallResult::Installed:
        break;
    }

    forgetReportsCannotBeKept();
    QFile::remove(oldAccountCopy());
    announceNewCrashReports(info.reportFolder);
    reporter.addScreenshot(25, 95);
    reporter.addProperty(QStringLiteral("AppStartUpClientTime"),
                         QDateTime::currentDateTime().toString(Qt::RFC2822Date));
    // The static initializer runs once per process, so installing again does not connect the
    // signals twice. Direct connections make the address update run inside the emit, on the
    // emitting thread, before the emitter continues.
    static const bool connected = [] {
        auto* controller = ApplicationController::instance();
        QObject::connect(controller, &ApplicationController::loggedIn, controller, &addUserEmailToCrashReport,
                         Qt::DirectConnection);
        QObject::connect(controller, &ApplicationController::loggedOut, controller,
                         &addUserEmailToCrashReport, Qt::DirectConnection);
        return true;
    }();
    Q_UNUSED(connected);
    g_installed = true;
}

void uninstallCrashReporting()
{
    if (g_installed)
        Crash::ICrashReporter::instance().uninstall();
}

bool isCrashReportingInstalled()
{
    return g_installed;
}

void addUserEmailToCrashReport()
{
    if (!g_installed)
        return;
    const QString email = Settings::iVeskEmail();
    if (!email.isEmpty())
        Crash::ICrashReporter::instance().addProperty(QStringLiteral("UserEmail"), email);
}

} // namespace Vesk::UI
