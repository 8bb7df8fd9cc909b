#pragma once

#include "platform/os/Export.h"

#include <QString>

namespace Vesk {

// A fragment of HTML as a whole document that word processors take from
// the clipboard: UTF-8, with the fragment between the markers they look for.
VESK_EXPORT QString getWordHtml(const QString& html);

} // namespace Vesk
