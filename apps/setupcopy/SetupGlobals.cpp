/*
 * Holds the state the setup's windows share and derives font, locale, digits and program name from
 * the current language. The helpers read setupLanguage at each call and store nothing, so it must
 * be set before they are used. Languages other than Arabic and English are treated as Persian.
 */
#include "apps/setupcopy/SetupGlobals.h"

#include "core/settings/AppConfig.h"
#include "core/text/TextPreProcess.h"

#include <QGuiApplication>
#include <QWindow>

// Null until it is assigned; Setup tests it before each use.
CopySetupConfig* setupConfig = nullptr;
QString setupSourceRoot;
QString setupLanguage = QStringLiteral("fa");
bool isVistaOrLater = true;
bool createDesktopShortcut = false;
bool runApplicationAfterSetup = true;
const char* const setupFilesFolderName = "Install";

QString englishStyle()
{
    return setupLanguage == QLatin1String("en") ? QStringLiteral("font: 10pt \"Arial\";") : QString();
}

QLocale setupLocale()
{
    if (setupLanguage == QLatin1String("ar"))
        return QLocale(QLocale::Arabic);
    if (setupLanguage == QLatin1String("en"))
        return QLocale(QLocale::English, QLocale::AnyCountry);
    return QLocale(QLocale::Persian);
}

QString setupDigits(const QString& text)
{
    if (setupLanguage == QLatin1String("en"))
        return text;
    return Vesk::Utility::TextPreProcess::localizeDigit(text, setupLocale());
}

void nameProgramInTitles()
{
    const QString name = Vesk::AppConfig::instance()->getAppTitle(setupLocale());
    // With no title, or the name already in place, the windows are left untouched.
    if (name.isEmpty() || name == QGuiApplication::applicationDisplayName())
        return;
    QGuiApplication::setApplicationDisplayName(name);
    // A shown window's title takes the name when it is set again.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->handle())
            window->setTitle(window->title());
}
