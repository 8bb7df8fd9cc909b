#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Vesk::Testing {

namespace {
int channel(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return mask ? int(((pixel >> shift) & mask) * 255 / mask) : 0;
}
} // namespace

QImage grabScreen()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    const int screen = DefaultScreen(display);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    QImage result;
    if (XImage* shot = XGetImage(display, RootWindow(display, screen), 0, 0, unsigned(width),
                                 unsigned(height), AllPlanes, ZPixmap)) {
        const Visual* visual = DefaultVisual(display, screen);
        result = QImage(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(shot, x, y);
                result.setPixel(x, y,
                                qRgb(channel(p, visual->red_mask), channel(p, visual->green_mask),
                                     channel(p, visual->blue_mask)));
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return result;
}

} // namespace Vesk::Testing
