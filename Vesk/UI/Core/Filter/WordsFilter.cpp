/*
 * Turns a typed filter line into a wildcard expression that ignores case.
 */
#include "Vesk/UI/Core/Filter/WordsFilter.h"

#include "core/text/TextPreProcess.h"

namespace Vesk::UI::Core {

QRegExp wordsFilter(const QString& typed)
{
    QString pattern = typed.simplified().replace(QLatin1Char(' '), QLatin1Char('*'));
    Vesk::Utility::TextPreProcess::normalizeWordRef(pattern, Vesk::Utility::WordNormalizationSettings(0x0200));
    QString escaped;
    escaped.reserve(pattern.size() + 8);
    // Wildcard syntax would read these three characters as operators, so each goes into a set of
    // its own: "a?" becomes "a[?]".
    for (const QChar c : qAsConst(pattern)) {
        if (c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char(']'))
            escaped += QLatin1Char('[') + c + QLatin1Char(']');
        else
            escaped += c;
    }
    return QRegExp(escaped, Qt::CaseInsensitive, QRegExp::Wildcard);
}

} // namespace Vesk::UI::Core
