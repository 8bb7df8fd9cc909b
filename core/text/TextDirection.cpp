#include "core/text/TextDirection.h"

#include <QLocale>

namespace Vesk::Utility {

QString prependRLE_LRE(const QString& text)
{
    return QChar(text.isRightToLeft() ? 0x202B : 0x202A) + text;
}

QString isolateLeftToRight(const QString& text)
{
    return QChar(0x2066) + text + QChar(0x2069);
}

QString isolateByContent(const QString& text)
{
    return QChar(0x2068) + text + QChar(0x2069);
}

Qt::LayoutDirection firstLetterDirection(const QString& text, Qt::LayoutDirection fallback)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
            return Qt::LeftToRight;
        case QChar::DirR:
        case QChar::DirAL:
            return Qt::RightToLeft;
        default:
            break;
        }
    }
    return fallback;
}

QString localizeComma(const QString& text)
{
    const QLocale::Language language = QLocale().language();
    if (language != QLocale::Persian && language != QLocale::Arabic)
        return text;
    QString out = text;
    out.replace(QLatin1Char(','), QChar(0x060C));
    return out;
}

} // namespace Vesk::Utility
