#include "core/text/TextPreProcess.h"

#include "core/text/IHighlighter.h"

#include <algorithm>
#include <stdexcept>

namespace Vesk::Utility {

WordNormalizationSettings::WordNormalizationSettings(quint16 value) : m_value(value)
{
    if (value != 0x0200 && value != 0x0201 && value != 0x0101 && value != 0x0102 && value != 0x0100)
        throw std::invalid_argument("unsupported word normalisation setting");
}

namespace {

QChar unifyLetter(QChar c)
{
    switch (c.unicode()) {
    case 0x064A: // yeh
    case 0x0649: // alef maksura
    case 0x0626: // yeh with hamza
        return QChar(0x06CC);
    case 0x0643: // kaf
        return QChar(0x06A9);
    case 0x0623:
    case 0x0625:
    case 0x0622:
    case 0x0671:
        return QChar(0x0627);
    case 0x0629: // teh marbuta
    case 0x06C0: // heh with yeh
        return QChar(0x0647);
    case 0x0624:
        return QChar(0x0648);
    default:
        return c;
    }
}

// Signs that carry no letter for matching: the Arabic vowel and sukun
// marks, superscript alef, tatweel, the honorific and Quranic annotation
// signs (small high letters, pause and sajdah marks, small waw and yeh).
bool isIgnorableMark(ushort u)
{
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640 || (u >= 0x0610 && u <= 0x061A) ||
           (u >= 0x06D6 && u <= 0x06ED);
}

bool droppedAtLevel2(ushort u)
{
    return u == 0x200D || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E);
}

int digitValue(ushort u)
{
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 0x06F0 && u <= 0x06F9)
        return u - 0x06F0;
    if (u >= 0x0660 && u <= 0x0669)
        return u - 0x0660;
    return -1;
}

} // namespace

void TextPreProcess::normalizeWordRef(QString& text, const WordNormalizationSettings& settings)
{
    if (text.isEmpty())
        return;
    const int level = settings.level();
    const bool dropZwnj = settings.zwnjMode() == 2;
    // No character becomes longer: the word is rewritten in place, which
    // spares the search index two copies of every word it takes.
    QChar* d = text.data();
    const int size = text.size();
    int n = 0;
    bool zwnj = false;
    for (int i = 0; i < size; ++i) {
        const QChar c = d[i];
        const ushort u = c.unicode();
        if (u == 0x200C) {
            if (dropZwnj)
                continue;
            zwnj = true;
        }
        if (level >= 1) {
            // Every level is a key for matching: marks and digit scripts
            // never tell two words apart.
            if (isIgnorableMark(u))
                continue;
            const int digit = digitValue(u);
            if (digit >= 0) {
                d[n++] = QChar('0' + digit);
                continue;
            }
        }
        if (level >= 2) {
            if (droppedAtLevel2(u))
                continue;
            if (u < 0x80) {
                d[n++] = c.toLower();
                continue;
            }
        }
        d[n++] = level >= 1 ? unifyLetter(c) : c;
    }
    if (settings.zwnjMode() == 1 && zwnj) {
        // Trimmed at the edges of every word. Each test reads the untrimmed
        // neighbours, which the writing index, never ahead of the reading
        // one, has not yet changed.
        int kept = 0;
        for (int i = 0; i < n; ++i) {
            const QChar c = d[i];
            if (c.unicode() == 0x200C) {
                const bool atStart = i == 0 || d[i - 1].isSpace() || d[i - 1].unicode() == 0x200C;
                const bool atEnd = i + 1 == n || d[i + 1].isSpace();
                if (atStart || atEnd)
                    continue;
            }
            d[kept++] = c;
        }
        n = kept;
    }
    text.resize(n);
}

namespace {

// Below U+0700 (Latin and the Arabic block, where most words are written):
// whether normalising at level 1 and at level 2 leaves a character as it
// is, looked up rather than worked out for every character of every word.
constexpr ushort kKeptTableSize = 0x0700;

struct KeptTable
{
    bool level1[kKeptTableSize];
    bool level2[kKeptTableSize];
};

const KeptTable& keptTable()
{
    static const KeptTable table = [] {
        KeptTable t{};
        for (ushort u = 0; u < kKeptTableSize; ++u) {
            const QChar c(u);
            const int digit = digitValue(u);
            t.level1[u] =
                !isIgnorableMark(u) && (digit < 0 || u == ushort('0' + digit)) && unifyLetter(c) == c;
            t.level2[u] = t.level1[u] && !droppedAtLevel2(u) && (u >= 0x80 || c.toLower() == c);
        }
        return t;
    }();
    return table;
}

} // namespace

bool TextPreProcess::isNormalWord(const QString& text, const WordNormalizationSettings& settings)
{
    // The same steps as normalizeWordRef, stopping at the first character
    // that it would drop or change.
    const int level = settings.level();
    const int zwnjMode = settings.zwnjMode();
    const QChar* d = text.constData();
    const int size = text.size();
    const bool* kept = level >= 2 ? keptTable().level2 : level == 1 ? keptTable().level1 : nullptr;
    bool zwnj = false;
    for (int i = 0; i < size; ++i) {
        const QChar c = d[i];
        const ushort u = c.unicode();
        if (kept && u < kKeptTableSize) {
            if (!kept[u])
                return false;
            continue;
        }
        if (u == 0x200C) {
            if (zwnjMode == 2)
                return false;
            zwnj = true;
        }
        if (level >= 1) {
            if (isIgnorableMark(u))
                return false;
            const int digit = digitValue(u);
            if (digit >= 0) {
                if (u != ushort('0' + digit))
                    return false;
                continue;
            }
        }
        if (level >= 2) {
            if (droppedAtLevel2(u))
                return false;
            if (u < 0x80) {
                if (c.toLower() != c)
                    return false;
                continue;
            }
        }
        if (level >= 1 && unifyLetter(c) != c)
            return false;
    }
    if (zwnjMode == 1 && zwnj) {
        // Nothing was dropped, so the trimming reads the word as it stands.
        for (int i = 0; i < size; ++i) {
            if (d[i].unicode() != 0x200C)
                continue;
            if (i == 0 || d[i - 1].isSpace() || d[i - 1].unicode() == 0x200C || i + 1 == size ||
                d[i + 1].isSpace())
                return false;
        }
    }
    return true;
}

QString TextPreProcess::normalizeWord(const QString& text, const WordNormalizationSettings& settings)
{
    QString result = text;
    normalizeWordRef(result, settings);
    return result;
}

QString TextPreProcess::normalizeLetter(const QString& text)
{
    // Shown text: letters are unified, marks and digits stay as written.
    QString out = text;
    for (QChar& c : out)
        c = unifyLetter(c);
    return out;
}

QString TextPreProcess::localizeDigit(const QString& text, int language)
{
    ushort zero = '0';
    if (language == QLocale::Persian)
        zero = 0x06F0;
    else if (language == QLocale::Arabic)
        zero = 0x0660;
    QString out = text;
    for (QChar& c : out) {
        const int d = digitValue(c.unicode());
        if (d >= 0)
            c = QChar(ushort(zero + d));
    }
    return out;
}

QString TextPreProcess::localizeDigit(const QString& text, const QLocale& locale)
{
    return localizeDigit(text, int(locale.language()));
}

void TextPreProcess::localizeDigitRef(QString& text, const QLocale& locale)
{
    text = localizeDigit(text, locale);
}

QString TextPreProcess::normalizeDigit(const QString& text)
{
    return localizeDigit(text, int(QLocale::AnyLanguage));
}

QString TextPreProcess::getWords(const QString& text, int count)
{
    if (count <= 0)
        return QString();
    return text.simplified().section(QLatin1Char(' '), 0, count - 1);
}

QString TextPreProcess::getSampleText(const QString& text)
{
    return text.simplified();
}

QString TextPreProcess::textCutter(const QString& text, int length)
{
    if (text.size() <= length)
        return text;
    length = qMax(0, length);
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QStringLiteral("...");
}

QString TextPreProcess::replace(const QString& text, const QRegularExpression& pattern, const QString& templ)
{
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    if (!it.hasNext())
        return text;
    QString result;
    int done = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += text.midRef(done, match.capturedStart() - done);
        for (int i = 0; i < templ.size(); ++i) {
            if (templ.at(i) == QLatin1Char('\\') && i + 1 < templ.size() &&
                templ.at(i + 1) == QLatin1Char('{')) {
                const int close = templ.indexOf(QLatin1Char('}'), i + 2);
                if (close > 0) {
                    result += match.captured(templ.mid(i + 2, close - i - 2));
                    i = close;
                    continue;
                }
            }
            result += templ.at(i);
        }
        done = match.capturedEnd();
    }
    result += text.midRef(done);
    return result;
}

void TextPreProcess::simpelifedZwnjRef(QString& text)
{
    constexpr ushort zwnj = 0x200C;
    if (!text.contains(QChar(zwnj)))
        return;
    // Rewritten in place: the text only shrinks, and each test reads the
    // kept text behind and the untouched text ahead.
    QChar* d = text.data();
    const int size = text.size();
    int n = 0;
    for (int i = 0; i < size; ++i) {
        const QChar c = d[i];
        if (c.unicode() != zwnj) {
            d[n++] = c;
            continue;
        }
        const bool afterWord = n > 0 && !d[n - 1].isSpace() && d[n - 1].unicode() != zwnj;
        const bool beforeWord = i + 1 < size && !d[i + 1].isSpace() && d[i + 1].unicode() != zwnj;
        // A run counts once: only its last member can stand before a word.
        if (afterWord && beforeWord)
            d[n++] = c;
    }
    text.resize(n);
}

int TextPreProcess::findFirstDifference(const QString& a, const QString& b, int from)
{
    const int end = std::min(a.size(), b.size());
    int i = std::max(from, 0);
    while (i < end && a.at(i) == b.at(i))
        ++i;
    return std::min(i, end);
}

QString TextPreProcess::searchResultHighlight(const QString& text)
{
    return searchResultOpenTag() + text.toHtmlEscaped() + searchResultCloseTag();
}

} // namespace Vesk::Utility
