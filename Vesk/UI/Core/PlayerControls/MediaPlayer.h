#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QObject>
#include <QString>
#include <QUrl>

namespace Vesk::UI::Core {

class VideoWidget;

// The process's media player as the play bars and the video widget see it.
// It is made by the player module (Bin/Vesk/libVesk.UI.Player.so), which
// brings the system's media libraries with it, when something is first
// played; until then nothing of them is loaded.
class VESK_EXPORT MediaPlayer : public QObject
{
    Q_OBJECT
public:
    enum State
    {
        StoppedState,
        PlayingState,
        PausedState,
    };
    Q_ENUM(State)

    using QObject::QObject;

    // The process's player: made, and its module loaded, on the first call.
    // When the module cannot be loaded, a player that plays nothing and
    // says why.
    static MediaPlayer* instance();
    // The player when it has been made; null before.
    static MediaPlayer* existing();
    // Whether the player has been made and plays; never makes it.
    static bool isPlaying();

    virtual State state() const = 0;
    virtual qint64 position() const = 0;
    virtual qint64 duration() const = 0;
    virtual int volume() const = 0;
    // The file set; empty for none.
    virtual QUrl media() const = 0;
    // Why the media cannot be played; empty while nothing is wrong.
    virtual QString errorString() const = 0;

    // An empty address unloads the media.
    virtual void setMedia(const QUrl& file) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    virtual void setVolume(int volume) = 0;
    // The widget that shows the video from now on; null for none.
    virtual void setVideoOutput(VideoWidget* widget) = 0;
    // Makes the audio output that suits a file of the suffix the active one.
    virtual void chooseAudioOutput(const QString& suffix) = 0;

signals:
    void positionChanged(qint64 milliseconds);
    void durationChanged(qint64 milliseconds);
    void stateChanged(Vesk::UI::Core::MediaPlayer::State state);
    // The media cannot be played; `message` says why.
    void failed(const QString& message);
};

} // namespace Vesk::UI::Core
