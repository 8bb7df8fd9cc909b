#pragma once

#include "platform/os/Export.h"

#include <QCalendar>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Vesk {

// Numbers, lists and dates as a reader of the interface's language writes
// them: Persian with Persian digits and the Solar Hijri calendar, Arabic
// with Arabic-Indic digits and the Hijri calendar, others as the locale has
// them.

// The calendar a language dates by.
VESK_EXPORT QCalendar calendarOf(const QLocale& locale = QLocale());

// A date and time in the language's calendar and digits.
VESK_EXPORT QString dateTimeText(const QDateTime& time, const QLocale& locale = QLocale(),
                                 QLocale::FormatType format = QLocale::ShortFormat);

// The digits of a text in the language's own; other characters stay.
VESK_EXPORT QString localDigits(const QString& text, const QLocale& locale = QLocale());

// A whole number in the language's digits, without grouping.
VESK_EXPORT QString numberText(qint64 number, const QLocale& locale = QLocale());
// A number with `decimals` places, in the language's digits and decimal
// separator ("٫" in Persian and Arabic), without grouping.
VESK_EXPORT QString numberText(double number, int decimals, const QLocale& locale = QLocale());

// A whole percentage in the language's digits, with the Arabic percent sign
// ("٪") in Persian and Arabic.
VESK_EXPORT QString percentText(int percent, const QLocale& locale = QLocale());

// The comma that separates the items of a list ("،" in Persian and Arabic).
VESK_EXPORT QString listComma(const QLocale& locale = QLocale());

// The commas of a text that set numbers apart ("a، 1، 3", the parts of an
// address) written as the language writes them; other commas stay.
VESK_EXPORT QString localNumberCommas(const QString& text, const QLocale& locale = QLocale());

// The items joined by the language's comma and a space, in its digits.
VESK_EXPORT QString joinedList(const QStringList& items, const QLocale& locale = QLocale());

// Plain text as HTML for the text views, in the language's digits and with
// its commas between numbers (localDigits, localNumberCommas), escaped for
// an element or an attribute. Arabic-Indic digits come in a span of the
// class "vesk-digits", whose face draws their own shapes (the views' Persian
// faces draw ٤٥٦ as ۴۵۶); a decimal separator between them comes in the
// same span.
// The text reads in the order it was written: a number that a Latin word
// leads ("year 2023") stays in that word's run, bound by direction marks
// where the language's digits would leave it, and a run set apart left to
// right (Utility::isolateLeftToRight: a file name, a path) keeps its digits
// and commas as written. `before` is what precedes the text in the same
// paragraph (a value cut by marks of a hit), for the word that leads its
// first number.
VESK_EXPORT QString localNumbersHtml(const QString& text, const QLocale& locale = QLocale(),
                                     const QString& before = QString());

} // namespace Vesk
