#pragma once

#include "apps/launcher/splash/Picture.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Vesk::Launcher {

class SplashCanvas;
class SplashWindow;

// Windows language ids of the splash pictures.
enum SplashLanguage
{
    Arabic = 1025,
    English = 1033,
    Persian = 1065,
};

// The registry key of the splash language of an application.
std::string splashLanguageKey(const std::string& applicationName);

// The language the splash shows: a language the setup left in the user's
// registry ("Name": 0 Persian, 1 Arabic, 2 English) is taken over into
// "Splash.ini" once; the file decides, Persian when it says nothing.
int splashLanguage(const std::string& applicationName);

// The bar's extent after timer tick `tick` (from 0): fast at first, full
// after 900 ticks of 50 ms.
int splashProgress(int tick, unsigned width);

// The splash: a picture in the middle of the screen with a bar that a second
// picture fills strip by strip. The thread that makes it draws through the
// window's connection to the display, any other thread through one more
// connection, opened when it first draws; drawing is serialised. The
// launcher makes it on the splash thread, which draws every tick
// (splashProgressLoop), and fills and closes it on its main thread.
class CSplash
{
public:
    enum Direction
    {
        RightToLeft = 0,
        LeftToRight = 1,
    };

    // `directionSetting`: "RTL", "LTR", or anything else for the direction of
    // the language. Shows the window when there is a display.
    CSplash(const std::string& directionSetting, const std::string& applicationName);
    virtual ~CSplash();
    CSplash(const CSplash&) = delete;
    CSplash& operator=(const CSplash&) = delete;

    // Lays the bar's strip between the drawn and the new extent onto the
    // background picture and shows it.
    void drawProgress(int progress);
    // Draws the full bar unless the ticks have already reached it.
    void fillBar();
    // True when the ticks alone have drawn the bar full.
    bool ticksFilledBar() const;
    // Puts the window above the application's windows shown since it came
    // up.
    void raise();
    // Shows the full bar for 200 ms unless the ticks reached it, then
    // destroys the window. Does nothing without a window.
    void closeWindow();

    // One tick of the splash thread's timer.
    void onTimerTick();
    // Asks splashProgressLoop to return; it returns after the tick it is in.
    void postQuit();

    int language() const { return m_language; }
    Direction direction() const { return m_direction; }
    unsigned width() const { return m_width; }
    unsigned height() const { return m_height; }
    int tickCount() const { return m_tickCount; }
    int progress() const;
    bool hasWindow() const { return m_window != nullptr; }
    bool hasPictures() const { return !m_background.isNull(); }
    // A copy of the picture as drawn so far (premultiplied).
    Picture drawnPicture() const;

private:
    friend void splashProgressLoop(CSplash* splash);
    void drawLocked(int progress);
    void runLoop();

    std::unique_ptr<SplashWindow> m_window;
    unsigned m_width = 0;
    unsigned m_height = 0;
    Picture m_background; // also the surface the bar collects on
    Picture m_bar;
    const std::string m_className = "SPLASH";
    std::atomic<int> m_tickCount{0}; // changed by the splash thread only
    Direction m_direction = RightToLeft;
    int m_progress = 0;
    int m_language = Persian;

    mutable std::mutex m_drawMutex; // one draw at a time; guards the pictures and the progress
    bool m_shown = false;
    std::thread::id m_owner;
    std::unique_ptr<SplashCanvas> m_otherCanvas; // of threads other than m_owner
    std::string m_dumpPath;

    std::mutex m_loopMutex;
    std::condition_variable m_loopWake;
    bool m_quit = false;
};

// Body of the splash thread: a tick every 50 ms until postQuit().
void splashProgressLoop(CSplash* splash);

} // namespace Vesk::Launcher
