#pragma once

#include "platform/os/Export.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>

namespace Vesk::Utility {

// How a word is normalised, as two bytes: the low byte says what happens to
// ZWNJ (0 keep, 1 trim at the word's edges, 2 remove), the high byte is the
// level (1 unify letters, drop the Arabic marks, tatweel and the Quranic
// annotation signs, fold Persian and Arabic-Indic digits to ASCII; 2 also
// drop ZWJ and direction marks and lower-case Latin). The values in use are
// 0x0200, 0x0201, 0x0101 and 0x0102; any other value is refused.
class VESK_EXPORT WordNormalizationSettings
{
public:
    explicit WordNormalizationSettings(quint16 value = 0x0200);
    quint16 value() const { return m_value; }
    int zwnjMode() const { return m_value & 0xff; }
    int level() const { return m_value >> 8; }

private:
    quint16 m_value;
};

// The one place where the system normalises text and localises digits.
class VESK_EXPORT TextPreProcess
{
public:
    static QString normalizeWord(const QString& text, const WordNormalizationSettings& settings);
    static void normalizeWordRef(QString& text, const WordNormalizationSettings& settings);
    // Whether normalising the word would leave it as it is; read without a
    // copy, as most words a search index takes are already normal.
    static bool isNormalWord(const QString& text, const WordNormalizationSettings& settings);
    // Unifies letters only, for text that is shown: marks and digits stay.
    static QString normalizeLetter(const QString& text);
    // Writes the digits of a text in the digits of a language: Persian
    // digits for Persian, Arabic-Indic digits for Arabic, ASCII otherwise.
    static QString localizeDigit(const QString& text, const QLocale& locale);
    static QString localizeDigit(const QString& text, int language);
    static void localizeDigitRef(QString& text, const QLocale& locale);
    // Writes every digit of a text in ASCII, the form searches expect.
    static QString normalizeDigit(const QString& text);
    // The first `count` words of a text, joined by single spaces.
    static QString getWords(const QString& text, int count);
    // The form of typed filter text that lists match and mark: white space
    // trimmed and runs of it made one space.
    static QString getSampleText(const QString& text);
    // At most `length` characters of the text followed by "..." when it is
    // longer; a character of two UTF-16 units is never split.
    static QString textCutter(const QString& text, int length);
    // The text with every match of the pattern replaced by the template, in
    // which "\{name}" stands for what the named group captured; the rest of
    // the template is taken as it stands.
    static QString replace(const QString& text, const QRegularExpression& pattern, const QString& templ);

    // Zero-width non-joiners as a word needs them: a run of them becomes one,
    // and one at either end of the text or beside white space goes.
    static void simpelifedZwnjRef(QString& text);
    // The first position at or after `from` where the texts differ; the
    // shorter text's length when they agree up to its end.
    static int findFirstDifference(const QString& a, const QString& b, int from = 0);
    // The text, escaped, in the mark the views show as a search hit.
    static QString searchResultHighlight(const QString& text);
};

} // namespace Vesk::Utility
