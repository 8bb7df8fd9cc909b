#pragma once

#include "update/UpdateTypes.h"

#include <QString>
#include <QStringList>

namespace Vesk::Updater {

// The form a command line selects, by the number of arguments.
enum class Form
{
    Usage,
    ApplyPackage, // appFile [locale], run from the package folder
    StartCopy,    // appFile locale packageFolder, run from the installation
    Check         // appFile locale /checkForUpdate applicationName [options]
};

Form formOf(const QStringList& arguments);

// The settings and version text of the check form's options; the modality
// values are always 0, the lists and the download are waited for.
struct CheckOptions
{
    Vesk::Update::Settings settings;
    QString currentVersion;
};
CheckOptions checkOptions(const QStringList& arguments);

// The usage box's text.
extern const char* const usageText;

int updaterMain(int argc, char** argv);

} // namespace Vesk::Updater
