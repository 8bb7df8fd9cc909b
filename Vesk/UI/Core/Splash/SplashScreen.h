#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QLocale>
#include <QPixmap>
#include <QSplashScreen>

namespace Vesk::UI::Core {

// How the progress picture is shown: revealed step by step from one side,
// or as a numbered series of pictures.
enum class SplashDirection
{
    RightToLeft = 0,
    LeftToRight = 1,
    TopToBottom = 2,
    BottomToTop = 3,
    Frames = 4
};

// A frameless, translucent, always-on-top splash window that plays a
// progress picture and signals when it has run through.
class VESK_EXPORT SplashScreen : public QSplashScreen
{
    Q_OBJECT
public:
    explicit SplashScreen(SplashDirection direction = SplashDirection::BottomToTop,
                          QWidget* parent = nullptr);
    ~SplashScreen() override;

    void setSplashDirection(SplashDirection direction);
    void setDynamicObjectsText(QLocale::Language language);

    int frame() const { return m_frame; }
    int frameCount() const { return m_frameCount; }

signals:
    void splashFinished();

public slots:
    void setFrame(int frame);
    void goNextFrame();
    void play();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int m_frame = 1;
    int m_frameCount = 39;
    int m_width = 0;
    int m_height = 0;
    int m_timerId = 0;
    QPixmap m_progress;
    SplashDirection m_direction;
};

} // namespace Vesk::UI::Core
