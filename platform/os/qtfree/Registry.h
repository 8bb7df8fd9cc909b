#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Vesk::Os {

// The user's registry: the INI file $XDG_CONFIG_HOME/vesk/registry.ini. A key
// path such as "SOFTWARE\VESK\Name" is the group of its values; a 32-bit
// number value is written as its signed decimal text.
class Registry
{
public:
    static std::string currentUserFile();
    // The machine's registry, which records installations: for root the
    // system's (systemFile), for anyone else (a per-user install)
    // $XDG_CONFIG_HOME/vesk/machine.ini.
    static std::string machineFile();
    // The records of system-wide installations: /etc/vesk/registry.ini;
    // $VESK_SYSTEM_CONFIG_DIR, when set, replaces the folder (tests, staged
    // installs).
    static std::string systemFile();

    // A 32-bit number value; nullopt when the key or value is missing or is
    // not a number that fits in 32 bits.
    static std::optional<std::int32_t> readNumber(const std::string& key, const std::string& name);
    // Creates the key when needed; false when the file cannot be written.
    static bool writeNumber(const std::string& key, const std::string& name, std::int32_t value);
};

} // namespace Vesk::Os
