#pragma once

#include "platform/os/Export.h"

#include <QString>
#include <QStringList>

namespace Vesk::Utility {

// The maker's separate programs.
enum class VeskTool
{
    Pelmora = 0,     // the Quran program
    Quillet = 1,     // the text editor
    Tenvaro = 2,     // the dictionary program
    VeskResearch = 3 // the research notes program
};

// The tool's program name, as its folder and file are named.
VESK_EXPORT QString veskToolProgramName(VeskTool tool);
// Whether the tool is installed.
VESK_EXPORT bool VeskToolExist(VeskTool tool);
// Starts the tool with these arguments (no shell); false when it is missing
// or did not start.
VESK_EXPORT bool RunVeskTool(VeskTool tool, const QStringList& arguments);
// Hands a text to the dictionary program as one argument.
VESK_EXPORT bool SendToDic(const QString& text);
// Sends a command line to the running instance of a tool, through the
// channel of its single-instance lock.
VESK_EXPORT bool SendCommandToTool(const QString& name, const QString& lockName, const QString& command);

} // namespace Vesk::Utility
