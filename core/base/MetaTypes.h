#pragma once

#include "platform/os/Export.h"

namespace Vesk {

// Registers, once, the meta-types that cross queued connections between the
// libraries, under the names the libraries use.
VESK_EXPORT void registerMetaTypes();

} // namespace Vesk
