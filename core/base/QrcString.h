#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk {

// The whole text of a resource (or any file) read as UTF-8, decompressed
// where the resource is stored compressed, without a leading byte-order
// mark; empty when it cannot be read.
VESK_EXPORT QString qrcToString(const QString& path);

} // namespace Vesk
