#pragma once

#include "platform/os/Export.h"

#include <QColor>
#include <QString>

namespace Vesk {

// Values of the theme that code draws with: colours and fonts by key, read
// from the theme file's ":/Resources/css/themeValues.ini" ([Colors] and
// [Fonts]). A key the theme does not name gives an empty text (an invalid
// colour).
VESK_EXPORT QString getColor(const QString& key);
VESK_EXPORT QColor getQColor(const QString& key);
// A font as a style-sheet "font" value, such as `bold 13px "Nazli"`.
VESK_EXPORT QString getFont(const QString& key);

} // namespace Vesk
