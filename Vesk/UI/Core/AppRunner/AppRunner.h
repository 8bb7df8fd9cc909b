#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace Vesk {
class Application;
class CoreApplication;
} // namespace Vesk

namespace Vesk::UI {

// The object through which a program with a user interface comes up and goes
// down. Construct it with the program's arguments and name, give it a
// main-window factory (and optionally a theme file, a close-splash function
// and hooks), then call run() once.
class VESK_EXPORT AppRunner
{
public:
    AppRunner(int argc, char** argv, const QString& applicationName);
    AppRunner(int argc, wchar_t** argv, const QString& applicationName);
    virtual ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    void setApplicationName(const QString& name);
    void setMainWindowFactory(std::function<QWidget*()> factory, bool titleFromWindow);
    // Path of the theme resource file relative to the program folder.
    void setThemeFileName(const QString& fileName);
    void setCloseSplashFunction(std::function<void(bool)> closeSplash);
    void setInitFactories(std::function<void()> initFactories);
    void setBeforeExecFunction(std::function<bool()> beforeExec);
    // For a program that owns its process: once the window is gone and what
    // it keeps is written, run() ends the process at once rather than return
    // and tear every library down, unless something needs that teardown
    // (see Os::ProcessEnd; the clipboard, which the desktop takes over as
    // the application object goes).
    void setEndProcessWhenSaved(bool end);

    // Runs the program; returns its exit code (-1 when another instance of
    // the application runs, 1 when the user's folders cannot be written).
    int run();

    // Whether the user's data and settings folders can be written; nothing
    // that keeps the library may start without them.
    static bool userFoldersWritable();
    // Those of the two that cannot be written.
    static QStringList unwritableUserFolders();

protected:
    // Builds the user interface; returns the main window or null.
    QWidget* init();
    // Runs once the look is set, before the main window is made; false ends
    // the run with code 1 and no window (the user has been told why).
    virtual bool prepare() { return true; }
    // Takes the launcher's splash down, so that a box shown at start is seen.
    void closeSplash();

private:
    QLocale startLocale() const;
    void importFolderOnStart();
    void makeApplication(int argc, char** argv);
    static bool mayEndAtOnce();
    static void settleBeforeEnd();

    QString m_applicationName;
    std::function<QWidget*()> m_mainWindowFactory;
    QString m_themeFileName;
    std::function<void(bool)> m_closeSplash;
    std::function<void()> m_initFactories;
    bool m_titleFromWindow = false;
    bool m_endProcessWhenSaved = false;
    std::function<bool()> m_beforeExec;
    std::unique_ptr<Vesk::Application> m_application;

    struct RunState;
    std::unique_ptr<RunState> m_run;
};

} // namespace Vesk::UI
