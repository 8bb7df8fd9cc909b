/*
 * Turns the four fields of an advanced search into one query text and back. Joining marks the
 * words of each field with prefixWords. Splitting works on a shrinking copy: extractMatches takes
 * out what one pattern finds and leaves the rest to the next, so the order of the patterns decides
 * where a word ends up.
 */
#include "Vesk/UI/Core/SearchLineEdit/AdvanceText.h"

#include <QRegularExpression>
#include <QStringList>

namespace Vesk::UI::Core {

namespace {

// Letters, marks, word characters, apostrophes and the two wildcards make a
// word; the non-joiner does not.
#define WORD_CLASS "[\\p{L}\\p{M}\\w\\'\\*\\?]"

const QString kMustPattern = QStringLiteral("(\\s*\\+\\s*)(?<txt>" WORD_CLASS "+)");
const QString kInfixMustPattern = QStringLiteral("(?<txt>" WORD_CLASS "+)\\s*\\+\\s*(" WORD_CLASS "+)");
// A distance after the closing quote is matched but not captured: "red fox"~3 gives red fox, and
// the ~3 goes with the match.
const QString kPhrasePattern = QStringLiteral("\"(?<txt>[^\"]+)\"(?:~\\d+)?");
const QString kExcludedPattern = QStringLiteral("-\\s*(?<txt>" WORD_CLASS "+)");
const QString kOptionalPattern = QStringLiteral("\\|+\\s*(?<txt>" WORD_CLASS "+)");
const QString kWordPattern = QStringLiteral("(?<txt>" WORD_CLASS "+)");

#undef WORD_CLASS

} // namespace

QString prefixWords(QString text, QString prefix)
{
    text = text.trimmed();
    if (text.isEmpty())
        return QString();
    if (prefix == QLatin1String("\""))
        return prefix + text + prefix;
    // With the prefix +, "red  fox" becomes "+red +fox"; an empty prefix just reduces runs of
    // blanks to one.
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words)
        word.prepend(prefix);
    return words.join(QLatin1Char(' '));
}

QString joinAdvanceText(const AdvanceTextParts& parts)
{
    const QString must = prefixWords(parts.mustWords.trimmed(), QStringLiteral("+"));
    const QString optional = prefixWords(parts.optionalWords.trimmed(), QString());
    const QString exact = prefixWords(parts.exactPhrase.trimmed(), QStringLiteral("\""));
    const QString excluded = prefixWords(parts.excludedWords.trimmed(), QStringLiteral("-"));
    // Empty fields leave their separators inside the text: must a and excluded b give "+a", three
    // blanks, "-b".
    return (must + QLatin1Char(' ') + optional + QLatin1Char(' ') + exact + QLatin1Char(' ') + excluded).trimmed();
}

QString extractMatches(QString& text, const QString& pattern)
{
    // The option makes \w, \s and \d cover Unicode, not just ASCII.
    const QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    QString result;
    QString rest;
    int last = 0;
    QRegularExpressionMatchIterator it = expression.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString captured = match.captured(QStringLiteral("txt"));
        if (result.isEmpty() && !captured.isEmpty())
            result = captured;
        else
            result += QLatin1Char(' ') + captured;
        // Keeps the text between matches: taking -b out of "a -b c" leaves a and c with two blanks
        // between them.
        rest += text.midRef(last, match.capturedStart() - last);
        last = match.capturedEnd();
    }
    rest += text.midRef(last);
    text = rest;
    return result;
}

AdvanceTextParts splitAdvanceText(const QString& text)
{
    QString rest = text;
    AdvanceTextParts parts;
    const QString leadingMust = extractMatches(rest, kMustPattern);
    const QString infixMust = extractMatches(rest, kInfixMustPattern);
    parts.mustWords = leadingMust + QLatin1Char(' ') + infixMust;
    parts.exactPhrase = extractMatches(rest, kPhrasePattern);
    parts.excludedWords = extractMatches(rest, kExcludedPattern);
    parts.optionalWords = extractMatches(rest, kOptionalPattern);
    // The bare word pattern matches words of any field, so it must come last. In +red "big fox"
    // -blue cat, only cat is left by now.
    const QString words = extractMatches(rest, kWordPattern);
    if (!words.isEmpty())
        parts.optionalWords += QLatin1Char(' ') + words;
    return parts;
}

} // namespace Vesk::UI::Core
