#include "apps/setupcopy/ChangeManager.h"

#include "apps/setupcopy/CopyFolder.h"
#include "apps/setupcopy/FlowPages.h"
#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/Setup.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "core/i18n/Translation.h"
#include "core/text/TextDirection.h"

#include "ui_ChangeSelection.h"
#include "ui_ProgressBar.h"
#include "ui_Setup.h"
#include "ui_SetupMessage.h"

#include <QDir>
#include <QtConcurrent>
#include <QThread>
#include <QTranslator>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

ChangeManager::ChangeManager(const QList<SetupDisk>& modifyDisks, const QList<SetupDisk>& repairDisks,
                             const QString& installFolder, QWidget* parent)
    : CopyFolderBase(parent), ui(new Ui::Setup), m_translator(new QTranslator(this)),
      m_installFolder(installFolder), m_modifyDisks(modifyDisks), m_repairDisks(repairDisks)
{
    ui->setupUi(this);
    fitPagesToWindow(ui);
    applySetupLanguage(this, m_translator, ui);
    if (setupLanguage == QLatin1String("en"))
        for (QPushButton* button : {ui->btnNextState, ui->btnOk, ui->btnCancel})
            button->setStyleSheet(englishStyle());
    m_choicePage = new ChangeSelection(!modifyDisks.isEmpty(), this);
    m_progressPage = new ProgressBar(this);
    m_progressPage->form()->lblStatus->setMinimumWidth(1);
    m_resultPage = new SetupMessage(false, this);
    ui->stackedWidget->insertWidget(0, m_choicePage);
    ui->stackedWidget->insertWidget(1, m_progressPage);
    ui->stackedWidget->insertWidget(2, m_resultPage);
    ui->stackedWidget->setCurrentIndex(0);
    setCaptionVisibility(false);
    enableResizableFrame(false);
    enableEscapeKey(false);
    connect(ui->btnNextState, &QPushButton::clicked, this, &ChangeManager::onNext);
    connect(ui->btnOk, &QPushButton::clicked, this, &ChangeManager::onOk);
    connect(ui->btnCancel, &QPushButton::clicked, this, &ChangeManager::onCancel);
    connect(this, &ChangeManager::deleteFinish, this, &ChangeManager::onDeleteFinish, Qt::QueuedConnection);
    connect(this, &CopyFolderBase::updateProgressValue, this, &ChangeManager::onUpdateProgress);
    connect(this, &CopyFolderBase::setStatus, this, &ChangeManager::onSetStatus);
    for (QPushButton* button : {ui->btnOk, ui->btnPrevious, ui->btnInstall})
        button->hide();
    ui->btnNextState->show();
    signalWizardLoaded();
}

ChangeManager::~ChangeManager()
{
    // The removal task reports to this window.
    QThreadPool::globalInstance()->waitForDone();
    delete ui;
}

int ChangeManager::exec()
{
    return CopyFolderBase::exec();
}

void ChangeManager::updateButtons(int page)
{
    if (page < 0)
        return;
    ui->btnOk->hide();
    ui->btnPrevious->hide();
    ui->btnInstall->hide();
    switch (page) {
    case 0:
        ui->btnNextState->show();
        break;
    case 1:
        ui->btnNextState->hide();
        ui->btnCancel->setVisible(m_operation != Remove);
        break;
    default:
        ui->btnOk->show();
        ui->btnNextState->hide();
        ui->btnCancel->hide();
        break;
    }
}

void ChangeManager::onNext()
{
    m_operation = m_choicePage->operation();
    if (ui->stackedWidget->currentIndex() != 0)
        return;
    switch (m_operation) {
    case Remove: {
        m_removeFiles = true;
        if (const QString problem = m_removeCheck ? m_removeCheck(m_removeFiles) : QString();
            !problem.isEmpty()) {
            MyMessageBox(problem, false, this).exec();
            return;
        }
        MyMessageBox box(vesk::tr("are you sure to remove program ?"), true, this);
        if (box.exec() != QDialog::Accepted)
            return;
        m_progressPage->form()->label->setText(vesk::tr("Please wait..."));
        m_progressPage->form()->progressBarInstallation->setMaximum(0);
        QtConcurrent::run([this] { removeProgram(); });
        updateButtons(1);
        ui->stackedWidget->slideInNext();
        return;
    }
    case Repair:
    case Modify:
        if (const QString problem = m_sourceCheck ? m_sourceCheck() : QString(); !problem.isEmpty()) {
            MyMessageBox(problem, false, this).exec();
            return;
        }
        if (m_operation == Repair)
            m_resultPage->setShortcutOffered(true);
        m_progressPage->form()->progressBarInstallation->setMaximum(FolderCopier::kProgressMaximum);
        updateButtons(1);
        ui->stackedWidget->slideInNext();
        start(m_operation == Repair ? m_repairDisks : m_modifyDisks, m_installFolder);
        return;
    default:
        return;
    }
}

namespace {
// A descriptor closed at the end of its scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Opens the folder of that name in an opened folder; a link there fails.
// A folder the owner may not read is made readable first, on the entry
// itself (never through a link).
int openFolder(int parent, const char* name)
{
    const int fd = ::openat(parent, name, kFolderFlags);
    if (fd >= 0 || errno != EACCES)
        return fd;
    struct stat entry;
    if (::fstatat(parent, name, &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(entry.st_mode) ||
        ::fchmodat(parent, name, (entry.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW) != 0) {
        errno = EACCES;
        return -1;
    }
    return ::openat(parent, name, kFolderFlags);
}

// The names in an opened folder, read whole before any of them goes.
QList<QByteArray> entryNames(int folder, bool* ok)
{
    QList<QByteArray> names;
    *ok = false;
    // Its own descriptor: closedir closes it.
    const int own = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0)
            ::close(own);
        return names;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
        errno = 0;
    }
    *ok = errno == 0;
    ::closedir(dir);
    return names;
}

void removeOpenedFolder(int parent, const QByteArray& name, int folder, const QString& shown,
                        QStringList& left);

// Removes everything in an opened folder. Each entry is reached from the
// folder's descriptor and no link is followed: a link put in place of a
// folder while this runs goes as a link, and where it leads stays as it is.
void removeContents(int folder, const QString& shown, QStringList& left)
{
    // Entries go only with write and search rights on their folder, which
    // root has anyway.
    struct stat self;
    if (::geteuid() != 0 && ::fstat(folder, &self) == 0 &&
        (self.st_mode & (S_IWUSR | S_IXUSR)) != (S_IWUSR | S_IXUSR))
        ::fchmod(folder, (self.st_mode & 07777) | S_IWUSR | S_IXUSR);
    bool listed = false;
    const QList<QByteArray> names = entryNames(folder, &listed);
    if (!listed)
        left << shown;
    for (const QByteArray& name : names) {
        const QString path = shown + QLatin1Char('/') + QFile::decodeName(name);
        struct stat entry;
        if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                left << path;
            continue;
        }
        if (!S_ISDIR(entry.st_mode)) {
            if (::unlinkat(folder, name.constData(), 0) != 0 && errno != ENOENT)
                left << path;
            continue;
        }
        const Descriptor child(openFolder(folder, name.constData()));
        if (child.valid()) {
            removeOpenedFolder(folder, name, child.get(), path, left);
        } else if (errno == ELOOP || errno == ENOTDIR) {
            // No longer a folder: whatever took its place goes as it is.
            if (::unlinkat(folder, name.constData(), 0) != 0 && errno != ENOENT)
                left << path;
        } else if (errno != ENOENT) {
            left << path;
        }
    }
}

// Empties an opened folder, then removes it from its parent, unless
// another entry has taken its name meanwhile.
void removeOpenedFolder(int parent, const QByteArray& name, int folder, const QString& shown,
                        QStringList& left)
{
    const int before = left.size();
    removeContents(folder, shown, left);
    struct stat opened, named;
    if (::fstat(folder, &opened) != 0 ||
        ::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT && left.size() == before)
            left << shown;
        return;
    }
    const bool same = opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    if ((!same || ::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0) && left.size() == before)
        left << shown;
}
} // namespace

QStringList ChangeManager::removeFolderRecursively(const QString& installFolder,
                                                   const QString& programFolderName)
{
    // Only ever the program folder of this installation: an empty or odd
    // name would make the folder above it (or a root) the target.
    if (programFolderName.isEmpty() || programFolderName.contains(QLatin1Char('/')) ||
        programFolderName == QLatin1String(".") || programFolderName == QLatin1String("..") ||
        !QDir::isAbsolutePath(installFolder))
        return {installFolder};
    const QString folder = QDir::cleanPath(installFolder + QLatin1Char('/') + programFolderName);
    if (folder == QDir::cleanPath(QDir::homePath()) || folder == QDir::rootPath())
        return QFileInfo::exists(folder) ? QStringList{folder} : QStringList();
    // The program folder is opened once, from its parent and not through a
    // link; what is removed is then reached from it alone.
    const Descriptor parent(::open(QFile::encodeName(QDir::cleanPath(installFolder)).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.valid())
        return errno == ENOENT ? QStringList() : QStringList{folder};
    const QByteArray name = QFile::encodeName(programFolderName);
    const Descriptor top(openFolder(parent.get(), name.constData()));
    if (!top.valid())
        return errno == ENOENT ? QStringList() : QStringList{folder};
    QStringList left;
    removeOpenedFolder(parent.get(), name, top.get(), folder, left);
    return left;
}

void ChangeManager::removeProgram()
{
    // The program is not started to log the user out first: it reads no
    // such option and would only open its window, and the user's data stay.
    const QStringList left =
        m_removeFiles ? removeFolderRecursively(m_installFolder,
                                                setupConfig ? setupConfig->programFolderName() : QString())
                      : QStringList();
    QThread::sleep(1);
    emit deleteFinish(left);
}

void ChangeManager::onDeleteFinish(const QStringList& leftOver)
{
    m_leftOver = leftOver;
    if (leftOver.isEmpty()) {
        m_resultPage->showResult(2);
    } else {
        // A removal that left files behind says so instead of "finished".
        m_resultPage->showResult(3);
        QStringList shown;
        for (const QString& path : leftOver.mid(0, 5))
            shown << Vesk::Utility::isolateLeftToRight(QDir::toNativeSeparators(path));
        m_resultPage->form()->lblBody->setText(
            vesk::tr("Some files could not be removed:\n%1").arg(shown.join(QLatin1Char('\n'))));
        m_resultPage->form()->createShortcutCheckBox->hide();
        m_resultPage->form()->runAppCheckBox->hide();
    }
    updateButtons(2);
    ui->stackedWidget->showAtOnce(ui->stackedWidget->indexOf(m_resultPage));
    m_removeDone = true;
}

void ChangeManager::onCancel()
{
    const int page = ui->stackedWidget->currentIndex();
    if (page == 0) {
        reject();
        return;
    }
    if (page == 1 && m_operation != Remove) {
        MyMessageBox box(vesk::tr("are you sure to cancel installation?"), true, this);
        // A copy that ended while the box was open is kept.
        if (box.exec() != QDialog::Accepted || !copier()->isRunning())
            return;
        m_resultPage->showResult(1);
        copier()->cancel();
    }
}

void ChangeManager::onOk()
{
    if (m_operation == Repair) {
        createDesktopShortcut = m_resultPage->form()->createShortcutCheckBox->isChecked();
        runApplicationAfterSetup = m_resultPage->form()->runAppCheckBox->isChecked();
    }
    // A failed modify, or a removal that left files, keeps the records, so
    // the installation can still be changed.
    if ((m_operation == Modify && (lastResult() < 0 || isCancelled())) ||
        (m_operation == Remove && !m_leftOver.isEmpty()))
        reject();
    else
        accept();
}

void ChangeManager::showEnd()
{
    updateButtons(2);
    ui->stackedWidget->showAtOnce(ui->stackedWidget->indexOf(m_resultPage));
}

void ChangeManager::onCopyCanceled()
{
    m_resultPage->showResult(reportFailure() ? 4 : 1);
    showEnd();
}

void ChangeManager::onCopyFinished()
{
    // A repair ends with the installation's text, its shortcut choice offered.
    m_resultPage->showResult(0);
    showEnd();
}

void ChangeManager::onUpdateProgress(int value)
{
    m_progressPage->form()->progressBarInstallation->setValue(value);
}

void ChangeManager::onSetStatus(const QString& text)
{
    // A path, read left to right.
    QLabel* label = m_progressPage->form()->lblStatus;
    label->setText(Vesk::Utility::isolateLeftToRight(
        label->fontMetrics().elidedText(text, Qt::ElideMiddle, label->width())));
}

void ChangeManager::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    CopyFolderBase::changeEvent(event);
}
