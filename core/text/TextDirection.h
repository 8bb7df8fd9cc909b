#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <Qt>

namespace Vesk::Utility {

// The text behind a right-to-left embedding (U+202B) when it reads right to
// left, else behind a left-to-right one (U+202A), so that a label shows it
// in its own direction whatever surrounds it.
VESK_EXPORT QString prependRLE_LRE(const QString& text);
// The text as a run of its own, read left to right whatever surrounds it
// (between U+2066 and U+2069): a file name, a path or an address inside
// right-to-left text, whose digits and dots would otherwise be reordered.
VESK_EXPORT QString isolateLeftToRight(const QString& text);
// The text as a run of its own in the direction of its first strong letter
// (between U+2068 and U+2069): a name that may be written in either script.
VESK_EXPORT QString isolateByContent(const QString& text);
// The direction of the text's first strong letter; `fallback` for a text
// without one.
VESK_EXPORT Qt::LayoutDirection firstLetterDirection(const QString& text, Qt::LayoutDirection fallback);
// The text with a mark of direction (U+200F or U+200E) before each line whose
// first strong letter lies inside an isolate while the line (else the whole
// text) reads the other way outside it. Qt's rich text, and so every message
// box, takes a line's direction from its first strong letter even inside an
// isolate, and would lay out "<path> is missing." in a right-to-left language
// from the left.
VESK_EXPORT QString markLineDirections(const QString& text);
// Commas written as the default locale writes them: the Arabic comma for
// Persian and Arabic.
VESK_EXPORT QString localizeComma(const QString& text);

} // namespace Vesk::Utility
