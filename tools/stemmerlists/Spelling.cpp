/*
 * Brings words to a common spelling so that they can be compared as plain strings. The stemmer's
 * and the dictionary's spelling share one pass over the characters and differ only in whether
 * hamza forms survive. foldLetters does less: it changes two letters and leaves marks, joiners and
 * blanks alone.
 */
#include "tools/stemmerlists/Spelling.h"

namespace Vesk::Tools {

namespace {

QString spell(const QString& word, bool keepHamza)
{
    QString out;
    out.reserve(word.size());
    for (const QChar c : word) {
        switch (c.unicode()) {
        case 0x0623:
        case 0x0625:
            out += keepHamza ? c : QChar(0x0627);
            break;
        case 0x0624:
            out += keepHamza ? c : QChar(0x0648);
            break;
        case 0x0626:
            out += keepHamza ? c : QChar(0x06CC);
            break;
        case 0x064A:
            out += QChar(0x06CC);
            break;
        case 0x0643:
            out += QChar(0x06A9);
            break;
        case 0x06C0:
            out += QChar(0x0647);
            break;
        case 0x200C:
        case 0x200F:
            out += QLatin1Char(' ');
            break;
        default:
            if (c.unicode() < 0x064B || c.unicode() > 0x0652)
                out += c;
        }
    }
    // Joiners have become blanks by now, so one at the end of a word vanishes here, and one beside
    // a real blank leaves a single blank.
    return out.simplified();
}

} // namespace

QString stemmerSpelling(const QString& word)
{
    return spell(word, false);
}

QString dictionarySpelling(const QString& word)
{
    return spell(word, true);
}

QString foldLetters(const QString& word)
{
    QString out = word;
    for (QChar& c : out) {
        if (c.unicode() == 0x064A)
            c = QChar(0x06CC);
        else if (c.unicode() == 0x0643)
            c = QChar(0x06A9);
    }
    return out;
}

} // namespace Vesk::Tools
