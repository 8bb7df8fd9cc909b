#pragma once

#include <string>

namespace Vesk::Os {

// A program's string table: the INI file "<program file>.appinfo" beside the
// program, with the strings by number in the group [Strings]. The launcher
// reads its own; modules it loads read the same file as the table of "the
// program of the process".
class AppInfo
{
public:
    // "<program file>.appinfo" of the running program.
    static std::string programInfoFile();
    // String `id` of an .appinfo file; empty when the file or the string is missing.
    static std::string string(const std::string& infoFile, int id);
    // String `id` of the running program's table.
    static std::string programString(int id);
};

} // namespace Vesk::Os
