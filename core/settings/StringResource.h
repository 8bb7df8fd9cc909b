#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk {

// String `id` of a program's string table ("<program file>.appinfo"). A null
// module means the program of the process (for the reader: the launcher that
// loaded it); no other module carries a table here, so any other module gives
// an empty string, as does a missing string.
VESK_EXPORT QString LoadStringFromResource(void* module, int id);

} // namespace Vesk
