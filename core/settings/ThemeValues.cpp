#include "core/settings/ThemeValues.h"

#include <QSettings>

namespace Vesk {

namespace {
QString themeValue(const QString& group, const QString& key)
{
    // The theme file may be registered after start; read it every time
    // (callers read theme values once per widget).
    const QSettings values(QStringLiteral(":/Resources/css/themeValues.ini"), QSettings::IniFormat);
    return values.value(group + QLatin1Char('/') + key).toString();
}
} // namespace

QString getColor(const QString& key)
{
    return themeValue(QStringLiteral("Colors"), key);
}

QColor getQColor(const QString& key)
{
    const QString text = getColor(key);
    return text.isEmpty() ? QColor() : QColor(text);
}

QString getFont(const QString& key)
{
    return themeValue(QStringLiteral("Fonts"), key);
}

} // namespace Vesk
