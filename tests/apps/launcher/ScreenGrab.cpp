/*
 * Reads pixels of the X root window through one shared connection and converts them to Qt colours,
 * so tests can check what really stands on the screen.
 */
#include "ScreenGrab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Vesk::Testing {

namespace {
// Scales one colour channel to 0..255. With mask 0xF800 the shift is 11 and the mask becomes 31,
// so a field of 16 gives 16 * 255 / 31 = 131. An empty mask gives 0.
int channel(unsigned long pixel, unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return mask ? int(((pixel >> shift) & mask) * 255 / mask) : 0;
}

// One connection for the test's whole life: opening one per grab can fail
// on a busy server, and a failed grab looks like a wrong picture.
Display* display()
{
    static Display* d = qEnvironmentVariableIsEmpty("DISPLAY") ? nullptr : XOpenDisplay(nullptr);
    return d;
}

QImage grab(int x, int y, int width, int height)
{
    Display* d = display();
    if (!d)
        return {};
    const int screen = DefaultScreen(d);
    QImage result;
    // The area has to lie within the screen, or the X server answers with an error.
    if (XImage* shot = XGetImage(d, RootWindow(d, screen), x, y, unsigned(width), unsigned(height), AllPlanes,
                                 ZPixmap)) {
        const Visual* visual = DefaultVisual(d, screen);
        result = QImage(width, height, QImage::Format_RGB32);
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col) {
                const unsigned long p = XGetPixel(shot, col, row);
                result.setPixel(col, row,
                                qRgb(channel(p, visual->red_mask), channel(p, visual->green_mask),
                                     channel(p, visual->blue_mask)));
            }
        XDestroyImage(shot);
    }
    return result;
}
} // namespace

QImage grabScreen()
{
    Display* d = display();
    if (!d)
        return {};
    const int screen = DefaultScreen(d);
    return grab(0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen));
}

QRgb screenPixel(int x, int y)
{
    const QImage one = grab(x, y, 1, 1);
    return one.isNull() ? 0 : one.pixel(0, 0);
}

} // namespace Vesk::Testing
