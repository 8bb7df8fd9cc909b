#include "apps/setupcopy/SetupGlobals.h"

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
