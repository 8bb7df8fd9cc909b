#pragma once

#include "Vesk/UI/Core/PlayerControls/MediaPlayer.h"

#include <QMediaPlayer>

class QAudioOutputSelectorControl;

namespace Vesk::UI::Player {

// The process's player over Qt Multimedia.
class VESK_EXPORT SystemMediaPlayer : public Core::MediaPlayer
{
    Q_OBJECT
public:
    SystemMediaPlayer();

    State state() const override;
    qint64 position() const override { return m_player.position(); }
    qint64 duration() const override { return m_player.duration(); }
    int volume() const override { return m_player.volume(); }
    QUrl media() const override;
    QString errorString() const override;
    void setMedia(const QUrl& file) override;
    void play() override { m_player.play(); }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void setPosition(qint64 milliseconds) override { m_player.setPosition(milliseconds); }
    void setVolume(int volume) override { m_player.setVolume(volume); }
    void setVideoOutput(Core::VideoWidget* widget) override;
    void chooseAudioOutput(const QString& suffix) override;

    // Makes the output of `control` that suits a file of the suffix the
    // active one.
    static void chooseAudioOutput(QAudioOutputSelectorControl* control, const QString& suffix);

private:
    QMediaPlayer m_player{nullptr, QMediaPlayer::VideoSurface};
};

} // namespace Vesk::UI::Player

// The player module's one way in: the process's player.
extern "C" VESK_EXPORT Vesk::UI::Core::MediaPlayer* VeskCreateMediaPlayer();
