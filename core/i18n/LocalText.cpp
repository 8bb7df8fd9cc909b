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

QString localNumbersHtml(const QString& text, const QLocale& locale)
{
    const auto isArabicIndic = [](QChar c) { return c.unicode() >= 0x0660 && c.unicode() <= 0x0669; };
    QString html = localNumberCommas(localDigits(text, locale), locale).toHtmlEscaped();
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
