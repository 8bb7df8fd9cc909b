#pragma once

#include <QImage>

namespace Vesk::Testing {

// The whole X screen of $DISPLAY as an RGB picture; null without a display.
QImage grabScreen();

} // namespace Vesk::Testing
