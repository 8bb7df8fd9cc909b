/*
 * Finds a program's strings by number in an INI file named after its executable; each lookup reads
 * and parses the file anew.
 */
#include "platform/os/qtfree/AppInfo.h"

#include "platform/os/qtfree/Folders.h"
#include "platform/os/qtfree/IniFile.h"

namespace Vesk::Os {

std::string AppInfo::programInfoFile()
{
    const std::string program = Folders::programFile();
    return program.empty() ? std::string() : program + ".appinfo";
}

std::string AppInfo::string(const std::string& infoFile, int id)
{
    if (infoFile.empty())
        return {};
    const auto ini = IniFile::read(infoFile);
    if (!ini)
        return {};
    // Id 7 is the key "Strings/7", the line "7=..." under [Strings].
    return ini->value("Strings/" + std::to_string(id)).value_or(std::string());
}

std::string AppInfo::programString(int id)
{
    return string(programInfoFile(), id);
}

} // namespace Vesk::Os
