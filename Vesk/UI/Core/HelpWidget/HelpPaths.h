#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QString>

namespace Vesk::UI::Core::Help {

// A text as a script string literal (quoted and escaped), so that a value
// handed to a page's script is data, never code. The web-engine back-end
// builds its scripts with it too.
VESK_EXPORT QString scriptString(const QString& text);

// The file `relative` names inside `folder` (a "#" fragment is not part of
// it); empty when it would lie outside the folder.
QString fileInside(const QString& folder, const QString& relative);

} // namespace Vesk::UI::Core::Help
