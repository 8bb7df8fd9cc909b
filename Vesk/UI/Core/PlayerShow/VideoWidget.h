#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QPixmap>
#include <QWidget>

namespace Vesk::UI::Core {

class PlayerControlsWidget;

// What draws the player's frames into a video widget; the player module
// gives one to a widget when it first plays into it.
class VESK_EXPORT VideoOutput
{
public:
    virtual ~VideoOutput();
    // Whether a stream runs, so that frames are painted.
    virtual bool isActive() const = 0;
    // Where the frames go in the widget.
    virtual QRect targetRect() const = 0;
    virtual QSize frameSizeHint() const = 0;
    // The widget changed its size.
    virtual void updateTargetRect() = 0;
    virtual void paintFrame(QPainter* painter) = 0;
};

// The video area of a media show: the frames while a stream runs, the
// poster otherwise.
class VESK_EXPORT VideoWidget : public QWidget
{
    Q_OBJECT
public:
    VideoWidget();
    ~VideoWidget() override;

    // Null until a video was played here. The output is a child of the
    // widget or lives as long as it.
    VideoOutput* output() const { return m_output; }
    void setOutput(VideoOutput* output);
    void setPlaying(bool playing);
    bool isPlaying() const { return m_playing; }
    void setController(PlayerControlsWidget* controller) { m_controller = controller; }
    PlayerControlsWidget* controller() const { return m_controller; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    VideoOutput* m_output = nullptr;
    bool m_playing = false;
    QRect m_posterRect;
    QPixmap m_poster;
    PlayerControlsWidget* m_controller = nullptr;
};

} // namespace Vesk::UI::Core
