#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk {

// Claims `name` for this process until it ends. False when another process
// of the user holds it; that process is then asked (through the channel of
// its start-up lock, "VeskApp.SingleInstance." and the application id) to
// bring its window to the front.
VESK_EXPORT bool singleInstance(const QString& name);

} // namespace Vesk
