#pragma once

#include "platform/os/Export.h"

#include <QString>

#include <functional>

namespace Vesk::NativeMessage {

// A plain information box that needs no window of the program. The core knows
// no widgets: the program's application object installs a message box as the
// handler; without one the text goes to standard error.
VESK_EXPORT void information(const QString& caption, const QString& text);

// Replaces how the box is shown (the application object, tests).
using Handler = std::function<void(const QString& caption, const QString& text)>;
VESK_EXPORT void setHandler(Handler handler);
VESK_EXPORT bool hasHandler();

} // namespace Vesk::NativeMessage
