#pragma once

#include "platform/os/Export.h"
#include "platform/os/Module.h"

#include <QString>

namespace Vesk {

// What the reader is told of a module of the installation that failed: which
// part of the program it is, whether it is missing or damaged, and that a
// repair of the installation puts it back. In the interface's language;
// empty when there is no failure.
VESK_EXPORT QString moduleFailureMessage(const Os::ModuleFailure& failure);

} // namespace Vesk
