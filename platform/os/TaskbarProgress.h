#pragma once

#include "platform/os/Export.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace Vesk::Os {

// The progress a window shows on its task-bar button. Once it has a window,
// the state goes to the desktop's launcher over the session bus as the
// launcher-entry interface has it (com.canonical.Unity.LauncherEntry, which
// KDE Plasma's task manager and Ubuntu's dock show); without a session bus it
// is only kept, for whoever shows it and for tests.
class VESK_EXPORT TaskbarProgress : public QObject
{
    Q_OBJECT
public:
    explicit TaskbarProgress(QObject* parent = nullptr);
    ~TaskbarProgress() override;

    void setWindow(QWindow* window);
    QWindow* window() const { return m_window; }

    void setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    void setMaximum(int maximum);
    int maximum() const { return m_maximum; }
    void setValue(int value);
    int value() const { return m_value; }

    // The share done, 0..1, as the launcher shows it.
    double fraction() const;

    // The launcher knows a program by its desktop entry:
    // "application://<desktop file name>.desktop".
    static QString launcherAppUri();
    static QString launcherObjectPath();

signals:
    void changed();

private:
    void publish();
    void send(bool visible, double progress);

    QPointer<QWindow> m_window;
    bool m_visible = false;
    int m_maximum = 100;
    int m_value = 0;
    // What the launcher was last told; nothing is said twice.
    bool m_sent = false;
    bool m_sentVisible = false;
    double m_sentProgress = -1;
};

} // namespace Vesk::Os
