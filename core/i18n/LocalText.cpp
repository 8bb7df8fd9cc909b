#include "core/i18n/LocalText.h"

#include <algorithm>

namespace Vesk {

namespace {
bool writesArabicScript(const QLocale& locale)
{
    return locale.language() == QLocale::Persian || locale.language() == QLocale::Arabic;
}

QChar zeroOf(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Persian:
        return QChar(0x06F0);
    case QLocale::Arabic:
        return QChar(0x0660);
    default:
        return QLatin1Char('0');
    }
}
} // namespace

QCalendar calendarOf(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Persian:
        return QCalendar(QCalendar::System::Jalali);
    case QLocale::Arabic:
        return QCalendar(QCalendar::System::IslamicCivil);
    default:
        return QCalendar(QCalendar::System::Gregorian);
    }
}

QString dateTimeText(const QDateTime& time, const QLocale& locale, QLocale::FormatType format)
{
    if (!time.isValid())
        return QString();
    // The locale's own digits may be Latin (Arabic of some countries).
    return localDigits(locale.toString(time, format, calendarOf(locale)), locale);
}

QString localDigits(const QString& text, const QLocale& locale)
{
    const QChar zero = zeroOf(locale);
    QString out = text;
    for (QChar& c : out) {
        const int digit = c.digitValue();
        if (digit >= 0 && digit <= 9 && c.category() == QChar::Number_DecimalDigit)
            c = QChar(zero.unicode() + digit);
    }
    return out;
}

QString numberText(qint64 number, const QLocale& locale)
{
    return localDigits(QString::number(number), locale);
}

QString numberText(double number, int decimals, const QLocale& locale)
{
    QString text = QString::number(number, 'f', std::max(decimals, 0));
    // Persian and Arabic write the Arabic separator whatever the country
    // (some of Qt's Arabic locales have a comma).
    text.replace(QLatin1Char('.'), writesArabicScript(locale) ? QChar(0x066B) : locale.decimalPoint());
    return localDigits(text, locale);
}

QString percentText(int percent, const QLocale& locale)
{
    // Qt's Arabic locales give the Latin sign.
    return numberText(qint64(percent), locale) +
           (writesArabicScript(locale) ? QChar(0x066A) : QLatin1Char('%'));
}

QString listComma(const QLocale& locale)
{
    return writesArabicScript(locale) ? QStringLiteral("\u060C") : QStringLiteral(",");
}

QString localNumberCommas(const QString& text, const QLocale& locale)
{
    const QChar comma = listComma(locale).at(0);
    QString out = text;
    for (int i = 0; i + 2 < out.size(); ++i) {
        const QChar c = out.at(i);
        if ((c == QLatin1Char(',') || c == QChar(0x060C)) && c != comma &&
            out.at(i + 1) == QLatin1Char(' ') && out.at(i + 2).category() == QChar::Number_DecimalDigit)
            out[i] = comma;
    }
    return out;
}

QString joinedList(const QStringList& items, const QLocale& locale)
{
    return localDigits(items.join(listComma(locale) + QLatin1Char(' ')), locale);
}

namespace {

constexpr char16_t kLeftToRightMark = 0x200E;
constexpr char16_t kRightToLeftMark = 0x200F;
constexpr char16_t kLeftToRightIsolate = 0x2066;
constexpr char16_t kPopIsolate = 0x2069;

bool opensIsolate(QChar c)
{
    return c.unicode() >= 0x2066 && c.unicode() <= 0x2068;
}

// Where the isolate opened at `from` ends: after its closing mark, or at
// the end of the paragraph when it has none.
int isolateEnd(const QString& text, int from)
{
    int depth = 0;
    for (int i = from; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (opensIsolate(c))
            ++depth;
        else if (c == QChar(kPopIsolate) && --depth == 0)
            return i + 1;
        else if (c.direction() == QChar::DirB)
            return i;
    }
    return text.size();
}

// The class of the last strong letter before `end` in `text`, passing over
// isolated runs as the bidirectional algorithm does. DirON when there is
// none; `edge` then tells whether a paragraph's or an isolate's start was
// met, before which nothing counts.
QChar::Direction strongBefore(const QString& text, int end, bool* edge)
{
    int depth = 0;
    for (int i = end - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c == QChar(kPopIsolate)) {
            ++depth;
            continue;
        }
        if (opensIsolate(c)) {
            if (depth == 0) {
                *edge = true;
                return QChar::DirON;
            }
            --depth;
            continue;
        }
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirB) {
            *edge = true;
            return QChar::DirON;
        }
        if (depth == 0 &&
            (direction == QChar::DirL || direction == QChar::DirR || direction == QChar::DirAL))
            return direction;
    }
    return QChar::DirON;
}

bool isDigit(QChar c)
{
    return c.category() == QChar::Number_DecimalDigit && c.digitValue() >= 0 && c.digitValue() <= 9;
}

// A mark between the digits of one number: a comma, a point, a slash, or
// the Arabic decimal and thousands separators.
bool isSeparator(QChar c)
{
    return c.direction() == QChar::DirCS || c.unicode() == 0x066B || c.unicode() == 0x066C;
}

// The language's digits and commas in a run outside any left-to-right
// isolate. A number that a Latin letter leads joins the Latin run in the
// book; the language's digits may be of another bidirectional class
// (Arabic-Indic ones are Arabic numbers, Latin and Persian ones European),
// so such a number is bound by marks to read where the book has it.
void localizeRun(const QString& text, int from, int to, const QString& before, const QLocale& locale,
                 QString& out)
{
    const QString run = localNumberCommas(text.mid(from, to - from), locale);
    const QChar::Direction local = QChar(zeroOf(locale)).direction();
    int i = 0;
    while (i < run.size()) {
        if (!isDigit(run.at(i))) {
            out += run.at(i++);
            continue;
        }
        // A number: digits with single separators between them.
        int end = i + 1;
        while (end < run.size() &&
               (isDigit(run.at(end)) ||
                (isSeparator(run.at(end)) && end + 1 < run.size() && isDigit(run.at(end + 1)))))
            ++end;
        const QString number = localDigits(run.mid(i, end - i), locale);
        const QChar::Direction own = run.at(i).direction();
        QChar::Direction strong = QChar::DirON;
        if (own != local) {
            bool edge = false;
            strong = strongBefore(text, from + i, &edge);
            if (strong == QChar::DirON && !edge)
                strong = strongBefore(before, before.size(), &edge);
        }
        if (strong != QChar::DirL)
            out += number;
        else if (own == QChar::DirEN)
            out += QChar(kLeftToRightMark) + number + QChar(kLeftToRightMark);
        else
            out += QChar(kRightToLeftMark) + number;
        i = end;
    }
}

// The text in the language's digits and commas, in the order the text
// shows them; a left-to-right isolate (a file name, a path) as written.
QString localizeInOrder(const QString& text, const QLocale& locale, const QString& before)
{
    QString out;
    out.reserve(text.size() + 8);
    int from = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) != QChar(kLeftToRightIsolate))
            continue;
        localizeRun(text, from, i, before, locale, out);
        from = isolateEnd(text, i);
        out += text.midRef(i, from - i);
        i = from - 1;
    }
    localizeRun(text, from, text.size(), before, locale, out);
    return out;
}

} // namespace

QString localNumbersHtml(const QString& text, const QLocale& locale, const QString& before)
{
    const auto isArabicIndic = [](QChar c) { return c.unicode() >= 0x0660 && c.unicode() <= 0x0669; };
    QString html = localizeInOrder(text, locale, before).toHtmlEscaped();
    html.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    if (std::none_of(html.cbegin(), html.cend(), isArabicIndic))
        return html;
    QString out;
    out.reserve(html.size() + 64);
    for (int i = 0; i < html.size();) {
        if (!isArabicIndic(html.at(i))) {
            out += html.at(i++);
            continue;
        }
        int end = i;
        while (end < html.size() &&
               (isArabicIndic(html.at(end)) ||
                (html.at(end) == QChar(0x066B) && end + 1 < html.size() && isArabicIndic(html.at(end + 1)))))
            ++end;
        out += QStringLiteral("<span class='vesk-digits'>") + html.midRef(i, end - i) +
               QStringLiteral("</span>");
        i = end;
    }
    return out;
}

} // namespace Vesk
