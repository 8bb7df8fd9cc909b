/*
 * Lets several play bars share the one player of the process. A bar holds its own source, volume
 * and pending seek, and play() makes it the driver by pointing g_driver at it; the player's
 * signals then update its slider, times and button. Since the signal connections outlive a change
 * of driver, handlers and controls test drivesPlayer() before they act. When the file to play is
 * missing, play() hands over to a dialog that ends in a download, a copy or playing from a disk,
 * and these come back through playFrom(), which sets the source, then the seek, then plays.
 */
#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"

#include "Vesk/UI/Core/PlayerControls/MediaPlayer.h"
#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"
#include "Vesk/UI/Core/PlayerShow/VideoWidget.h"

#include "Vesk/UI/Core/DownloadManager/DownloadManager.h"
#include "Vesk/UI/Core/MessageBox/MessageBox.h"

#include "core/base/CopyFileInThread.h"
#include "core/base/Utility.h"
#include "core/i18n/LocalText.h"
#include "core/i18n/Translation.h"
#include "core/service/Requests.h"
#include "core/settings/AppConfig.h"
#include "core/settings/Settings.h"
#include "core/text/TextDirection.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QUrl>

namespace Vesk::UI::Core {

namespace {
// The instance that drives the player; the others leave it alone.
QPointer<PlayerControlsWidget> g_driver;

// Formats milliseconds with an hour part only from one hour on: 61500 gives 01:01, 3599000 gives
// 59:59 and 3600000 gives 1:00:00, before the digits are localized. QTime wraps at 24 hours, so
// longer times start again from zero.
QString timeText(qint64 ms)
{
    const QTime t = QTime(0, 0).addMSecs(int(ms));
    // In the interface language's digits.
    return Vesk::localDigits(t.toString(ms >= 3600000 ? QStringLiteral("h:mm:ss") : QStringLiteral("mm:ss")));
}
} // namespace

MediaPlayer* PlayerControlsWidget::mediaPlayer()
{
    return MediaPlayer::instance();
}

PlayerControlsWidget::PlayerControlsWidget(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_prev = new QPushButton(this);
    m_prev->setObjectName(QStringLiteral("btn_prev"));
    m_prev->setProperty("veskStyleSheetType", QStringLiteral("btn_prev"));
    m_play = new QPushButton(this);
    m_play->setObjectName(QStringLiteral("btn_play"));
    m_play->setProperty("veskStyleSheetType", QStringLiteral("btn_play"));
    m_play->setCheckable(true);
    // Disabled until setSource() gets a file, as there is nothing to play before that.
    m_play->setEnabled(false);
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("btn_next"));
    m_next->setProperty("veskStyleSheetType", QStringLiteral("btn_next"));
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("currentTimeLabel"));
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setObjectName(QStringLiteral("slider_player"));
    m_position->setMinimumWidth(120);
    m_mute = new QPushButton(this);
    m_mute->setObjectName(QStringLiteral("btn_volume"));
    m_mute->setProperty("veskStyleSheetType", QStringLiteral("btn_volume"));
    m_mute->setCheckable(true);
    m_mute->setFixedSize(16, 17);
    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("slider_volume"));
    m_volume->setProperty("veskStyleSheetType", QStringLiteral("veskPlayerSlider"));
    m_volume->setFixedSize(70, 18);
    m_volume->setRange(0, 100);
    m_volume->setSingleStep(5);
    // Set before valueChanged is connected below, so building the bar does not run setVolume().
    m_volume->setValue(m_savedVolume);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("totalTimeLabel"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lbl_message"));
    m_message->setWordWrap(true);
    m_message->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(m_prev), static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_next),
          static_cast<QWidget*>(m_current), static_cast<QWidget*>(m_position), static_cast<QWidget*>(m_total),
          static_cast<QWidget*>(m_mute), static_cast<QWidget*>(m_volume), static_cast<QWidget*>(m_message)})
        layout->addWidget(w);
    m_current->hide();
    m_total->hide();
    // The theme's style sheet may draw the buttons; until then they show
    // the platform's media icons.
    m_prev->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    m_next->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_mute->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));

    // Polls ten times a second while the source is missing. setSource() starts it, and stops it
    // again when the source changes or is emptied.
    m_retry = new QTimer(this);
    m_retry->setInterval(100);
    // A file that appears (a copy finishing) becomes the media.
    connect(m_retry, &QTimer::timeout, this, [this] {
        if (QFileInfo(m_source).isFile()) {
            m_retry->stop();
            if (drivesPlayer())
                mediaPlayer()->setMedia(QUrl::fromLocalFile(m_source));
        }
    });

    connect(m_prev, &QPushButton::clicked, this, &PlayerControlsWidget::prevClicked);
    connect(m_next, &QPushButton::clicked, this, &PlayerControlsWidget::nextClicked);
    // The button has toggled itself: a click on a playing bar pauses it;
    // otherwise the bar plays, and then its users may choose what it plays.
    connect(m_play, &QPushButton::clicked, this, [this] {
        // The player's state is asked, not the button's, because the button has already flipped by
        // the time clicked arrives.
        if (drivesPlayer() && mediaPlayer()->state() == MediaPlayer::PlayingState) {
            pause();
            return;
        }
        play();
        emit playClicked();
    });
    connect(m_mute, &QPushButton::clicked, this, &PlayerControlsWidget::mute);
    connect(m_volume, &QSlider::valueChanged, this, &PlayerControlsWidget::setVolume);
    // sliderMoved comes only from the user's dragging, not from setValue(), so the position
    // reports that move the slider do not turn into seeks.
    connect(m_position, &QSlider::sliderMoved, this, [this](int value) {
        if (drivesPlayer())
            mediaPlayer()->setPosition(value);
    });

    retranslate();
    IPlayer::addThisToAppPlayer(this);
}

PlayerControlsWidget::~PlayerControlsWidget()
{
    IPlayer::removeThisFomePlayer(this);
    // g_driver still points here while this body runs, since a QPointer is cleared only when the
    // base classes are destroyed. The shared player outlives the bar, so it must let go of the
    // bar's video widget.
    if (drivesPlayer()) {
        mediaPlayer()->stop();
        mediaPlayer()->setVideoOutput(nullptr);
    }
}

void PlayerControlsWidget::drivePlayer()
{
    // Set before the early return: a bar that drives again needs only this, as its connections
    // from the first time are still in place. Connecting twice would handle each report twice.
    g_driver = this;
    if (m_listening)
        return;
    m_listening = true;
    MediaPlayer* player = mediaPlayer();
    connect(player, &MediaPlayer::positionChanged, this, [this](qint64 position) {
        if (!drivesPlayer())
            return;
        // A seek asked for before the media could take it is made now; the
        // positions on the way there are not reported.
        MediaPlayer* player = mediaPlayer();
        // With 30000 pending, a report of 0 while playing repeats the seek and goes no further; a
        // report of 30000 clears the pending value and is swallowed too. The next one, say 30250,
        // moves the slider and is emitted.
        if (m_pending > 0 && player->state() == MediaPlayer::PlayingState && position >= 0 &&
            position <= player->duration()) {
            if (position >= m_pending)
                m_pending = 0;
            else
                player->setPosition(m_pending);
            return;
        }
        // While the user holds the slider, reports must not pull it from under the mouse.
        if (!m_position->isSliderDown())
            m_position->setValue(int(position));
        updateTimes();
        emit positionChange(position);
    });
    connect(player, &MediaPlayer::durationChanged, this, [this](qint64 duration) {
        if (!drivesPlayer())
            return;
        // The slider counts in milliseconds, so its values go to setPosition() and come from
        // positionChanged without conversion.
        m_position->setRange(0, int(duration));
        m_durationUnknown = false;
        updateTimes();
    });
    connect(player, &MediaPlayer::stateChanged, this, [this](MediaPlayer::State state) {
        if (!drivesPlayer())
            return;
        // Media that was still loading when seekTo() was called gets its seek here, as playing
        // begins. m_pending stays set until a position report shows that it was reached.
        if (state == MediaPlayer::PlayingState && m_pending > 0)
            mediaPlayer()->setPosition(m_pending);
        // setChecked() does not emit clicked, so following the player's state does not trigger
        // another play or pause.
        m_play->setChecked(state == MediaPlayer::PlayingState);
        m_play->setIcon(style()->standardIcon(state == MediaPlayer::PlayingState ? QStyle::SP_MediaPause
                                                                                 : QStyle::SP_MediaPlay));
    });
    connect(player, &MediaPlayer::failed, this, [this](const QString& reason) {
        if (drivesPlayer())
            showMessage(vesk::tr("This media cannot be played: %1").arg(reason));
    });
}

bool PlayerControlsWidget::drivesPlayer() const
{
    // Only drivePlayer() sets g_driver, and it runs from play() once the player is made. Code
    // guarded by this test therefore never creates the player by calling mediaPlayer().
    return g_driver == this;
}

bool PlayerControlsWidget::isPlaying() const
{
    return MediaPlayer::isPlaying();
}

int PlayerControlsWidget::getCurrentMediaDuration() const
{
    // Uses existing(), so that asking for a duration does not load the player module.
    const MediaPlayer* player = MediaPlayer::existing();
    return m_durationUnknown || !player ? -1 : int(player->duration());
}

int PlayerControlsWidget::getSliderPosition() const
{
    return m_position->value();
}

QString PlayerControlsWidget::message() const
{
    // isVisible() is false while a parent is hidden, but isHidden() tells only whether the label
    // itself was hidden. The text is thus returned even before the bar is on screen.
    return m_message->isVisible() || !m_message->isHidden() ? m_message->text() : QString();
}

void PlayerControlsWidget::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void PlayerControlsWidget::setSource(const QString& source)
{
    // Any call drops the pending seek, even one with the same source, so seekTo() has to come
    // after setSource().
    m_pending = 0;
    // The duration known so far belongs to the old file; -1 is reported until durationChanged
    // arrives for the new one.
    if (source != m_source)
        m_durationUnknown = true;
    if (source.isEmpty()) {
        m_retry->stop();
        m_play->setChecked(false);
        m_play->setEnabled(false);
        m_current->hide();
        m_total->hide();
        showMessage(QString());
        if (drivesPlayer()) {
            mediaPlayer()->stop();
            mediaPlayer()->setMedia(QUrl());
        }
        m_source.clear();
        return;
    }
    // The same file again leaves the player's media and position alone. A caller that needs a real
    // reload has to clear m_source first, as copyFromDisk() does.
    if (source == m_source)
        return;
    // The timer may still be waiting for the previous file.
    m_retry->stop();
    if (drivesPlayer())
        mediaPlayer()->stop();
    m_play->setChecked(false);
    m_current->show();
    m_total->show();
    m_source = source;
    m_play->setEnabled(true);
    m_position->setValue(0);
    showMessage(QString());
    if (QFileInfo(source).isFile()) {
        if (drivesPlayer())
            mediaPlayer()->setMedia(QUrl::fromLocalFile(source));
    } else {
        // Unloads the previous file, so that the player does not keep it while the new one is
        // missing.
        if (drivesPlayer())
            mediaPlayer()->setMedia(QUrl());
        m_retry->start();
    }
    updateTimes();
}

void PlayerControlsWidget::play()
{
    if (m_source.isEmpty())
        return;
    // The file is checked at each play, since it may have gone since setSource(). The button is
    // released because a click has already checked it.
    if (!QFileInfo(m_source).isFile()) {
        m_play->setChecked(false);
        askForMissingFile();
        return;
    }
    MediaPlayer* player = mediaPlayer();
    // The other players of the program stop, the bar that drove the shared
    // player among them.
    IPlayer::puaseAllAppPlayers(this);
    // The player is stopped before g_driver changes, so reports sent during the stop still reach
    // the bar that drove it. The volume and video output then have to be set, as they are still
    // the other bar's; a bar without a show passes null to detach the old widget.
    if (!drivesPlayer()) {
        player->stop();
        drivePlayer();
        player->setVolume(m_volume->value());
        player->setVideoOutput(m_show ? m_show->getVideoWidget() : nullptr);
    }
    // Setting the media only when it differs lets play() after pause() go on from where it was. It
    // differs after a takeover from a bar with another file, or when the file was missing earlier.
    if (player->media() != QUrl::fromLocalFile(m_source))
        player->setMedia(QUrl::fromLocalFile(m_source));
    showMessage(QString());
    player->chooseAudioOutput(QFileInfo(m_source).suffix());
    if (m_show)
        m_show->getVideoWidget()->setPlaying(true);
    player->play();
    m_play->setChecked(true);
}

void PlayerControlsWidget::pause()
{
    // The bar's own video widget and button are reset even when another bar drives the player,
    // which is then left alone.
    if (m_show)
        m_show->getVideoWidget()->setPlaying(false);
    if (drivesPlayer())
        mediaPlayer()->pause();
    m_play->setChecked(false);
}

void PlayerControlsWidget::seekTo(qint64 milliseconds)
{
    // Kept until the player has reached it: media still loading, or a
    // player driven by another bar, takes it once it plays here.
    m_pending = milliseconds;
    // A negative value cancels a pending seek, since the places that use m_pending test for more
    // than zero.
    if (milliseconds < 0 || !drivesPlayer())
        return;
    MediaPlayer* player = mediaPlayer();
    // With a duration of 60000, a seek to 30000 is made at once. While the duration is still 0, or
    // when the target lies beyond the end, it only stays in m_pending.
    if (player->duration() > 0 && milliseconds <= player->duration())
        player->setPosition(milliseconds);
}

void PlayerControlsWidget::stop()
{
    if (m_show)
        m_show->getVideoWidget()->setPlaying(false);
    if (drivesPlayer())
        mediaPlayer()->stop();
    m_play->setChecked(false);
}

void PlayerControlsWidget::addRelatedWidget(QObject* widget, WidgetRole)
{
    // Only a media show is of use here; other objects are ignored, whatever their role. The output
    // is switched at once if this bar drives the player, otherwise play() hands it over when the
    // bar takes over.
    if (auto* show = qobject_cast<PlayerShowWidget*>(widget)) {
        m_show = show;
        show->getVideoWidget()->setController(this);
        if (drivesPlayer())
            mediaPlayer()->setVideoOutput(show->getVideoWidget());
    }
}

QString PlayerControlsWidget::relativeDataPath(const QString& path)
{
    // The closing slash keeps a sibling folder from matching: with the data folder /app/Data,
    // /app/Data/media/a.mp3 gives media/a.mp3, while /app/Data2/a.mp3 gives just a.mp3.
    const QString data = QDir::cleanPath(Settings::getApplicationDirDataPath()) + QLatin1Char('/');
    const QString clean = QDir::cleanPath(path);
    if (clean.startsWith(data, Qt::CaseInsensitive))
        return clean.mid(data.size());
    return QFileInfo(clean).fileName();
}

QString PlayerControlsWidget::findOnDisk(const QString& folder, const QString& relative)
{
    // An empty QDir path means the current directory, which must not be searched by accident.
    if (folder.isEmpty())
        return {};
    const QStringList parts = QDir::cleanPath(relative).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // A product disk carries the data folder under the name it has here.
    const QString dataName = QDir(Settings::getApplicationDirDataPath()).dirName();
    const QDir root(folder);
    // For media/audio/a.mp3 under /mnt/disk with a data folder named Data, the order is
    // media/audio/a.mp3, Data/media/audio/a.mp3, audio/a.mp3, Data/audio/a.mp3, a.mp3 and
    // Data/a.mp3. Longer tails come first, so a file in its full place wins over one that merely
    // shares the name.
    for (int i = 0; i < parts.size(); ++i) {
        // A tail never climbs out of the folder chosen.
        if (parts.mid(i).contains(QLatin1String("..")))
            continue;
        const QString tail = parts.mid(i).join(QLatin1Char('/'));
        for (const QString& candidate :
             {root.filePath(tail), root.filePath(dataName + QLatin1Char('/') + tail)})
            if (QFileInfo(candidate).isFile())
                return candidate;
    }
    return {};
}

void PlayerControlsWidget::askForMissingFile()
{
    // Saved now because playFrom() calls setSource(), which sets m_pending to zero.
    const qint64 resume = m_pending;
    const QString relative = relativeDataPath(m_source);
    // A copy downloaded earlier plays without asking.
    const QString downloaded = Settings::getDownloadPath(DownloadItemType::MediaDataFile, relative);
    if (!downloaded.isEmpty() && QFileInfo(downloaded).isFile()) {
        playFrom(downloaded, resume);
        return;
    }
    // An earlier choice to play from disk is reused without a question. When the file is not in
    // that folder the choice is dropped, and the reader is asked again.
    if (m_playFromDisk) {
        const QString onDisk = findOnDisk(m_diskFolder, relative);
        if (!onDisk.isEmpty()) {
            playFrom(onDisk, resume);
            return;
        }
        m_playFromDisk = false;
    }
    // The disk is named by its label once it is known.
    const QString label = Settings::getSourceDataDriveLabel(relative);
    const QString message =
        vesk::tr("File not exist. Please put disk %1 to drive or download from the Internet.")
            .arg(label.isEmpty() ? AppConfig::instance()->getAppTitle(QLocale()) : label);
    showMessage(message);
    const auto answer =
        MessageBox::question(parentWidget(), vesk::tr("File exist"), message,
                             QMessageBox::Save | QMessageBox::Open | QMessageBox::No | QMessageBox::Cancel,
                             QMessageBox::Save, [](MessageBox& box) {
                                 // The standard buttons serve as codes for the answers: Save
                                 // copies, Open plays from the disk and No downloads.
                                 box.button(QMessageBox::Save)->setText(vesk::tr("Copy from Disk"));
                                 box.button(QMessageBox::Open)->setText(vesk::tr("Play from Disk"));
                                 box.button(QMessageBox::No)->setText(vesk::tr("Download from Internet"));
                                 box.button(QMessageBox::Cancel)->setText(vesk::tr("Cancel"));
                             });
    // The bar may be gone, or on another file, once the reader answers.
    const QPointer<PlayerControlsWidget> self(this);
    const QString source = m_source;
    const auto stillAsked = [&] { return self && m_source == source; };
    if (!stillAsked())
        return;
    if (answer == QMessageBox::No) {
        downloadMissingFile(relative, resume);
        return;
    }
    if (answer != QMessageBox::Save && answer != QMessageBox::Open)
        return;
    // The disk of the known label is looked at wherever it is mounted;
    // otherwise the reader shows where the disk or folder is.
    QString folder = getLabelDrive(label);
    QString onDisk = findOnDisk(folder, relative);
    if (onDisk.isEmpty()) {
        folder = chooseDiskFolder(relative);
        // The folder dialog runs its own event loop, in which the source may change, so the
        // question is checked again. An empty folder means that the reader gave up; the message
        // set above stays in the bar.
        if (!stillAsked() || folder.isEmpty())
            return;
        onDisk = findOnDisk(folder, relative);
    }
    if (onDisk.isEmpty()) {
        MessageBox::warning(parentWidget(), vesk::tr("File exist"),
                            vesk::tr("%1 is not in the folder %2.")
                                .arg(Utility::isolateLeftToRight(QFileInfo(relative).fileName()),
                                     Utility::isolateLeftToRight(QDir::toNativeSeparators(folder))));
        if (!stillAsked())
            return;
        // Asked again, so that the reader can put the disk in or give up.
        QTimer::singleShot(1000, this, [this, resume, source] {
            if (m_source != source)
                return;
            // play() comes back into this method, which reads m_pending as the resume position.
            // Setting the same source during the delay would have zeroed it.
            m_pending = resume;
            play();
        });
        return;
    }
    // Holds the folder in which the file was found, whether by label or by choice. Later missing
    // files are searched there, and the folder dialog opens on it.
    m_diskFolder = folder;
    if (const QString found = getDriveLabel(folder); !found.isEmpty())
        Settings::setSourceDataDriveLabel(found);
    if (answer == QMessageBox::Open) {
        m_playFromDisk = true;
        playFrom(onDisk, resume);
    } else {
        copyFromDisk(onDisk, resume);
    }
}

void PlayerControlsWidget::downloadMissingFile(const QString& relative, qint64 resume)
{
    const QString target = Settings::getDownloadPath(DownloadItemType::MediaDataFile, relative);
    const QUrl address =
        Vesk::Service::Update::Request::downloadDataFile(QCoreApplication::applicationName(), relative).url();
    // Without both a place to store the file and an address to fetch it from, nothing is queued
    // and the bar only shows a message.
    if (target.isEmpty() || address.isEmpty()) {
        showMessage(vesk::tr("%1 cannot be downloaded.")
                        .arg(Utility::isolateLeftToRight(QFileInfo(relative).fileName())));
        return;
    }
    auto* manager = DownloadManager::instance();
    if (!manager) {
        MessageBox::critical(parentWidget(), vesk::tr("Download Manager"),
                             vesk::tr("The list of downloads cannot be opened."));
        return;
    }
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Played once it is there, unless the bar has moved on to another file.
    const QString source = m_source;
    // The handler has to disconnect itself, but its connection exists only once connect() has
    // returned. The shared holder is captured first and filled afterwards. The connection is made
    // before the item is queued, so that its completion cannot be missed.
    auto done = std::make_shared<QMetaObject::Connection>();
    *done = connect(manager, &DownloadManager::downloadCompleted, this,
                    [this, done, relative, source, resume](DownloadItemType type, const QString& id,
                                                           const QString& file) {
                        // The signal reports other downloads as well, so the type and the relative
                        // path given to addItem() pick out this one.
                        if (type != DownloadItemType::MediaDataFile || id != relative)
                            return;
                        disconnect(*done);
                        if (m_source == source)
                            playFrom(file, resume);
                    });
    // False when the file is already on its way: the list shows it.
    manager->addItem(relative, address, target, DownloadItemType::MediaDataFile, relative);
    manager->exec();
}

QString PlayerControlsWidget::chooseDiskFolder(const QString& relative)
{
    QFileDialog dialog(parentWidget(), vesk::tr("Choose the disk or folder that holds %1")
                                           .arg(Utility::isolateLeftToRight(QFileInfo(relative).fileName())));
    dialog.setObjectName(QStringLiteral("diskFolderDialog"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (!m_diskFolder.isEmpty())
        dialog.setDirectory(m_diskFolder);
    // Cancelling gives an empty string, which askForMissingFile() takes as giving up.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void PlayerControlsWidget::playFrom(const QString& path, qint64 resume)
{
    // The order matters: setSource() clears the pending seek, seekTo() records the new one, and
    // play() then finds it waiting. A resume position of 0 starts from the beginning.
    setSource(path);
    if (resume > 0)
        seekTo(resume);
    play();
}

void PlayerControlsWidget::copyFromDisk(const QString& from, qint64 resume)
{
    // The missing source is itself the target, so the copy lands where the bar expected the file.
    const QString target = m_source;
    QDir().mkpath(QFileInfo(target).absolutePath());
    auto* copier = new CopyFileInThread(from, target, this);
    if (!m_progressDialog) {
        m_progressDialog = new QProgressDialog(this);
        m_progressDialog->setObjectName(QStringLiteral("copyProgress"));
        m_progressDialog->setRange(0, 100);
        // Reaching 100 must not close or reset the dialog; it stays until the copier reports its
        // end.
        m_progressDialog->setAutoClose(false);
        m_progressDialog->setAutoReset(false);
        retranslate();
    }
    // The dialog is reused between copies, and reset() clears a cancellation left from an earlier
    // one, which wasCanceled() would otherwise still report.
    m_progressDialog->reset();
    m_progressDialog->setValue(0);
    connect(copier, &CopyFileInThread::value, m_progressDialog, &QProgressDialog::setValue);
    connect(m_progressDialog, &QProgressDialog::canceled, copier, &CopyFileInThread::onCanceled);
    connect(copier, &CopyFileInThread::copyFinised, this, [this, copier, target, from, resume] {
        // Deletion is deferred because the copier is still asked for its result below. Its links
        // to the dialog end with it, so a later cancel reaches only a newer copier.
        copier->deleteLater();
        const bool canceled = m_progressDialog->wasCanceled();
        m_progressDialog->hide();
        if (!copier->isCopySucceed()) {
            // A copy the user cancelled is no error and gets no message.
            if (!canceled)
                showMessage(vesk::tr("The file could not be copied from %1.")
                                .arg(Utility::isolateLeftToRight(QDir::toNativeSeparators(from))));
            return;
        }
        // The bar moved on to another file meanwhile: the copy stays for
        // when that file is played.
        if (m_source != target)
            return;
        // The target is still the current source, so setSource() would return early and not load
        // the file. Clearing it forces a full load, which also stops the retry timer.
        m_source.clear();
        playFrom(target, resume);
    });
    m_progressDialog->show();
    copier->copy();
}

void PlayerControlsWidget::setVolume(int volume)
{
    // The player is shared: a bar that does not drive it keeps its volume
    // for when it does.
    if (drivesPlayer())
        mediaPlayer()->setVolume(volume);
    // A volume dragged down to 0 shows as muted too. setChecked() emits no clicked signal, so this
    // does not call mute().
    m_mute->setChecked(volume == 0);
    m_mute->setIcon(
        style()->standardIcon(volume == 0 ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
}

void PlayerControlsWidget::mute()
{
    // The button has toggled itself.
    if (m_mute->isChecked()) {
        // From a volume of 70, muting saves 70 and moves the slider to 0, which reaches the player
        // through setVolume(). The next click puts 70 back.
        m_savedVolume = m_volume->value();
        m_volume->setValue(0);
        m_mute->setChecked(true);
        return;
    }
    // Restoring a saved 0 would leave the sound off, so full volume is used in its place.
    if (m_savedVolume == 0)
        m_savedVolume = 100;
    m_volume->setValue(m_savedVolume);
}

void PlayerControlsWidget::updateTimes()
{
    // The player's times belong to the bar that drives it; the others show zero.
    const bool driving = drivesPlayer();
    m_current->setText(timeText(driving ? mediaPlayer()->position() : 0));
    m_total->setText(timeText(driving ? mediaPlayer()->duration() : 0));
}

void PlayerControlsWidget::retranslate()
{
    m_prev->setToolTip(vesk::tr("Previous"));
    m_play->setToolTip(vesk::tr("Play"));
    m_next->setToolTip(vesk::tr("Next"));
    m_mute->setToolTip(vesk::tr("Mute"));
    m_volume->setToolTip(vesk::tr("Sound volume"));
    // The dialog exists only after the first copy. copyFromDisk() calls this method right after
    // making it, to give it its texts.
    if (m_progressDialog) {
        m_progressDialog->setLabelText(vesk::tr("Copy File"));
        m_progressDialog->setCancelButtonText(vesk::tr("Cancel"));
        m_progressDialog->setWindowTitle(vesk::tr("Copy File"));
    }
}

void PlayerControlsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The times are written in the interface language's digits, so they have to be made anew
        // as well.
        updateTimes();
    }
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
