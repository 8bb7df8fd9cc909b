/*
 * Loads the edition's switches, texts, sizes and titles from an ini file into maps and answers
 * lookups from them. The process-wide object is made on the first call of instance() and can be
 * exchanged by setInstance. The mutex covers only that exchange, not the maps, so changing a
 * switch while another thread reads needs care by the caller.
 */
#include "core/settings/AppConfig.h"

#include "core/settings/Settings.h"

#include <QDir>
#include <QMutex>
#include <QSettings>

namespace Vesk {

namespace {
QMutex g_mutex;
// Built on first use, so it works during the start of other static objects; callers hold g_mutex.
std::shared_ptr<AppConfig>& slot()
{
    static std::shared_ptr<AppConfig> config;
    return config;
}
} // namespace

AppConfig* AppConfig::instance()
{
    QMutexLocker lock(&g_mutex);
    // The constructor asks Settings for the root while this lock is held. Settings has a mutex of
    // its own, so the two do not block each other as long as Settings does not call back here.
    if (!slot())
        slot() = std::make_shared<AppConfig>();
    // The slot keeps the ownership. After setInstance an earlier pointer is valid only if someone
    // else still holds the object.
    return slot().get();
}

void AppConfig::setInstance(std::shared_ptr<AppConfig> config)
{
    QMutexLocker lock(&g_mutex);
    slot() = std::move(config);
}

AppConfig::AppConfig() : AppConfig(Settings::getApplicationDirPath() + QStringLiteral("/Bin/edition.ini")) {}

AppConfig::AppConfig(const QString& editionFile)
{
    QSettings ini(editionFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Switches"));
    for (const QString& key : ini.childKeys()) {
        bool ok = false;
        const int n = key.toInt(&ok);
        // Keys that are not whole numbers are passed over.
        if (ok)
            m_switches.insert(n, ini.value(key).toBool());
    }
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Properties"));
    for (const QString& key : ini.childKeys()) {
        bool ok = false;
        const int n = key.toInt(&ok);
        if (ok)
            m_properties.insert(n, ini.value(key).toString());
    }
    ini.endGroup();
    ini.beginGroup(QStringLiteral("PhraseIndices"));
    const QStringList codes = ini.value(QStringLiteral("Categories"), QStringLiteral("0,1,2"))
                                  .toString()
                                  .split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList exclusive =
        ini.value(QStringLiteral("Exclusive")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& code : codes) {
        bool ok = false;
        const int n = code.trimmed().toInt(&ok);
        // The order in the file becomes the display order; codes outside 0 to 2 are left out.
        if (ok && n >= 0 && n <= 2)
            m_phraseCategories.append({n, exclusive.contains(code.trimmed())});
    }
    ini.endGroup();
    ini.beginGroup(QStringLiteral("Data"));
    for (const QString& key : ini.childKeys()) {
        bool ok = false;
        const int n = key.toInt(&ok);
        if (ok)
            m_data.insert(n, ini.value(key).toString());
    }
    ini.endGroup();
    ini.beginGroup(QStringLiteral("ItemSizes"));
    for (const QString& key : ini.childKeys()) {
        bool keyOk = false, valueOk = false;
        const int n = key.toInt(&keyOk);
        const int size = ini.value(key).toString().toInt(&valueOk);
        // Sizes of zero or less are not stored, since getItemSize uses 0 for "none set".
        if (keyOk && valueOk && size > 0)
            m_itemSizes.insert(n, size);
    }
    ini.endGroup();
    ini.beginGroup(QStringLiteral("AppTitle"));
    for (const QString& key : ini.childKeys())
        m_titles.insert(key, ini.value(key).toString());
    ini.endGroup();
}

bool AppConfig::hasConfig(int feature) const
{
    return m_switches.value(feature, false);
}

void AppConfig::setConfig(int feature, bool on)
{
    m_switches.insert(feature, on);
}

QString AppConfig::getAppTitle(const QLocale& locale) const
{
    // Cuts the tag to its language, so "en-GB" looks up "en"; without such a title the "default"
    // entry is used.
    const QString lang = locale.bcp47Name().section(QLatin1Char('-'), 0, 0);
    return m_titles.value(lang, m_titles.value(QStringLiteral("default")));
}

QString AppConfig::getPropertyValue(int property) const
{
    return m_properties.value(property);
}

QString AppConfig::getDataProperty(int property) const
{
    static const char* const folders[] = {"Images", "Videos", "Sounds", "Flash"};
    QString folder = m_data.value(property);
    if (folder.isEmpty()) {
        // The check must precede the array access below; only 0 to 3 have a built-in folder.
        // Property 1 without an entry becomes "Gallery/Videos" and then
        // <root>/Data/Gallery/Videos/.
        if (property < 0 || property > 3)
            return QString();
        folder = QStringLiteral("Gallery/") + QLatin1String(folders[property]);
    }
    if (QDir::isRelativePath(folder))
        folder = Settings::getApplicationDirDataPath() + folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace Vesk
