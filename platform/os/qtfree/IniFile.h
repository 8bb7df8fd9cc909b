#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Vesk::Os {

// The INI files of the programs (the string table beside a program, the
// user's registry file), read and written without Qt in the layout that
// QSettings uses, so that the core library reads the same values:
// - a key is a path with "/" between its parts; a group "[A\B]" with the
//   line "C\D=..." gives the key "A/B/C/D", the group "[General]" none;
// - in groups and keys "\" stands for "/", "%XX" for the character U+00XX and
//   "%UXXXX" for a UTF-16 unit; other text is UTF-8;
// - a value may be quoted, and "\\", "\"", "\n", "\t", "\r" stand for
//   themselves; lines that begin with ";" or "#" are comments.
class IniFile
{
public:
    // Reads a file; nullopt when it cannot be read.
    static std::optional<IniFile> read(const std::string& path);
    static IniFile parse(const std::string& text);

    // The value of a key ("Group/Key"); nullopt when it is not there.
    std::optional<std::string> value(const std::string& key) const;

    // Sets one value in the file and leaves every other line as it was; the
    // file and its folder are created when missing, and the new content
    // replaces the old one at once. False when it cannot be written.
    static bool writeValue(const std::string& path, const std::string& key, const std::string& value);

    // The escaped form of a group or key, as QSettings writes it.
    static std::string escapeKey(const std::string& key);
    static std::string unescapeKey(const std::string& text);
    static std::string unescapeValue(const std::string& text);
    static std::string escapeValue(const std::string& value);

private:
    struct Line
    {
        std::string text;
        std::string key;   // the full key of a value line, else empty
        std::string group; // the group a line belongs to (of a group line: its own)
        bool isGroup = false;
    };
    std::vector<Line> m_lines;
    std::map<std::string, std::string> m_values; // raw text by full key
};

} // namespace Vesk::Os
