#include "apps/setupcopy/SetupGlobals.h"

#include "core/text/TextPreProcess.h"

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
