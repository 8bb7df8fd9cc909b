#pragma once

#include "platform/os/Export.h"

#include <QRegExp>
#include <QString>

namespace Vesk::UI::Core {

// The pattern of a filter line: the typed words in order with anything
// between them, letters folded as the search folds them, case ignored. Only
// the blanks (and a typed "*") join words; "?" and brackets stand for themselves.
VESK_EXPORT QRegExp wordsFilter(const QString& typed);

} // namespace Vesk::UI::Core
