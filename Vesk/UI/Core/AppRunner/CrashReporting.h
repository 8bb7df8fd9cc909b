#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QString>
#include <QStringList>

namespace Vesk::UI {

// Installs the crash reporter for this process, unless the edition reports
// no crashes. A reporter that refuses is reported once in a warning box; one
// that does not exist on this platform is skipped silently.
VESK_EXPORT void installCrashReporting(const QString& contactEmail, const QString& uploadUrl);
VESK_EXPORT void uninstallCrashReporting();
VESK_EXPORT bool isCrashReportingInstalled();

// Where crash reports of this program are collected, and the notice that
// tells the user about reports of earlier runs.
VESK_EXPORT QString crashReportFolder();
VESK_EXPORT QString crashReportNotice(const QStringList& reports);

// Adds the signed-in user's e-mail address to crash reports.
void addUserEmailToCrashReport();

} // namespace Vesk::UI
