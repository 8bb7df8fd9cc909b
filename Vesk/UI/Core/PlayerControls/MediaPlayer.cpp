#include "Vesk/UI/Core/PlayerControls/MediaPlayer.h"

#include "platform/os/Module.h"

namespace Vesk::UI::Core {

namespace {

MediaPlayer* g_player = nullptr;

// Stands in for the player when its module cannot be loaded: plays nothing
// and says why whenever asked to play.
class UnavailablePlayer : public MediaPlayer
{
public:
    explicit UnavailablePlayer(const QString& reason) : m_reason(reason) {}

    State state() const override { return StoppedState; }
    qint64 position() const override { return 0; }
    qint64 duration() const override { return 0; }
    int volume() const override { return m_volume; }
    QUrl media() const override { return m_media; }
    QString errorString() const override { return m_reason; }
    void setMedia(const QUrl& file) override { m_media = file; }
    // Reported through the same signal as a real player's failures, so a play bar needs no special
    // case.
    void play() override { emit failed(m_reason); }
    void pause() override {}
    void stop() override {}
    void setPosition(qint64) override {}
    void setVolume(int volume) override { m_volume = volume; }
    void setVideoOutput(VideoWidget*) override {}
    void chooseAudioOutput(const QString&) override {}

private:
    QString m_reason;
    QUrl m_media;
    int m_volume = 100;
};

MediaPlayer* makePlayer()
{
    const QString path =
        Os::Module::pathBeside(reinterpret_cast<const void*>(&makePlayer), QStringLiteral("Vesk.UI.Player"));
    using CreateFunction = MediaPlayer* (*)();
    const Os::Module* module = Os::Module::load(path);
    const auto create =
        module ? reinterpret_cast<CreateFunction>(module->resolve("VeskCreateMediaPlayer")) : nullptr;
    // A missing module, an unresolved function and a factory that returns null all end in the
    // fallback below.
    if (MediaPlayer* player = create ? create() : nullptr)
        return player;
    qWarning("The player module %s could not be loaded; nothing can be played.", qPrintable(path));
    return new UnavailablePlayer(QStringLiteral("%1 could not be loaded.").arg(path));
}

} // namespace

MediaPlayer* MediaPlayer::instance()
{
    // The fallback is kept as well: after a failed load, later calls return it and do not try
    // again.
    if (!g_player)
        g_player = makePlayer();
    return g_player;
}

MediaPlayer* MediaPlayer::existing()
{
    return g_player;
}

bool MediaPlayer::isPlaying()
{
    return g_player && g_player->state() == PlayingState;
}

} // namespace Vesk::UI::Core
