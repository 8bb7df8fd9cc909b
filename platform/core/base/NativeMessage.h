#pragma once

#include "platform/os/Export.h"

#include <QString>

#include <functional>

namespace Vesk::NativeMessage {

// A plain information box that needs no window of the program: a Qt message
// box when an application object exists, else a line on standard error.
VESK_EXPORT void information(const QString& caption, const QString& text);

// Replaces how the box is shown (tests).
using Handler = std::function<void(const QString& caption, const QString& text)>;
VESK_EXPORT void setHandler(Handler handler);

} // namespace Vesk::NativeMessage
