#pragma once

#include "apps/launcher/splash/Picture.h"

#include <memory>
#include <string>

struct _XDisplay;

namespace Vesk::Launcher {

class SplashWindow;

// One thread's connection to the display, drawing into the splash window.
// Each thread that draws has its own: a connection is used by one thread.
class SplashCanvas
{
public:
    ~SplashCanvas();
    SplashCanvas(const SplashCanvas&) = delete;
    SplashCanvas& operator=(const SplashCanvas&) = delete;

    // Shows columns [x, x + w) of the (premultiplied) picture in the window.
    void show(const Picture& picture, unsigned x, unsigned w);

private:
    friend class SplashWindow;
    SplashCanvas(const SplashWindow& window, _XDisplay* display, bool ownsDisplay);

    const SplashWindow& m_window;
    _XDisplay* m_display;
    bool m_ownsDisplay;
    void* m_gc = nullptr;
};

// The splash's frameless window on the X display: override-redirect, centred
// on the primary monitor, with the wait cursor. With a compositing manager
// and a 32-bit visual it is translucent; otherwise it is opaque and shows the
// picture over what the screen showed behind it when it was made.
//
// The window keeps its picture in a server-side pixmap (its background), so
// that the server repaints it without our help. Made on one thread and
// destroyed there or on a thread it was handed to (its connection goes with
// it); other threads draw through canvases of their own, which must be gone
// before the window is.
class SplashWindow
{
public:
    // Null without a display ($DISPLAY unset or unreachable) or when the
    // window cannot be made.
    static std::unique_ptr<SplashWindow> create(unsigned width, unsigned height, const std::string& name,
                                                const std::string& className);
    ~SplashWindow();
    SplashWindow(const SplashWindow&) = delete;
    SplashWindow& operator=(const SplashWindow&) = delete;

    void map();
    // Puts the window above the others again.
    void raise();
    bool isTranslucent() const { return m_translucent; }
    // The canvas of the thread that made the window.
    SplashCanvas& mainCanvas() { return *m_mainCanvas; }
    // A canvas with a connection of its own, for the calling thread; null
    // when the display cannot be reached.
    std::unique_ptr<SplashCanvas> openCanvas() const;

private:
    friend class SplashCanvas;
    SplashWindow() = default;

    _XDisplay* m_display = nullptr;
    unsigned long m_window = 0;
    unsigned long m_pixmap = 0;
    unsigned long m_colormap = 0;
    unsigned long m_cursor = 0;
    void* m_visual = nullptr;
    int m_depth = 0;
    unsigned m_width = 0;
    unsigned m_height = 0;
    bool m_translucent = false;
    // What the screen showed behind an opaque window, 0x00RRGGBB per pixel.
    std::vector<std::uint32_t> m_behind;
    std::unique_ptr<SplashCanvas> m_mainCanvas;
};

} // namespace Vesk::Launcher
