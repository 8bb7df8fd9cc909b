#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QString>

namespace Vesk::UI::Core {

// The four boxes of the advanced search line. Words in a box are separated
// by blanks.
struct VESK_EXPORT AdvanceTextParts
{
    QString exactPhrase;
    QString mustWords;
    QString optionalWords;
    QString excludedWords;
};

// The query text of the four boxes: "+must optional \"phrase\" -excluded".
VESK_EXPORT QString joinAdvanceText(const AdvanceTextParts& parts);
// A query text spread over the four boxes. Fields are not trimmed; what is
// neither a word nor an operator is dropped.
VESK_EXPORT AdvanceTextParts splitAdvanceText(const QString& text);
// Each blank-separated word of the trimmed text with the prefix before it;
// the prefix "\"" quotes the whole text instead.
VESK_EXPORT QString prefixWords(QString text, QString prefix);
// The "txt" groups of every match of the pattern, joined by blanks; the
// matches are removed from the text.
VESK_EXPORT QString extractMatches(QString& text, const QString& pattern);

} // namespace Vesk::UI::Core
