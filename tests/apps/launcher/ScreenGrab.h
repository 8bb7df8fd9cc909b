#pragma once

#include <QImage>

namespace Vesk::Testing {

// The whole X screen of $DISPLAY as an RGB picture; null without a display.
QImage grabScreen();

// One pixel of the X screen (opaque); 0 without a display.
QRgb screenPixel(int x, int y);

} // namespace Vesk::Testing
