/*
 * Keeps registry-like numbers in INI files: a key and a value name are joined into one INI path,
 * and IniFile does the reading and writing. Reading and writing numbers use the current user's
 * file only; the machine and system functions just return paths.
 */
#include "platform/os/qtfree/Registry.h"

#include "platform/os/qtfree/Folders.h"
#include "platform/os/qtfree/IniFile.h"

#include <cerrno>
#include <cstdlib>

#include <unistd.h>

namespace Vesk::Os {

namespace {
// Key "A\B" with the name "Size" gives "A/B/Size", which IniFile stores as "Size" under [A\B].
std::string valuePath(const std::string& key, const std::string& name)
{
    std::string path = key;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return path + "/" + name;
}
} // namespace

std::string Registry::currentUserFile()
{
    return Folders::configHome() + "/vesk/registry.ini";
}

std::string Registry::systemFile()
{
    if (const char* dir = std::getenv("VESK_SYSTEM_CONFIG_DIR"); dir && *dir)
        return std::string(dir) + "/registry.ini";
    return "/etc/vesk/registry.ini";
}

std::string Registry::machineFile()
{
    if (::geteuid() == 0)
        return systemFile();
    return Folders::configHome() + "/vesk/machine.ini";
}

std::optional<std::int32_t> Registry::readNumber(const std::string& key, const std::string& name)
{
    const auto ini = IniFile::read(currentUserFile());
    if (!ini)
        return std::nullopt;
    const auto text = ini->value(valuePath(key, name));
    if (!text || text->empty())
        return std::nullopt;
    // strtoll() sets errno only on failure, so an old value must be cleared first. The check of
    // the end pointer rejects text such as "12abc".
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text->c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > UINT32_MAX)
        return std::nullopt;
    // Unsigned values above the signed range are the same 32 bits.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

bool Registry::writeNumber(const std::string& key, const std::string& name, std::int32_t value)
{
    return IniFile::writeValue(currentUserFile(), valuePath(key, name), std::to_string(value));
}

} // namespace Vesk::Os
