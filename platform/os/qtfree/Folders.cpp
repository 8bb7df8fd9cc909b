/*
 * Works out the user's folders from the environment, with the account database and fixed defaults
 * as fallbacks, and the running program's path from /proc. splashIniFile() builds on the rest: it
 * cleans the name, joins it to the settings folder and moves a file from the earlier place if the
 * new one does not exist yet.
 */
#include "platform/os/qtfree/Folders.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vesk::Os {

namespace {
// A variable that is set but empty counts as unset.
std::string envOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : fallback;
}

bool isDirectory(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
} // namespace

std::string Folders::home()
{
    const char* value = std::getenv("HOME");
    if (value && *value)
        return value;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

std::string Folders::configHome()
{
    return envOr("XDG_CONFIG_HOME", home() + "/.config");
}

std::string Folders::dataHome()
{
    return envOr("XDG_DATA_HOME", home() + "/.local/share");
}

std::string Folders::programFile()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink() cuts a long path without an error, so a result that fills the buffer may be
        // incomplete and is read again with twice the room.
        if (static_cast<size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

std::string Folders::safeName(const std::string& utf8)
{
    std::string name;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '.' || c == '_' || c == '-';
            name += keep ? static_cast<char>(c) : '_';
            ++i;
            continue;
        }
        // A character outside ASCII: one "_" per UTF-16 unit, as the core
        // library counts them.
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // Four UTF-8 bytes are a surrogate pair in UTF-16, so an emoji becomes "__" but "é" a
        // single "_".
        name += length == 4 ? "__" : "_";
        i += length;
    }
    return name.empty() || name[0] == '.' ? std::string("Vesk") : name;
}

std::string Folders::splashIniFile(const std::string& applicationName)
{
    const std::string name = safeName(applicationName);
    const std::string folder = configHome() + "/vesk/" + name;
    const std::string file = folder + "/Splash.ini";
    struct stat st
    {
    };
    if (::stat(file.c_str(), &st) == 0)
        return file;
    // Moved once from a folder of its own beside the user's data, which no
    // removal could tell from them.
    const std::string oldTop = dataHome() + "/Vesk";
    const std::string oldFolder = oldTop + "/" + name + "/Settings";
    const std::string oldFile = oldFolder + "/Splash.ini";
    // The order matters: lstat() leaves a symbolic link alone, and the target folder must exist
    // before the rename. The rmdir() calls go from the inside out and remove only empty folders,
    // so other files there keep theirs.
    if (::lstat(oldFile.c_str(), &st) == 0 && S_ISREG(st.st_mode) && makePath(folder) &&
        ::rename(oldFile.c_str(), file.c_str()) == 0) {
        ::rmdir(oldFolder.c_str());
        ::rmdir((oldTop + "/" + name).c_str());
        ::rmdir(oldTop.c_str());
    }
    return file;
}

bool Folders::makePath(const std::string& path)
{
    if (path.empty())
        return false;
    if (isDirectory(path))
        return true;
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0)
        makePath(path.substr(0, slash));
    // The result for the parents is not needed, as a missing parent makes this mkdir() fail.
    // EEXIST covers another process creating the folder first; the last check rejects a plain file
    // of that name.
    return (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) && isDirectory(path);
}

} // namespace Vesk::Os
