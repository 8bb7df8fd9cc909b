#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"

#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"

#include "core/i18n/Translation.h"
#include "core/settings/AppConfig.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace Vesk::UI::Core {

namespace {
QMediaPlayer* g_player = nullptr;
// The instance that drives the player; the others leave it alone.
QPointer<PlayerControlsWidget> g_driver;

QString timeText(qint64 ms)
{
    const QTime t = QTime(0, 0).addMSecs(int(ms));
    return t.toString(ms >= 3600000 ? QStringLiteral("h:mm:ss") : QStringLiteral("mm:ss"));
}
} // namespace

QMediaPlayer* PlayerControlsWidget::mediaPlayer()
{
    if (!g_player)
        g_player = new QMediaPlayer(nullptr, QMediaPlayer::VideoSurface);
    return g_player;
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
    m_play->setEnabled(false);
    m_next = new QPushButton(this);
    m_next->setObjectName(QStringLiteral("btn_next"));
    m_next->setProperty("veskStyleSheetType", QStringLiteral("btn_next"));
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("lbl_current"));
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setObjectName(QStringLiteral("slider_position"));
    m_position->setMinimumWidth(120);
    m_total = new QLabel(this);
    m_total->setObjectName(QStringLiteral("lbl_total"));
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lbl_message"));
    m_message->setWordWrap(true);
    m_message->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(m_prev), static_cast<QWidget*>(m_play), static_cast<QWidget*>(m_next),
          static_cast<QWidget*>(m_current), static_cast<QWidget*>(m_position), static_cast<QWidget*>(m_total),
          static_cast<QWidget*>(m_message)})
        layout->addWidget(w);
    m_current->hide();
    m_total->hide();
    // The theme's style sheet may draw the buttons; until then they show
    // the platform's media icons.
    m_prev->setIcon(style()->standardIcon(QStyle::SP_MediaSkipBackward));
    m_next->setIcon(style()->standardIcon(QStyle::SP_MediaSkipForward));
    m_play->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));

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
        if (drivesPlayer() && mediaPlayer()->state() == QMediaPlayer::PlayingState) {
            pause();
            return;
        }
        play();
        emit playClicked();
    });
    connect(m_position, &QSlider::sliderMoved, this, [this](int value) {
        if (drivesPlayer())
            mediaPlayer()->setPosition(value);
    });

    QMediaPlayer* player = mediaPlayer();
    connect(player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (!drivesPlayer())
            return;
        // A seek asked for before the media could take it is made now; the
        // positions on the way there are not reported.
        QMediaPlayer* player = mediaPlayer();
        if (m_pending > 0 && player->state() == QMediaPlayer::PlayingState && position >= 0 &&
            position <= player->duration()) {
            if (position >= m_pending)
                m_pending = 0;
            else
                player->setPosition(m_pending);
            return;
        }
        if (!m_position->isSliderDown())
            m_position->setValue(int(position));
        updateTimes();
        emit positionChange(position);
    });
    connect(player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        if (!drivesPlayer())
            return;
        m_position->setRange(0, int(duration));
        updateTimes();
    });
    connect(player, &QMediaPlayer::stateChanged, this, [this](QMediaPlayer::State state) {
        if (!drivesPlayer())
            return;
        if (state == QMediaPlayer::PlayingState && m_pending > 0)
            mediaPlayer()->setPosition(m_pending);
        m_play->setChecked(state == QMediaPlayer::PlayingState);
        m_play->setIcon(style()->standardIcon(state == QMediaPlayer::PlayingState ? QStyle::SP_MediaPause
                                                                                  : QStyle::SP_MediaPlay));
    });
    connect(player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this,
            [this](QMediaPlayer::Error error) {
                if (drivesPlayer() && error != QMediaPlayer::NoError)
                    showMessage(
                        vesk::tr("This media cannot be played: %1").arg(mediaPlayer()->errorString()));
            });
    retranslate();
}

PlayerControlsWidget::~PlayerControlsWidget()
{
    if (drivesPlayer() && g_player) {
        g_player->stop();
        g_player->setVideoOutput(static_cast<QVideoWidget*>(nullptr));
    }
}

bool PlayerControlsWidget::drivesPlayer() const
{
    return g_driver == this;
}

QString PlayerControlsWidget::message() const
{
    return m_message->isVisible() || !m_message->isHidden() ? m_message->text() : QString();
}

void PlayerControlsWidget::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void PlayerControlsWidget::setSource(const QString& source)
{
    m_pending = 0;
    if (source.isEmpty()) {
        m_retry->stop();
        m_play->setChecked(false);
        m_play->setEnabled(false);
        m_current->hide();
        m_total->hide();
        showMessage(QString());
        if (drivesPlayer()) {
            mediaPlayer()->stop();
            mediaPlayer()->setMedia(QMediaContent());
        }
        m_source.clear();
        return;
    }
    if (source == m_source)
        return;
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
        if (drivesPlayer())
            mediaPlayer()->setMedia(QMediaContent());
        m_retry->start();
    }
    updateTimes();
}

void PlayerControlsWidget::play()
{
    if (m_source.isEmpty())
        return;
    if (!QFileInfo(m_source).isFile()) {
        m_play->setChecked(false);
        showMessage(vesk::tr("File not exist. Please put disk %1 to drive or download from the Internet.")
                        .arg(AppConfig::instance()->getAppTitle(QLocale())));
        return;
    }
    QMediaPlayer* player = mediaPlayer();
    if (!drivesPlayer()) {
        // The other players of the application stop.
        player->stop();
        g_driver = this;
        if (m_show)
            player->setVideoOutput(m_show->getVideoWidget());
    }
    if (player->media().request().url() != QUrl::fromLocalFile(m_source))
        player->setMedia(QUrl::fromLocalFile(m_source));
    showMessage(QString());
    player->play();
    m_play->setChecked(true);
}

void PlayerControlsWidget::pause()
{
    if (drivesPlayer() && g_player)
        g_player->pause();
    m_play->setChecked(false);
}

void PlayerControlsWidget::seekTo(qint64 milliseconds)
{
    // Kept until the player has reached it: media still loading, or a
    // player driven by another bar, takes it once it plays here.
    m_pending = milliseconds;
    if (milliseconds < 0 || !drivesPlayer())
        return;
    QMediaPlayer* player = mediaPlayer();
    if (player->duration() > 0 && milliseconds <= player->duration())
        player->setPosition(milliseconds);
}

void PlayerControlsWidget::stop()
{
    if (drivesPlayer() && g_player)
        g_player->stop();
    m_play->setChecked(false);
}

void PlayerControlsWidget::addRelatedWidget(QObject* widget, WidgetRole)
{
    if (auto* show = qobject_cast<PlayerShowWidget*>(widget)) {
        m_show = show;
        if (drivesPlayer())
            mediaPlayer()->setVideoOutput(show->getVideoWidget());
    }
}

void PlayerControlsWidget::updateTimes()
{
    const bool driving = drivesPlayer();
    m_current->setText(timeText(driving ? mediaPlayer()->position() : 0));
    m_total->setText(timeText(driving ? mediaPlayer()->duration() : 0));
}

void PlayerControlsWidget::retranslate()
{
    m_prev->setToolTip(vesk::tr("Previous"));
    m_play->setToolTip(vesk::tr("Play"));
    m_next->setToolTip(vesk::tr("Next"));
}

void PlayerControlsWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

} // namespace Vesk::UI::Core
