#pragma once

#include "Vesk/UI/Core/Global.h"
#include "Vesk/UI/Core/Relation/IRelation.h"

#include <QMediaPlayer>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace Vesk::UI::Core {

class PlayerShowWidget;

// The play bar of audio and video files: previous, play/pause and next
// buttons, a position slider and the times. Every instance drives the one
// player of the process; the instance that starts playing takes it over.
class VESK_EXPORT PlayerControlsWidget : public QWidget, public IRelation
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
    virtual void stop();
    void pause();

    // A related media show receives the video.
    void addRelatedWidget(QObject* widget, WidgetRole role) override;

    // The process's player; made on first use.
    static QMediaPlayer* mediaPlayer();
    // Whether this instance drives the player now.
    bool drivesPlayer() const;
    // The last problem shown to the user; empty while there is none.
    QString message() const;
    // A position asked for with seekTo that the player has not reached yet;
    // 0 for none.
    qint64 pendingPosition() const { return m_pending; }

signals:
    void playClicked();
    void positionChange(qint64 milliseconds);
    void nextClicked();
    void prevClicked();

private:
    void updateTimes();
    void showMessage(const QString& text);
    void retranslate();
    void changeEvent(QEvent* event) override;

    QString m_source;
    QPushButton* m_prev;
    QPushButton* m_play;
    QPushButton* m_next;
    QSlider* m_position;
    QLabel* m_current;
    QLabel* m_total;
    QLabel* m_message;
    QTimer* m_retry;
    // A position asked for and not yet reached; 0 for none.
    qint64 m_pending = 0;
    PlayerShowWidget* m_show = nullptr;
};

} // namespace Vesk::UI::Core
