/*
 * Takes one update check from the version lists to the start of the updater program, behind a
 * dialog whose pages are the question (0), the progress (1) and a message (2). doUpdate starts the
 * fetch, onFetchComplete picks the patches and asks, installUpdate requests the first patch, and
 * onRequestPatchFileFinished checks, unpacks and hands it to runUpdater. The steps are joined by
 * signals and nested event loops, so their results travel in members such as updatePath, okClicked
 * and updaterStarted. A stage that may be the last holds a Finally that emits finished, and
 * cancels it when a later stage takes over that duty.
 */
#include "Vesk/UI/Update/UpdateForm/UpdateForm.h"

#include "core/base/ModuleMessage.h"
#include "core/i18n/Translation.h"
#include "core/settings/Settings.h"
#include "core/text/TextDirection.h"
#include "core/text/TextPreProcess.h"
#include "platform/os/Module.h"
#include "ui_UpdateForm.h"
#include "update/PatchArchive.h"
#include "update/PatchSignature.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <QMetaEnum>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <cmath>

namespace Vesk::Update {

namespace {
// Fifteen minutes. Reaching it ends the wait in showDownloadDialog, not the download itself.
constexpr int kDownloadTimeoutMs = 900000;
// The form's own codes are negative, which keeps them apart from the positive errno values
// runUpdater can also return.
constexpr int kPackageFilesMissing = -5;
constexpr int kReadyMessageClosed = -8;

// Why a patch was not unpacked, for the reader: the unpacker's module, the
// patch itself, memory, or what it holds and where it goes.
QString unpackFailure(int result, const Os::ModuleFailure& unpacker, const QString& folder)
{
    // A recorded module failure is reported ahead of the result code, whatever that code is.
    if (unpacker)
        return moduleFailureMessage(unpacker);
    switch (result) {
    case PatchArchiveDataError:
        return vesk::tr("The update patch is damaged and cannot be unpacked. Nothing was changed.");
    case PatchArchiveNotAnArchive:
        return vesk::tr("The update patch is damaged or is no archive, and cannot be unpacked. Nothing was "
                        "changed.");
    case PatchArchiveOutOfMemory:
        return vesk::tr("There is not enough memory to unpack the update patch. Nothing was changed.");
    default:
        return vesk::tr("The update patch cannot be unpacked: it holds files that may not be unpacked, or "
                        "the temporary folder %1 cannot be written. Nothing was changed.")
            .arg(Vesk::Utility::isolateLeftToRight(QDir::toNativeSeparators(folder)));
    }
}

// Runs `body` and then `last` unless `cancel` was called.
class Finally
{
public:
    explicit Finally(std::function<void()> last) : m_last(std::move(last)) {}
    // Runs on each way out of the scope, early returns and exceptions included. The action must
    // not throw, because an exception leaving a destructor ends the process.
    ~Finally()
    {
        if (m_last)
            m_last();
    }
    void cancel() { m_last = nullptr; }

private:
    std::function<void()> m_last;
};

// A byte count as a number and a unit.
QPair<double, QString> scaled(qint64 bytes)
{
    double value = double(bytes);
    int unit = 0;
    // 1536 bytes become 1.5 and KB, 5242880 become 5 and MB. The limit on unit keeps the index
    // within the four names, so 2048 GB stays 2048 GB.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    const QString units[] = {vesk::tr("Bytes"), vesk::tr("KB"), vesk::tr("MB"), vesk::tr("GB")};
    return {value, units[unit]};
}
} // namespace

UpdateForm::UpdateForm(const QString& applicationName, const Settings& settings,
                       const QString& applicationFilePath, const VersionNumber& installedVersion,
                       QWidget* parent)
    : FrameWidget(parent, false), ui(std::make_unique<Ui::UpdateForm>()), ownerWidget(parent),
      settings(settings), applicationFilePath(applicationFilePath), installedVersion(installedVersion),
      applicationName(applicationName)
{
    ui->setupUi(this);
    setMinimizedButtonVisibility(false);
    setMaximizedButtonVisibility(false);
    enableResizableFrame(false);
    ui->label->setText(vesk::tr("Downloading patch..."));
}

// Leaves the settings, names and version at their defaults. This is enough for setProgressState,
// but not for doUpdate, which needs the application's name.
UpdateForm::UpdateForm(QWidget* parent)
    : FrameWidget(parent, false), ui(std::make_unique<Ui::UpdateForm>()), ownerWidget(parent)
{
    ui->setupUi(this);
    setMinimizedButtonVisibility(false);
    setMaximizedButtonVisibility(false);
    enableResizableFrame(false);
}

// Defined here because the header only declares Ui::UpdateForm, and unique_ptr needs the complete
// type to delete it.
UpdateForm::~UpdateForm() = default;

QString UpdateForm::updaterProgramPath()
{
    return Vesk::Settings::getApplicationDirPath() + QStringLiteral("/Bin/Vesk/Vesk.Updater");
}

QString UpdateForm::localized(const VersionNumber& version) const
{
    return Vesk::Utility::TextPreProcess::localizeDigit(version.toString(), QLocale());
}

bool UpdateForm::doUpdate()
{
    service = std::make_unique<Service>(settings.server, applicationName, nullptr);
    // The caller's version comes first, then the service's; if both are zero, the application
    // counts as not installed.
    if (installedVersion.isZero())
        installedVersion = service->currentVersion();
    if (installedVersion.isZero()) {
        if (settings.showUpToDateMessage == 0)
            showMessage(vesk::tr("'%1' is not installed! Please install it first.").arg(applicationName),
                        vesk::tr("Exit"), false);
        // No fetch will follow, so the end is signalled here. doUpdate has not returned yet, so
        // the handler in checkForUpdate only marks the form.
        emit finished();
        return false;
    }
    // Connected before fetchData, so that a completion during a waiting fetch is not missed.
    connect(service.get(), &Service::fetchComplete, this, &UpdateForm::onFetchComplete);
    // True when at least one of the two modalities is 0; only when both are non-zero does the
    // fetch not wait.
    const bool wait = !(settings.checkingDialogModality != 0 && settings.downloadDialogModality != 0);
    const QNetworkReply::NetworkError error = service->fetchData(wait, false);
    if (error != QNetworkReply::NoError && settings.showUpToDateMessage == 0)
        showNetworkError(error);
    // Set by runUpdater. A check still under way at this point returns false, even if it starts
    // the updater later.
    return updaterStarted;
}

void UpdateForm::onFetchComplete()
{
    // Covers each return below, and also a declined question.
    Finally end([this] { emit finished(); });
    if (!service || !service->isDataFetched())
        return;
    const VersionNumber latest = service->latestVersion(installedVersion);
    // Also true when latest is equal to or lower than the installed version, so those cases end
    // with a message at most.
    if (!(installedVersion < latest)) {
        showUpToDateMessage(latest);
        return;
    }
    updatePath = service->patchVersionList(installedVersion, latest, SmallestDownload);
    // The empty test has to come first: confirmDownload and the later steps take
    // updatePath.first(), which needs an element.
    if (!updatePath.isEmpty() && confirmDownload()) {
        // installUpdate signals the end itself. Without the cancel, finished would be emitted here
        // while the download may still be running, and the form could be deleted under it.
        end.cancel();
        installUpdate();
    }
}

void UpdateForm::showUpToDateMessage(const VersionNumber& latest)
{
    if (settings.showUpToDateMessage != 0)
        return;
    // The newest version of all, whereas latest is the newest for the installed one. With 2.0
    // installed, latest 2.0 and published 3.0, the text says that no update leads on from here.
    const VersionNumber published = service->latestVersion();
    const QString text =
        latest < published
            ? vesk::tr("This program has new updated version.<br>Current Version: %1<br>New Version: "
                       "%2<br>But you "
                       "can't update from this version.")
                  .arg(localized(installedVersion), localized(published))
            : vesk::tr("This program is up to date.<br>Current Version: %1").arg(localized(installedVersion));
    showMessage(text, QString(), false);
}

// Blocks in a nested event loop until OK is pressed or the dialog ends. With okOnly, OK is
// recorded in okClicked and the dialog stays open; otherwise OK closes it. An empty buttonText
// keeps the label the button had.
void UpdateForm::showMessage(const QString& text, const QString& buttonText, bool okOnly)
{
    ui->restartLabel->setText(text);
    ui->stackedWidget->setCurrentIndex(2);
    if (!buttonText.isEmpty())
        ui->okButtonBox->button(QDialogButtonBox::Ok)->setText(buttonText);
    show();
    // One connection at a time, however many messages a check shows.
    disconnect(ui->okButtonBox, &QDialogButtonBox::accepted, this, nullptr);
    if (okOnly) {
        // Clears the Yes left over from confirmDownload, which would otherwise count as consent to
        // the restart.
        okClicked = false;
        connect(ui->okButtonBox, &QDialogButtonBox::accepted, this, &UpdateForm::onOk);
    } else {
        connect(ui->okButtonBox, &QDialogButtonBox::accepted, this, &FrameWidget::accept);
    }
    QEventLoop loop;
    // This is the base class's signal; UpdateForm's own finished means the end of the whole check.
    // Connections to the local loop vanish with it and need no disconnect.
    connect(this, &FrameWidget::finished, &loop, &QEventLoop::quit);
    connect(ui->okButtonBox, &QDialogButtonBox::accepted, &loop, &QEventLoop::quit);
    loop.exec();
}

bool UpdateForm::confirmDownload()
{
    if (settings.confirmDownload != 1)
        return false;
    // The question concerns only the first patch of the path, the one installUpdate downloads, so
    // the new version shown is where that patch leads, not the end of the path.
    const Patch& first = updatePath.first();
    const auto size = scaled(first.size);
    const QString description =
        first.description.isEmpty() ? QString() : vesk::tr("<br>Description: ") + first.description;
    // The unit and the description are filled in by one arg call, so a "%1" inside the description
    // is not taken for a place marker. The size is rounded: 1.5 KB is shown as 2 KB.
    const QString question =
        vesk::tr(
            "This program has new updated version.<br>Current Version: %1<br>New Version: %2<br>Patch Size: "
            "%L3 %4.%5<br>Do you want to download?")
            .arg(localized(installedVersion), localized(first.to))
            .arg(qRound64(size.first))
            .arg(size.second, description);
    ui->msgLabel->setText(question);
    ui->stackedWidget->setCurrentIndex(0);
    // Drops the connections of an earlier question, so that one click does not act twice.
    disconnect(ui->yesNoButtonBox, nullptr, this, nullptr);
    // No closes the dialog through accept, which leaves okClicked false.
    connect(ui->yesNoButtonBox, &QDialogButtonBox::rejected, this, &FrameWidget::accept);
    show();
    okClicked = false;
    connect(ui->yesNoButtonBox, &QDialogButtonBox::accepted, this, &UpdateForm::onOk);
    QEventLoop loop;
    connect(this, &FrameWidget::finished, &loop, &QEventLoop::quit);
    connect(ui->yesNoButtonBox, &QDialogButtonBox::accepted, &loop, &QEventLoop::quit);
    loop.exec();
    // onOk was connected ahead of the loop's quit, so a Yes is recorded by now.
    return okClicked;
}

void UpdateForm::onOk()
{
    okClicked = true;
}

void UpdateForm::installUpdate()
{
    Finally end([this] { emit finished(); });
    // Tested before the request, so that nothing is downloaded that could not be installed.
    if (!QFileInfo(updaterProgramPath()).isFile()) {
        Vesk::UI::Core::MessageBox::critical(
            ownerWidget, vesk::tr("Error"),
            vesk::tr("'Vesk.Updater.exe' not found. Please repair the application."), QMessageBox::Ok,
            QMessageBox::NoButton);
        return;
    }
    // Later messages pass an empty buttonText and so show this label.
    ui->okButtonBox->button(QDialogButtonBox::Ok)->setText(vesk::tr("Exit"));
    if (settings.downloadDialogVisibility == 1) {
        ui->stackedWidget->setCurrentIndex(1);
        show();
    } else {
        hide();
    }
    try {
        QNetworkReply* reply = RequestPatchFile();
        // With a reply, onRequestPatchFileFinished emits finished. The cancel comes before
        // showDownloadDialog because the reply may finish during the wait there.
        if (reply)
            end.cancel();
        showDownloadDialog(reply);
    } catch (QNetworkReply::NetworkError code) {
        showNetworkError(code);
    } catch (const std::exception& e) {
        qWarning("The patch cannot be requested: %s", e.what());
        showNetworkError(QNetworkReply::UnknownNetworkError);
    }
}

QNetworkReply* UpdateForm::RequestPatchFile()
{
    return service->requestPatchFile(
        updatePath.first().name, [this](QNetworkReply& reply) { onRequestPatchFileFinished(reply); },
        [this](QNetworkReply&, qint64 received, qint64 total) {
            // Qt reports a total of -1 when the size is unknown; the test skips that and a
            // division by zero. 3000000 of 12000000 bytes give 25, and the product is formed in 64
            // bits before the cast.
            if (settings.downloadDialogVisibility == 1 && total >= 1)
                ui->progressBar->setValue(int(received * 100 / total));
        });
}

void UpdateForm::showDownloadDialog(QNetworkReply* reply)
{
    if (!reply)
        return;
    // Connected ahead of accept, so Cancel first aborts the reply and then closes the dialog. The
    // abort ends in OperationCanceledError, for which showNetworkError shows nothing.
    if (settings.downloadDialogVisibility == 1)
        connect(ui->cancelButtonBox, &QDialogButtonBox::rejected, reply, &QNetworkReply::abort,
                Qt::DirectConnection);
    // The unique connection keeps a further download from adding a second accept to the same
    // button.
    connect(ui->cancelButtonBox, &QDialogButtonBox::rejected, this, &FrameWidget::accept,
            Qt::UniqueConnection);
    // Without waiting, the rest happens in the reply's callback after this returns.
    if (settings.downloadDialogModality != 0)
        return;
    // Waits with the user's input let through, so that Cancel works.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    timer.start(kDownloadTimeoutMs);
    // A reply that has already finished sends no further signal, and the loop would then run until
    // the timeout.
    if (!reply->isFinished())
        loop.exec();
}

void UpdateForm::onRequestPatchFileFinished(QNetworkReply& reply)
{
    // Takes over the duty that installUpdate cancelled: each way out of here ends the check.
    Finally end([this] { emit finished(); });
    if (reply.error() != QNetworkReply::NoError) {
        if (settings.showUpToDateMessage == 0)
            showNetworkError(reply.error());
        return;
    }
    const QByteArray body = reply.readAll();
    if (body.isEmpty())
        return;
    // Only a patch signed with the update key is unpacked and run.
    if (!isSignedPatch(body, updatePath.first().signature)) {
        qWarning("The update patch %s has no valid signature.", qPrintable(updatePath.first().name));
        showMessage(vesk::tr("The update patch is not signed properly. Nothing was changed."), QString(),
                    false);
        return;
    }
    // Qt replaces the XXXXXX with random characters. The folder is deleted with this object on
    // return, unless runUpdater turns that off.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/Vesk.UpdaterXXXXXX"));
    if (!folder.isValid()) {
        qWarning("No folder for the update patch can be made in %s.", qPrintable(QDir::tempPath()));
        showMessage(vesk::tr("The update patch cannot be unpacked: no temporary folder can be made in %1. "
                             "Nothing was changed.")
                        .arg(Vesk::Utility::isolateLeftToRight(QDir::toNativeSeparators(QDir::tempPath()))),
                    QString(), false);
        return;
    }
    const QString out = folder.path() + QStringLiteral("/out/");
    QDir().mkpath(out);
    // Created ahead of the extraction, whose failure it is asked for afterwards.
    Os::ModuleFailureWatch unpacker;
    const int result = extractPatchArchive(body.constData(), out, body.size());
    if (result != PatchArchiveOk) {
        qWarning("The update patch cannot be unpacked (%d).", result);
        showMessage(unpackFailure(result, unpacker.failure(), out), QString(), false);
        return;
    }
    const int code = runUpdater(folder);
    if (code != 0 && settings.showUpToDateMessage == 0)
        showMessage(vesk::tr("Can't run updater.<br>Error Code: %L1").arg(code), QString(), false);
}

// Returns 0 once the updater runs, otherwise one of the negative codes above, the errno of the
// failed start, or -1.
int UpdateForm::runUpdater(QTemporaryDir& folder)
{
    // Both files must be in the package before the user is asked to restart.
    if (!QFileInfo(folder.path() + QStringLiteral("/out/updater")).isFile() ||
        !QFileInfo(folder.path() + QStringLiteral("/out/file_list.xml")).isFile())
        return kPackageFilesMissing;
    showMessage(vesk::tr("Update is ready!<br>Program must be restart. Please wait to complete the "
                         "update.<br>Program restarts automatically."),
                QString(), true);
    // Closing the message without OK leaves the flag false and the updater is not started.
    if (!okClicked)
        return kReadyMessageClosed;
    // Started with an argument list: no shell reads the paths.
    QProcess process;
    process.setProgram(updaterProgramPath());
    process.setArguments({applicationFilePath, QLocale().bcp47Name(), folder.path()});
    process.setWorkingDirectory(Vesk::Settings::getApplicationDirPath() + QStringLiteral("/Bin"));
    // Successful calls do not reset errno, so an old value could otherwise be reported as the
    // cause.
    errno = 0;
    if (!process.startDetached()) {
        const int error = errno;
        return error != 0 ? error : -1;
    }
    // The updater works from this folder after this function has returned, so it must outlive the
    // QTemporaryDir. A failed start returns earlier and still removes it.
    folder.setAutoRemove(false);
    updaterStarted = true;
    // quit only asks the event loop to end; the calls on the stack still return, and doUpdate can
    // report updaterStarted.
    QCoreApplication::quit();
    return 0;
}

void UpdateForm::showNetworkError(QNetworkReply::NetworkError code)
{
    // Cancelling is the user's own choice and needs no message.
    if (code == QNetworkReply::NoError || code == QNetworkReply::OperationCanceledError)
        return;
    // Qt's name of the error is English: a right-to-left interface shows the
    // number alone, in its own digits (%L1).
    const QString name =
        QLocale().textDirection() == Qt::LeftToRight
            ? QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(code))
            : QString();
    const QString text =
        code == QNetworkReply::ConnectionRefusedError || code == QNetworkReply::HostNotFoundError
            ? vesk::tr("A connection with the server could not be established.<br>Please check your Internet "
                       "connection.<br>Error code : %L1(%2)")
            : vesk::tr("Network error!<br>Error code: %L1 (%2)");
    // The number fills %L1 and the name %2: an unknown host gives "3(HostNotFoundError)", or "3()"
    // with the locale's digit in a right-to-left interface.
    showMessage(text.arg(int(code)).arg(name), QString(), false);
}

void UpdateForm::setProgressState()
{
    // While a package is applied the user gets no way to stop it: the close button and Cancel are
    // both hidden.
    setClosedButtonVisibility(false);
    ui->stackedWidget->setCurrentIndex(1);
    ui->label->setText(vesk::tr("Updating..."));
    // With minimum and maximum both 0, QProgressBar shows a busy indicator instead of a
    // percentage.
    ui->progressBar->setMaximum(0);
    ui->cancelButtonBox->hide();
}

} // namespace Vesk::Update
