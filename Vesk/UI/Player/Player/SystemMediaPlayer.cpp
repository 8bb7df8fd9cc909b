/*
 * Drives a QMediaPlayer behind the Core::MediaPlayer interface. The player's signals are passed on
 * under the interface's names, its states and errors are turned into the interface's own, and
 * frames go to a VideoWidgetSurface that belongs to the widget. The audio output is picked by file
 * suffix through a control borrowed from the media service. VeskCreateMediaPlayer() creates a new
 * player on each call.
 */
#include "Vesk/UI/Player/Player/SystemMediaPlayer.h"

#include "Vesk/UI/Core/PlayerShow/VideoWidget.h"
#include "Vesk/UI/Player/Player/VideoWidgetSurface.h"

#include <QAudioOutputSelectorControl>
#include <QDebug>
#include <QMediaService>

namespace Vesk::UI::Player {

SystemMediaPlayer::SystemMediaPlayer()
{
    connect(&m_player, &QMediaPlayer::positionChanged, this, &MediaPlayer::positionChanged);
    connect(&m_player, &QMediaPlayer::durationChanged, this, &MediaPlayer::durationChanged);
    // The state sent is ignored: state() reads the player again and gives the interface's own
    // value.
    connect(&m_player, &QMediaPlayer::stateChanged, this,
            [this](QMediaPlayer::State) { emit stateChanged(state()); });
    connect(&m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error error) {
                if (error != QMediaPlayer::NoError)
                    emit failed(errorString());
            });
}

SystemMediaPlayer::State SystemMediaPlayer::state() const
{
    switch (m_player.state()) {
    case QMediaPlayer::PlayingState:
        return PlayingState;
    case QMediaPlayer::PausedState:
        return PausedState;
    default:
        return StoppedState;
    }
}

QUrl SystemMediaPlayer::media() const
{
    return m_player.media().request().url();
}

QString SystemMediaPlayer::errorString() const
{
    if (m_player.error() == QMediaPlayer::NoError)
        return {};
    const QString text = m_player.errorString();
    // A FormatError (2) without a text, for instance, reads "error 2".
    return text.isEmpty() ? QStringLiteral("error %1").arg(int(m_player.error())) : text;
}

void SystemMediaPlayer::setMedia(const QUrl& file)
{
    // An empty URL becomes null content, which makes QMediaPlayer let go of its current media.
    m_player.setMedia(file.isEmpty() ? QMediaContent() : QMediaContent(file));
}

void SystemMediaPlayer::setVideoOutput(Core::VideoWidget* widget)
{
    if (!widget) {
        // The cast picks the surface overload; a bare nullptr would be ambiguous.
        m_player.setVideoOutput(static_cast<QAbstractVideoSurface*>(nullptr));
        return;
    }
    // A widget keeps the surface it was given for the rest of its life.
    auto* surface = dynamic_cast<VideoWidgetSurface*>(widget->output());
    // The surface's constructor makes itself the widget's output, so the next call finds it above.
    if (!surface)
        surface = new VideoWidgetSurface(widget);
    m_player.setVideoOutput(surface);
}

void SystemMediaPlayer::chooseAudioOutput(const QString& suffix)
{
    QMediaService* service = m_player.service();
    if (!service)
        return;
    QMediaControl* control = service->requestControl(QAudioOutputSelectorControl_iid);
    if (!control)
        return;
    // A failed cast passes null, which the overload ignores; the control goes back to the service
    // either way.
    chooseAudioOutput(qobject_cast<QAudioOutputSelectorControl*>(control), suffix);
    service->releaseControl(control);
}

void SystemMediaPlayer::chooseAudioOutput(QAudioOutputSelectorControl* control, const QString& suffix)
{
    if (!control)
        return;
    // MP3 files play on the wave-out device where the system has one;
    // everything else on the default output.
    if (suffix.toLower() != QLatin1String("mp3")) {
        control->setActiveOutput(control->defaultOutput());
        return;
    }
    // With several matches the last one wins; with none the active output stays as it was.
    for (const QString& output : control->availableOutputs()) {
        const QString description = control->outputDescription(output);
        qDebug().noquote() << "audio output" << output << description;
        if (description == QLatin1String("Default WaveOut Device"))
            control->setActiveOutput(output);
    }
}

} // namespace Vesk::UI::Player

Vesk::UI::Core::MediaPlayer* VeskCreateMediaPlayer()
{
    return new Vesk::UI::Player::SystemMediaPlayer;
}
