#pragma once

#include "platform/os/Export.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace Vesk::Os {

// The progress a window shows on its task-bar button. The desktops this runs
// on have no common place for it, so the object keeps the state for whoever
// shows it (and for tests) and draws nothing itself.
class VESK_EXPORT TaskbarProgress : public QObject
{
    Q_OBJECT
public:
    explicit TaskbarProgress(QObject* parent = nullptr);

    void setWindow(QWindow* window);
    QWindow* window() const { return m_window; }

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setMaximum(int maximum);
    int maximum() const { return m_maximum; }
    void setValue(int value);
    int value() const { return m_value; }

signals:
    void changed();

private:
    QPointer<QWindow> m_window;
    bool m_visible = false;
    int m_maximum = 100;
    int m_value = 0;
};

} // namespace Vesk::Os
