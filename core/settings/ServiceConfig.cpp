/*
 * Works out service addresses from the environment, the user's settings, the edition file and a
 * built-in default, in that order. The files are read on every call, so an edited setting counts
 * from the next call on.
 */
#include "core/settings/ServiceConfig.h"

#include "core/settings/Settings.h"

#include <QSettings>

namespace Vesk {

namespace {
QString setting(const QString& key, const QString& fallback)
{
    const QString user = QSettings(Settings::settingsFilePath(), QSettings::IniFormat)
                             .value(QStringLiteral("Service/") + key)
                             .toString();
    // An empty user entry counts as not set and falls through to the edition file.
    if (!user.isEmpty())
        return user;
    return QSettings(Settings::getApplicationDirPath() + QStringLiteral("/Bin/edition.ini"),
                     QSettings::IniFormat)
        .value(QStringLiteral("Service/") + key, fallback)
        .toString();
}

QString withoutTrailingSlash(QString s)
{
    // Callers append paths that begin with "/", as the text service does, so several trailing
    // slashes must go too.
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}
} // namespace

QString ServiceConfig::host(const QString& service)
{
    const QByteArray base = qgetenv("VESK_SERVICE_BASE");
    // Returned for every service name alike, before any setting is looked at.
    if (!base.isEmpty())
        return withoutTrailingSlash(QString::fromUtf8(base));
    return withoutTrailingSlash(setting(service, QStringLiteral("https://%1.vesk.app").arg(service)));
}

QString ServiceConfig::crashContactEmail()
{
    return setting(QStringLiteral("crashContact"), QStringLiteral("support@vesk.app"));
}

} // namespace Vesk
