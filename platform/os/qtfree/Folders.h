#pragma once

#include <string>

namespace Vesk::Os {

// The user's folders and the running program, without Qt: the launcher uses
// them before any Qt library is loaded, and the core library shares them so
// that both agree on every location.
class Folders
{
public:
    // $HOME, else the home folder of the user's account.
    static std::string home();
    // $XDG_CONFIG_HOME (default ~/.config).
    static std::string configHome();
    // $XDG_DATA_HOME (default ~/.local/share).
    static std::string dataHome();
    // The absolute path of the running program's file; empty when unknown.
    static std::string programFile();
    // A name fit for a folder: ASCII letters, digits, ".", "_" and "-" are
    // kept, every other character (one per UTF-16 unit) becomes "_"; an empty
    // name or one that starts with "." becomes "Vesk".
    static std::string safeName(const std::string& utf8);
    // The file that remembers the language of the splash and the interface,
    // among the user's settings:
    // $XDG_CONFIG_HOME/vesk/<safe application name>/Splash.ini. A file left
    // at the earlier place, $XDG_DATA_HOME/Vesk/<name>/Settings/Splash.ini,
    // is moved here first.
    static std::string splashIniFile(const std::string& applicationName);
    // Creates the folder and its missing parents; true when it exists after.
    static bool makePath(const std::string& path);
};

} // namespace Vesk::Os
