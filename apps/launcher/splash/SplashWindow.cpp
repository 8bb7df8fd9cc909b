#include "apps/launcher/splash/SplashWindow.h"

#include <X11/cursorfont.h>
#include <X11/Xatom.h>
#include <X11/Xcursor/Xcursor.h>
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/randr.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace Vesk::Launcher {

namespace {

// An X error must never end the program that shows the splash: the splash is
// a courtesy, and the reader runs in the same process.
std::atomic<int> g_xErrors{0};
XErrorHandler g_previousHandler = nullptr;

int ignoreXError(Display*, XErrorEvent*)
{
    ++g_xErrors;
    return 0;
}

struct Channel
{
    unsigned shift = 0;
    unsigned bits = 0;
};

Channel channelOf(unsigned long mask)
{
    Channel c;
    if (!mask)
        return c;
    while (!(mask & 1)) {
        mask >>= 1;
        ++c.shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++c.bits;
    }
    return c;
}

unsigned long toChannel(std::uint32_t value8, Channel c)
{
    if (!c.bits)
        return 0;
    const unsigned long max = (1ul << c.bits) - 1;
    return ((value8 * max + 127) / 255) << c.shift;
}

std::uint32_t fromChannel(unsigned long pixel, Channel c)
{
    if (!c.bits)
        return 0;
    const unsigned long max = (1ul << c.bits) - 1;
    return static_cast<std::uint32_t>((((pixel >> c.shift) & max) * 255 + max / 2) / max);
}

// Rows of a band of `width` pixels of 32 bits that stay below the size the
// allocator takes fresh pages for.
int bandRows(unsigned width)
{
    constexpr std::size_t bandBytes = 64 * 1024;
    return int(std::max<std::size_t>(1, bandBytes / (std::size_t(std::max(width, 1u)) * 4)));
}

// The primary monitor (else the first, else the whole screen), as the area a
// splash is centred in. Asked through the display's XCB connection, not
// libXrandr: that enters the display in a table libXext shares with the whole
// process and frees, unlocked, when its last display leaves; the splash's
// display leaves on a thread of its own while the application's threads
// enter theirs, and the heap was corrupted.
void centreArea(Display* display, int screen, int& x, int& y, int& width, int& height)
{
    x = 0;
    y = 0;
    width = DisplayWidth(display, screen);
    height = DisplayHeight(display, screen);
    xcb_connection_t* connection = XGetXCBConnection(display);
    const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
    if (!randr || !randr->present)
        return;
    // An error (a server before RandR 1.5) is taken here, so that it never
    // reaches Xlib's handler as a failure of the window made next.
    xcb_generic_error_t* error = nullptr;
    xcb_randr_get_monitors_reply_t* reply = xcb_randr_get_monitors_reply(
        connection, xcb_randr_get_monitors(connection, RootWindow(display, screen), 1), &error);
    std::free(error);
    if (!reply)
        return;
    const xcb_randr_monitor_info_t* chosen = nullptr;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem > 0;
         xcb_randr_monitor_info_next(&it))
        if (!chosen || it.data->primary)
            chosen = it.data;
    if (chosen && chosen->width > 0 && chosen->height > 0) {
        x = chosen->x;
        y = chosen->y;
        width = chosen->width;
        height = chosen->height;
    }
    std::free(reply);
}

} // namespace

std::unique_ptr<SplashWindow> SplashWindow::create(unsigned width, unsigned height, const std::string& name,
                                                   const std::string& className)
{
    const char* displayName = std::getenv("DISPLAY");
    if (!displayName || !*displayName || width == 0 || height == 0)
        return nullptr;
    // Two threads draw, each on a connection of its own; Xlib's own state
    // must be safe for that.
    XInitThreads();
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return nullptr;
    if (XErrorHandler previous = XSetErrorHandler(ignoreXError); previous != ignoreXError)
        g_previousHandler = previous;

    std::unique_ptr<SplashWindow> w(new SplashWindow);
    w->m_display = display;
    w->m_width = width;
    w->m_height = height;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);

    int areaX = 0;
    int areaY = 0;
    int areaWidth = 0;
    int areaHeight = 0;
    centreArea(display, screen, areaX, areaY, areaWidth, areaHeight);
    // Integer division truncates toward zero, also for a picture larger than
    // the monitor.
    const int x = areaX + (areaWidth - static_cast<int>(width)) / 2;
    const int y = areaY + (areaHeight - static_cast<int>(height)) / 2;

    // Translucency needs a compositing manager and a visual with alpha.
    const std::string compositor = "_NET_WM_CM_S" + std::to_string(screen);
    XVisualInfo info{};
    Visual* visual = DefaultVisual(display, screen);
    int depth = DefaultDepth(display, screen);
    if (XGetSelectionOwner(display, XInternAtom(display, compositor.c_str(), False)) != None &&
        XMatchVisualInfo(display, screen, 32, TrueColor, &info)) {
        visual = info.visual;
        depth = 32;
        w->m_translucent = true;
    } else if (visual->c_class != TrueColor) {
        XCloseDisplay(display);
        return nullptr;
    }
    w->m_visual = visual;
    w->m_depth = depth;

    if (!w->m_translucent) {
        // Keep what the screen shows behind the window; the picture's
        // translucent parts are laid over it.
        const int left = std::max(x, 0);
        const int top = std::max(y, 0);
        const int right = std::min<int>(x + static_cast<int>(width), DisplayWidth(display, screen));
        const int bottom = std::min<int>(y + static_cast<int>(height), DisplayHeight(display, screen));
        w->m_behind.assign(std::size_t(width) * height, 0x808080);
        if (right > left && bottom > top) {
            const Visual* rootVisual = DefaultVisual(display, screen);
            const Channel r = channelOf(rootVisual->red_mask);
            const Channel g = channelOf(rootVisual->green_mask);
            const Channel b = channelOf(rootVisual->blue_mask);
            // Taken in bands: a picture's worth of fresh memory at once costs
            // more than the copy (page faults), and small blocks are reused.
            const int band = bandRows(unsigned(right - left));
            for (int from = top; from < bottom; from += band) {
                const int rows = std::min(band, bottom - from);
                XImage* shot = XGetImage(display, root, left, from, unsigned(right - left), unsigned(rows),
                                         AllPlanes, ZPixmap);
                if (!shot)
                    break;
                for (int row = from; row < from + rows; ++row)
                    for (int col = left; col < right; ++col) {
                        const unsigned long p = XGetPixel(shot, col - left, row - from);
                        w->m_behind[std::size_t(row - y) * width + std::size_t(col - x)] =
                            (fromChannel(p, r) << 16) | (fromChannel(p, g) << 8) | fromChannel(p, b);
                    }
                XDestroyImage(shot);
            }
        }
    }

    const int errorsBefore = g_xErrors;
    w->m_colormap = XCreateColormap(display, root, visual, AllocNone);
    w->m_pixmap = XCreatePixmap(display, root, width, height, static_cast<unsigned>(depth));
    // The themed watch, as XCreateFontCursor gives it, but from the cursor
    // library linked in: the one X11 would load for it on the way waits for
    // the application module's load, which runs meanwhile on the main thread.
    w->m_cursor = XcursorShapeLoadCursor(display, XC_watch);
    if (!w->m_cursor)
        w->m_cursor = XCreateFontCursor(display, XC_watch);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.colormap = w->m_colormap;
    attributes.border_pixel = 0;
    attributes.background_pixmap = w->m_pixmap;
    attributes.cursor = w->m_cursor;
    w->m_window =
        XCreateWindow(display, root, x, y, width, height, 0, depth, InputOutput, visual,
                      CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixmap | CWCursor, &attributes);
    XSync(display, False);
    if (!w->m_window || g_xErrors != errorsBefore) {
        if (w->m_window)
            XDestroyWindow(display, w->m_window);
        XFreeCursor(display, w->m_cursor);
        XFreePixmap(display, w->m_pixmap);
        XFreeColormap(display, w->m_colormap);
        XCloseDisplay(display);
        w->m_display = nullptr;
        return nullptr;
    }
    XStoreName(display, w->m_window, name.c_str());
    XClassHint hint{};
    hint.res_name = const_cast<char*>(className.c_str());
    hint.res_class = const_cast<char*>(className.c_str());
    XSetClassHint(display, w->m_window, &hint);
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom splash = XInternAtom(display, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    XChangeProperty(display, w->m_window, type, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&splash), 1);
    w->m_mainCanvas.reset(new SplashCanvas(*w, display, false));
    XSync(display, False);
    return w;
}

SplashWindow::~SplashWindow()
{
    if (!m_display)
        return;
    m_mainCanvas.reset();
    XDestroyWindow(m_display, m_window);
    XFreePixmap(m_display, m_pixmap);
    XFreeCursor(m_display, m_cursor);
    XFreeColormap(m_display, m_colormap);
    XSync(m_display, False);
    XCloseDisplay(m_display);
    // Give the handler back, unless someone (the application's toolkit) has
    // set one of its own meanwhile.
    if (XErrorHandler current = XSetErrorHandler(g_previousHandler); current != ignoreXError)
        XSetErrorHandler(current);
}

void SplashWindow::map()
{
    XMapRaised(m_display, m_window);
    XSync(m_display, False);
}

void SplashWindow::raise()
{
    XRaiseWindow(m_display, m_window);
    XFlush(m_display);
}

std::unique_ptr<SplashCanvas> SplashWindow::openCanvas() const
{
    Display* display = XOpenDisplay(DisplayString(m_display));
    if (!display)
        return nullptr;
    return std::unique_ptr<SplashCanvas>(new SplashCanvas(*this, display, true));
}

SplashCanvas::SplashCanvas(const SplashWindow& window, _XDisplay* display, bool ownsDisplay)
    : m_window(window), m_display(display), m_ownsDisplay(ownsDisplay)
{
    m_gc = XCreateGC(display, window.m_pixmap, 0, nullptr);
}

SplashCanvas::~SplashCanvas()
{
    XFreeGC(m_display, static_cast<GC>(m_gc));
    XSync(m_display, False);
    if (m_ownsDisplay)
        XCloseDisplay(m_display);
}

void SplashCanvas::show(const Picture& picture, unsigned x, unsigned w)
{
    const unsigned height = std::min(picture.height, m_window.m_height);
    if (w == 0 || height == 0 || x >= m_window.m_width || x + w > picture.width)
        return;
    w = std::min(w, m_window.m_width - x);
    auto* visual = static_cast<Visual*>(m_window.m_visual);
    // One band's image, filled and sent band by band (see bandRows).
    const unsigned band = std::min(height, unsigned(bandRows(w)));
    XImage* image = XCreateImage(m_display, visual, static_cast<unsigned>(m_window.m_depth), ZPixmap, 0,
                                 nullptr, w, band, 32, 0);
    if (!image)
        return;
    image->data = static_cast<char*>(std::malloc(std::size_t(image->bytes_per_line) * band));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    const Channel r = channelOf(visual->red_mask);
    const Channel g = channelOf(visual->green_mask);
    const Channel b = channelOf(visual->blue_mask);
    const Channel a =
        m_window.m_translucent
            ? channelOf(~(visual->red_mask | visual->green_mask | visual->blue_mask) & 0xFFFFFFFFul)
            : Channel();
    for (unsigned from = 0; from < height; from += band) {
        const unsigned rows = std::min(band, height - from);
        for (unsigned row = from; row < from + rows; ++row) {
            for (unsigned col = 0; col < w; ++col) {
                const std::uint32_t p = picture.at(x + col, row);
                std::uint32_t pr = (p >> 16) & 0xFF;
                std::uint32_t pg = (p >> 8) & 0xFF;
                std::uint32_t pb = p & 0xFF;
                const std::uint32_t pa = p >> 24;
                if (!m_window.m_translucent) {
                    // Premultiplied colour over what was behind.
                    const std::uint32_t behind =
                        m_window.m_behind[std::size_t(row) * m_window.m_width + x + col];
                    pr += (((behind >> 16) & 0xFF) * (255 - pa) + 127) / 255;
                    pg += (((behind >> 8) & 0xFF) * (255 - pa) + 127) / 255;
                    pb += ((behind & 0xFF) * (255 - pa) + 127) / 255;
                }
                XPutPixel(image, int(col), int(row - from),
                          toChannel(pr, r) | toChannel(pg, g) | toChannel(pb, b) | toChannel(pa, a));
            }
        }
        XPutImage(m_display, m_window.m_pixmap, static_cast<GC>(m_gc), image, 0, 0, int(x), int(from), w,
                  rows);
    }
    XDestroyImage(image);
    XClearArea(m_display, m_window.m_window, int(x), 0, w, height, False);
    XFlush(m_display);
}

} // namespace Vesk::Launcher
