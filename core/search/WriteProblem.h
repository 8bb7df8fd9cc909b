#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Search {

// Why files cannot be written into an index's folder, in English for the
// logs, from the system's error of the failed write (0 when unknown) and
// the folder's state: the disk is full, the folder cannot be written or
// made, and so on. Empty when nothing is seen to be wrong.
VESK_EXPORT QString describeWriteProblem(const QString& folder, int error = 0);

} // namespace Vesk::Search
