/*
 * Decides for one UTF-16 unit at a time whether it takes up a text offset. isCountableChar holds
 * the rule; countableLength and uncountedRanges both ask it, so a change to the rule reaches the
 * two together.
 */
#include "core/text/CharProcess.h"

namespace Vesk::Utility {

bool CharProcess::isCountableChar(QChar c)
{
    const ushort u = c.unicode();
    // A character beyond the BMP counts once, on its first half.
    if (c.isLowSurrogate())
        return false;
    // U+0000 and U+0001 lie below this range and are counted.
    if (u >= 0x0002 && u <= 0x001F)
        return false;
    if (c.isSpace())
        return false;
    switch (u) {
    case 0x200B: // zero-width space
    case 0x200C: // ZWNJ
    case 0x200D: // ZWJ
    case 0x200E:
    case 0x200F:
    case 0x0640: // tatweel
    case 0x0670:
        return false;
    default:
        break;
    }
    if (u >= 0x202A && u <= 0x202E)
        return false;
    if (u >= 0x064B && u <= 0x065F)
        return false;
    if (u >= 0x06D6 && u <= 0x06ED)
        return false;
    return true;
}

QVector<QPair<ushort, ushort>> CharProcess::uncountedRanges()
{
    static const QVector<QPair<ushort, ushort>> ranges = [] {
        QVector<QPair<ushort, ushort>> found;
        // The counter is an int so that it can pass 0xFFFF and end the loop; a ushort would wrap
        // to 0.
        for (int u = 0; u <= 0xFFFF; ++u) {
            if (isCountableChar(QChar(ushort(u))))
                continue;
            if (!found.isEmpty() && found.last().second == u - 1)
                found.last().second = ushort(u);
            else
                found.push_back({ushort(u), ushort(u)});
        }
        return found;
    }();
    return ranges;
}

int CharProcess::countableLength(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        n += isCountableChar(c) ? 1 : 0;
    return n;
}

} // namespace Vesk::Utility
