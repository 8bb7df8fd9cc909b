/*
 * Ties one folder copier to a window. The copier calls back into checkDisk() for its disks, its
 * progress signals are passed on as the window's own, and its two endings reach the subclass
 * through virtual handlers. start() keeps the destination so that reportFailure() can name it when
 * a run goes wrong.
 */
#include "apps/setupcopy/CopyFolderBase.h"

#include "apps/setupcopy/MyMessageBox.h"
#include "apps/setupcopy/SetupGlobals.h"
#include "core/i18n/Translation.h"
#include "core/text/TextDirection.h"

#include <QDir>
#include <QKeyEvent>
#include <QStorageInfo>

CopyFolderBase::CopyFolderBase(QWidget* parent) : FrameWidget(parent, false), m_copier(new FolderCopier(this))
{
    m_copier->setDiskCheck([this](const SetupDisk& disk) { return checkDisk(disk, this); });
    if (setupConfig)
        m_copier->setProgramFolderName(setupConfig->programFolderName());
    connect(m_copier, &FolderCopier::updateProgressValue, this, &CopyFolderBase::updateProgressValue);
    connect(m_copier, &FolderCopier::setStatus, this, &CopyFolderBase::setStatus);
    // The handlers are pure virtual here, so no run may start before the subclass is constructed.
    connect(m_copier, &FolderCopier::copyCanceled, this, [this] { onCopyCanceled(); });
    connect(m_copier, &FolderCopier::copyFinished, this, [this] { onCopyFinished(); });
}

void CopyFolderBase::start(const QList<SetupDisk>& disks, const QString& destination)
{
    // Stored first, so that a failure during start() already finds the folder to name.
    m_destination = destination;
    m_copier->start(disks, destination);
}

bool CopyFolderBase::checkDisk(const SetupDisk& disk, QWidget* parent)
{
    // Any language other than Arabic and English gets the Persian message.
    QString prompt = setupLanguage == QLatin1String("ar")   ? disk.messageAr
                     : setupLanguage == QLatin1String("en") ? disk.messageEn
                                                            : disk.messageFa;
    prompt = setupDigits(prompt);
    // The parts are joined without a separator, so setupSourceRoot has to end in one: "/media/cd/"
    // and "App" give "/media/cd/App".
    const QString folder = setupSourceRoot + (setupConfig ? setupConfig->programFolderName() : QString());
    for (;;) {
        // QStorageInfo keeps what it read when it was made; a new one on each pass is what notices
        // a disc changed while the box was open.
        const QStorageInfo volume(setupSourceRoot);
        const QByteArray type = volume.fileSystemType();
        // A disc is known by its label; any other source by the program folder.
        if (volume.isValid() && (type == "iso9660" || type == "udf")) {
            // Case does not count: a disc labelled "DISK2" satisfies the title "Disk2".
            if (volume.name().toLower() == disk.title.toLower())
                return true;
            MyMessageBox box(prompt, true, parent);
            if (box.exec() != QDialog::Accepted)
                return false;
            continue;
        }
        if (QFileInfo(folder).isDir())
            return true;
        const QString noFolder =
            setupConfig ? setupConfig->localizedString(QStringLiteral("NoFolder")) : QString();
        MyMessageBox box(noFolder + QStringLiteral("\r\n") + folder, parent != nullptr, nullptr);
        // A source that is not a disc gets no second try, since only the disc branch loops.
        box.exec();
        return false;
    }
}

bool CopyFolderBase::reportFailure()
{
    const int result = lastResult();
    // A disk that was not given counts as no failure, so CopyFolder shows such a run as cancelled.
    if (isCancelled() || result >= 0 || result == FolderCopier::kDiskNotGiven)
        return false;
    qWarning("Setup: %s", qPrintable(m_copier->lastError()));
    const QString folder = Vesk::Utility::isolateLeftToRight(QDir::toNativeSeparators(m_destination));
    // Two causes have their own text and every other negative result gets the general one. Where
    // two values are filled in, a single arg() call does both, so a "%2" inside the folder's name
    // is left alone.
    const QString text =
        result == FolderCopier::kLinkOnTheWay
            ? vesk::tr("The program's files cannot be copied to %1: %2 is a link to another place, and Setup "
                       "writes nothing through a link.")
                  .arg(folder, Vesk::Utility::isolateLeftToRight(m_copier->refusedLink()))
        : result == FolderCopier::kNoSpace
            ? vesk::tr("There is not enough free space in %1 for the program's files. Free some space and "
                       "start the setup again.")
                  .arg(folder)
            : vesk::tr("The program's files cannot be copied to %1. Check that the folder can be written and "
                       "start the setup again.")
                  .arg(folder);
    MyMessageBox(text, false, this).exec();
    return true;
}

void CopyFolderBase::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Goes straight to QWidget, past FrameWidget's own key handling.
    QWidget::keyPressEvent(event);
}
