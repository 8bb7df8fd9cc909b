#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk::Utility {

// The text behind a right-to-left embedding (U+202B) when it reads right to
// left, else behind a left-to-right one (U+202A), so that a label shows it
// in its own direction whatever surrounds it.
VESK_EXPORT QString prependRLE_LRE(const QString& text);
// Commas written as the default locale writes them: the Arabic comma for
// Persian and Arabic.
VESK_EXPORT QString localizeComma(const QString& text);

} // namespace Vesk::Utility
