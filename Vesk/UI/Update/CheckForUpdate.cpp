/*
 * Runs an update check for a caller with a Qt window, through checkForUpdate, or for a host
 * without Qt, through the C function CheckForUpdate. The C function makes an application object if
 * the process has none, prepares the settings and an unseen parent widget, and then calls the
 * other. That one creates the UpdateForm, runs doUpdate and returns its result. The form outlives
 * the call when the check is still going on, so two flags in it settle who deletes it.
 */
#include "Vesk/UI/Update/CheckForUpdate.h"

#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "Vesk/UI/Core/Application/Application.h"
#include "Vesk/UI/Core/Theme/Theme.h"
#include "Vesk/UI/Update/UpdateForm/UpdateForm.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QWindow>

#include <cstdio>
#include <mutex>

#include <dlfcn.h>

namespace Vesk::Update {

namespace {
// A marker an update package may leave to show that patches arrive.
void runSelfTest(QWidget* parent)
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/testupdate.txt"));
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Text mode turns "\r\n" into "\n", so the marker matches with either line ending.
    const bool ok = file.readAll() == "testupdate\n";
    QMessageBox::information(parent, vesk::tr("Update Test"),
                             ok ? vesk::tr("'Update Test' is OK.")
                                : vesk::tr("'Update Test' has a problem. Please check it."),
                             QMessageBox::Ok);
    file.close();
    // Removed once reported, so that the next check does not show the message again.
    file.remove();
}
} // namespace

bool checkForUpdate(QWidget* parent, const QString& applicationName, const Settings& settings,
                    const QString& applicationFilePath, QString currentVersion)
{
    runSelfTest(parent);
    // If the file gives no version either, doUpdate asks the service for it.
    if (currentVersion.isEmpty())
        currentVersion = Vesk::Settings::getApplicationVersion(applicationFilePath);
    auto* form =
        new UpdateForm(applicationName, settings, applicationFilePath, VersionNumber(currentVersion), parent);
    // The dialog goes once the check has ended and doUpdate has returned,
    // whichever comes last.
    QObject::connect(
        form, &UpdateForm::finished, form,
        [form] {
            // While doUpdate is on the stack the form is only marked, since it runs nested event
            // loops and uses its members afterwards.
            if (form->doUpdateReturned)
                form->deleteLater();
            else
                form->finishedSeen = true;
        },
        Qt::DirectConnection);
    // The form can be destroyed with its parent during those loops; the guard is then null and the
    // flags must not be touched.
    const QPointer<UpdateForm> guard(form);
    const bool result = form->doUpdate();
    if (guard) {
        if (form->finishedSeen)
            form->deleteLater();
        else
            form->doUpdateReturned = true;
    }
    return result;
}

} // namespace Vesk::Update

extern "C" bool CheckForUpdate(WId window, const wchar_t* applicationName, const wchar_t* applicationFile,
                               bool startup, const char* locale)
{
    static std::once_flag once;
    static std::unique_ptr<Vesk::Application> application;
    std::call_once(once, [&] {
        // A host's own application object is used as it is, and locale and theme are then left
        // alone.
        if (QCoreApplication::instance())
            return;
        // The library's own file names the application object.
        Dl_info info{};
        if (::dladdr(reinterpret_cast<const void*>(&CheckForUpdate), &info) == 0 || !info.dli_fname) {
            std::fprintf(stderr, "GetLastError: %s\n", ::dlerror());
            // This return still counts as the one run of call_once; later calls return false
            // unless an application object exists by then.
            return;
        }
        // Qt refers to the argument array for as long as the application object lives, hence the
        // static storage.
        static QByteArray program(info.dli_fname);
        static char* argv[] = {program.data(), nullptr};
        application = Vesk::make_application(1, argv, QStringLiteral("Vesk.Updater"), {});
        initTheme(QStringLiteral("Bin/Vesk.UI.Theme.bin"), QLocale(QString::fromUtf8(locale ? locale : "")),
                  true);
    });
    if (!QCoreApplication::instance())
        return false;

    Vesk::Update::Settings settings = startup ? Vesk::Update::Settings::defaultStartupSettings()
                                              : Vesk::Update::Settings::defaultSettings();
    // These override whichever preset was chosen: host, the form's parent, is a local and is
    // destroyed when this function returns.
    settings.checkingDialogModality = Vesk::Update::Settings::WaitForCheck;
    settings.downloadDialogModality = Vesk::Update::Settings::WaitForDownload;

    // The host's window becomes the transient parent of the dialog's window.
    QWidget host;
    // show() is needed to create the native window behind windowHandle(); the attribute keeps it
    // off the screen.
    host.setAttribute(Qt::WA_DontShowOnScreen);
    host.show();
    if (QWindow* foreign = window ? QWindow::fromWinId(window) : nullptr) {
        foreign->setParent(nullptr);
        host.windowHandle()->setTransientParent(foreign);
    }
    const auto text = [](const wchar_t* s) { return s ? QString::fromWCharArray(s) : QString(); };
    // The empty version makes checkForUpdate read it from the application file.
    return Vesk::Update::checkForUpdate(&host, text(applicationName), settings, text(applicationFile),
                                        QString());
}
