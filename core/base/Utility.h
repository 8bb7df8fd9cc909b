#pragma once

#include "platform/os/Export.h"

namespace Vesk::Utility {

// Set at start-up when the program was asked to log (option "Logging").
VESK_EXPORT extern bool g_inLogMode;

} // namespace Vesk::Utility
