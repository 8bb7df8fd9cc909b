#pragma once

#include "platform/os/Export.h"

#include <QChar>
#include <QPair>
#include <QString>
#include <QVector>

namespace Vesk::Utility {

// The one rule of the system for which characters are counted in text
// offsets (range unit 2, page breaks, contents entries, note anchors, the web
// page's offsets). Not counted: control characters U+0002 to U+001F, white
// space, ZWNJ, ZWJ, ZWSP, the direction marks U+200E/F and U+202A to U+202E,
// tatweel, the Arabic marks U+064B to U+065F, U+0670 and U+06D6 to U+06ED.
// Every UTF-16 unit is judged on its own, so that any code counting units
// counts alike: a character beyond the BMP counts once, on its high
// surrogate, and its low surrogate is not counted (nor is a stray one).
// Text without such characters counts as it always has.
class VESK_EXPORT CharProcess
{
public:
    static bool isCountableChar(QChar c);
    // Number of countable characters of a text.
    static int countableLength(const QString& text);
    // Position `i` of a text lies between the two halves of one character.
    static bool splitsCharacter(const QString& text, int i)
    {
        return i > 0 && i < text.size() && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate();
    }
    // The uncounted UTF-16 units as closed ranges, ascending, derived from
    // isCountableChar: for code that must count the same way elsewhere
    // (the web page's script).
    static QVector<QPair<ushort, ushort>> uncountedRanges();
};

} // namespace Vesk::Utility
