#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QWidget>

namespace Vesk::UI::Core {

// The media player's controls as a page reaches them: its buttons and
// position are reported as signals, and it is told what to play. The player
// itself comes with the media widgets; until then the controls play nothing.
class VESK_EXPORT PlayerControlsWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerControlsWidget(QWidget* parent = nullptr);
    ~PlayerControlsWidget() override;

    // An empty source unloads it.
    virtual void setSource(const QString& source);
    virtual void play();
    virtual void seekTo(qint64 milliseconds);
    virtual void stop();

signals:
    void playClicked();
    void positionChange(qint64 milliseconds);
    void nextClicked();
    void prevClicked();
};

} // namespace Vesk::UI::Core
