#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include "core/base/IPlayer.h"

#include <QWidget>

class QLabel;
class QProgressDialog;
class QPushButton;
class QSlider;
class QTimer;

namespace Vesk::UI::Core {

class MediaPlayer;
class PlayerShowWidget;

// The play bar of audio and video files: previous, play/pause and next
// buttons, a position slider and the times. Every instance drives the one
// player of the process; the instance that starts playing takes it over, and
// every other player of the program stops.
class VESK_EXPORT PlayerControlsWidget : public QWidget, public IRelation, public Vesk::IPlayer
{
    Q_OBJECT
    Q_INTERFACES(Vesk::UI::Core::IRelation)
public:
    explicit PlayerControlsWidget(QWidget* parent = nullptr);
    ~PlayerControlsWidget() override;

    // An empty source unloads it.
    virtual void setSource(const QString& source);
    QString source() const { return m_source; }
    virtual void play();
    virtual void seekTo(qint64 milliseconds);
    void stop() override;
    void pause();

    // A related media show receives the video.
    void addRelatedWidget(QObject* widget, WidgetRole role) override;

    // The process's player; made, with its module, on first use.
    static MediaPlayer* mediaPlayer();
    // Whether this instance drives the player now.
    bool drivesPlayer() const;
    // Whether the process's player is playing (whichever bar drives it).
    bool isPlaying() const;
    // The file's length in milliseconds; -1 until the player has told it.
    int getCurrentMediaDuration() const;
    int getSliderPosition() const;
    // The last problem shown to the user; empty while there is none.
    QString message() const;
    // A position asked for with seekTo that the player has not reached yet;
    // 0 for none.
    qint64 pendingPosition() const { return m_pending; }

    // Where a missing file of the data folder lies under a disk or folder
    // the reader chose: the first of its relative path, then of ever
    // shorter tails of it down to the file name, that exists. Empty when
    // none does.
    static QString findOnDisk(const QString& folder, const QString& relative);
    // A media file's path relative to the data folder; its name when it lies
    // elsewhere.
    static QString relativeDataPath(const QString& path);

signals:
    void playClicked();
    void positionChange(qint64 milliseconds);
    void nextClicked();
    void prevClicked();

private:
    // The file to play is not there: asks the reader for the disk or
    // folder that holds it, then copies it into place or plays it from
    // there, or downloads it.
    void askForMissingFile();
    // Queues the file's download with the download manager and plays it
    // once it has come.
    void downloadMissingFile(const QString& relative, qint64 resume);
    void playFrom(const QString& path, qint64 resume);
    void copyFromDisk(const QString& from, qint64 resume);
    QString chooseDiskFolder(const QString& relative);
    void setVolume(int volume);
    void mute();
    // Takes the player over: it reports to this bar from now on.
    void drivePlayer();
    void updateTimes();
    void showMessage(const QString& text);
    void retranslate();
    void changeEvent(QEvent* event) override;

    QString m_source;
    QPushButton* m_prev;
    QPushButton* m_play;
    QPushButton* m_next;
    QSlider* m_position;
    QPushButton* m_mute;
    QSlider* m_volume;
    // The volume to restore when muting ends.
    int m_savedVolume = 70;
    QLabel* m_current;
    QLabel* m_total;
    QLabel* m_message;
    QTimer* m_retry;
    // A position asked for and not yet reached; 0 for none.
    qint64 m_pending = 0;
    bool m_durationUnknown = true;
    // Whether the player's reports reach this bar; not before it first
    // drives the player, so that no bar makes the player before a play.
    bool m_listening = false;
    PlayerShowWidget* m_show = nullptr;
    // The reader chose to play from a disk: later missing files are looked
    // for in the same folder without asking.
    bool m_playFromDisk = false;
    QString m_diskFolder;
    QProgressDialog* m_progressDialog = nullptr;
};

} // namespace Vesk::UI::Core
