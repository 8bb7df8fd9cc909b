#pragma once

#include "platform/os/Export.h"

#include <QLocale>
#include <QMap>
#include <QString>

#include <memory>

namespace Vesk {

// The edition's numbered feature switches and properties, read from
// <root>/Bin/edition.ini ([Switches], [Properties], [AppTitle]). A switch the
// file does not name is off.
class VESK_EXPORT AppConfig
{
public:
    static AppConfig* instance();
    // Replaces the process-wide configuration (tests); null restores the
    // edition file's.
    static void setInstance(std::shared_ptr<AppConfig> config);

    AppConfig();
    explicit AppConfig(const QString& editionFile);

    bool hasConfig(int feature) const;
    // Changes a switch for this run only.
    void setConfig(int feature, bool on);
    // The edition's title in the locale's language; empty when it has none.
    QString getAppTitle(const QLocale& locale) const;
    QString getPropertyValue(int property) const;

private:
    QMap<int, bool> m_switches;
    QMap<int, QString> m_properties;
    QMap<QString, QString> m_titles;
};

} // namespace Vesk
