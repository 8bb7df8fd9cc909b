#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QObject>

class QWidget;

namespace Vesk::Os {
class TaskbarProgress;
}

namespace Vesk::Extras::Windows {

// The progress shown on the task-bar button of the window that holds a
// widget. A widget may be made before its window exists, so the wanted
// visibility and maximum are kept and applied once the window is there, at
// its first paint.
class VESK_EXPORT WinTaskbarProgress : public QObject
{
    Q_OBJECT
public:
    explicit WinTaskbarProgress(QWidget* widget);

    void setVisible(bool visible);
    void setMaximum(int maximum);
    // Dropped while not attached to a window.
    void setValue(int value);
    bool isVisible() const;

    void attachToWindow(QWidget* widget);

    // The task-bar state, null until attached.
    Vesk::Os::TaskbarProgress* progress() const { return m_progress; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_widget;
    Vesk::Os::TaskbarProgress* m_progress = nullptr;
    Vesk::Os::TaskbarProgress* m_button;
    int m_maximum = -1;
    bool m_visible = false;
};

} // namespace Vesk::Extras::Windows
