/*
 * Parses INI text into two views: the lines in file order, for writing back, and a map from full
 * key to raw value, for lookups. value() removes the escapes only when asked, while keys are
 * unescaped during parsing, so that different spellings of a key compare equal. writeValue() is a
 * full cycle of its own: it reads the file, changes or adds one line and replaces the file through
 * a temporary one. Text is UTF-8 in memory, but escapes count in UTF-16 units, so characters above
 * U+FFFF are split into surrogate pairs and joined again.
 */
#include "platform/os/qtfree/IniFile.h"

#include "platform/os/qtfree/Folders.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace Vesk::Os {

namespace {
std::string trimmed(const std::string& s)
{
    const char* space = " \t\r\n";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Appends a code point as one to four bytes: U+00E9 becomes C3 A9.
void appendUtf8(std::string& out, unsigned cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The character at `i` of UTF-8 text and its length in bytes; a byte that
// starts no sequence stands for itself.
unsigned decodeAt(const std::string& s, size_t i, size_t& length)
{
    const auto c = static_cast<unsigned char>(s[i]);
    length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // A sequence cut off by the end of the text is taken byte by byte, so the read never passes
    // the end.
    if (length == 1 || i + length > s.size()) {
        length = 1;
        return c;
    }
    // The mask drops the length marker of the first byte: 0x1F stays for two bytes, 0x0F for
    // three, 0x07 for four.
    unsigned cp = c & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    return cp;
}

// Returns -1 for anything but a hex digit, which callers use to find where an escape ends.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads `count` hex digits at `pos`; -1 when they are not all there.
long hexAt(const std::string& s, size_t pos, size_t count)
{
    if (pos + count > s.size())
        return -1;
    long v = 0;
    for (size_t i = 0; i < count; ++i) {
        const int d = hexValue(s[pos + i]);
        if (d < 0)
            return -1;
        v = v * 16 + d;
    }
    return v;
}

// The key of a group's lines: "General" is the top level.
std::string groupPrefix(const std::string& group)
{
    return group.empty() || group == "General" ? std::string() : group + "/";
}

// Everything before the last slash: "A/B/C" gives "A/B", "Name" gives an empty string. It serves
// for keys and file paths alike.
std::string parentOf(const std::string& key)
{
    const size_t slash = key.find_last_of('/');
    return slash == std::string::npos ? std::string() : key.substr(0, slash);
}
} // namespace

// Works by code point: "A/B é" becomes "A\B%20%E9". A real backslash becomes %5C and "=" becomes
// %3D, so neither can be mistaken for a separator when the line is parsed.
std::string IniFile::escapeKey(const std::string& key)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < key.size();) {
        size_t length = 1;
        const unsigned cp = decodeAt(key, i, length);
        i += length;
        if (cp == '/') {
            out += '\\';
        } else if ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') ||
                   cp == '_' || cp == '-' || cp == '.') {
            out += static_cast<char>(cp);
        } else if (cp <= 0xFF) {
            out += '%';
            out += hex[cp / 16];
            out += hex[cp % 16];
        } else {
            auto unit = [&](unsigned u) {
                out += "%U";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out += hex[(u >> shift) & 0xF];
            };
            // U+1F600 less 0x10000 is 0xF600; its upper ten bits give D83D and its lower ten DE00,
            // written as "%UD83D%UDE00".
            if (cp >= 0x10000) {
                unit(0xD800 + ((cp - 0x10000) >> 10));
                unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
            } else {
                unit(cp);
            }
        }
    }
    return out;
}

// Reverses escapeKey(). A "%" without the right digits after it is kept as plain text.
std::string IniFile::unescapeKey(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '\\') {
            out += '/';
            ++i;
        } else if (c == '%' && i + 1 < text.size() && text[i + 1] == 'U' && hexAt(text, i + 2, 4) >= 0) {
            unsigned unit = static_cast<unsigned>(hexAt(text, i + 2, 4));
            i += 6;
            // A high surrogate is joined with the next escape only if that one is a low surrogate;
            // otherwise the next escape is left for the following round. D83D and DE00 give
            // U+1F600 again.
            if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i] == '%' &&
                text[i + 1] == 'U') {
                const long low = hexAt(text, i + 2, 4);
                if (low >= 0xDC00 && low < 0xE000) {
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<unsigned>(low) - 0xDC00);
                    i += 6;
                }
            }
            appendUtf8(out, unit);
        } else if (c == '%' && hexAt(text, i + 1, 2) >= 0) {
            appendUtf8(out, static_cast<unsigned>(hexAt(text, i + 1, 2)));
            i += 3;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string IniFile::unescapeValue(const std::string& text)
{
    std::string out;
    // The first half of a surrogate pair waits here for the escape with the second half. Ordinary
    // text in between clears it, so halves that do not follow each other are never joined.
    unsigned highSurrogate = 0;
    auto appendUnit = [&](unsigned unit) {
        if (unit >= 0xD800 && unit < 0xDC00) {
            highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit < 0xE000 && highSurrogate)
            unit = 0x10000 + ((highSurrogate - 0xD800) << 10) + (unit - 0xDC00);
        highSurrogate = 0;
        appendUtf8(out, unit);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"')
            continue; // quotes keep spaces and separators; they are not part of the value
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (c != '\\' || i + 1 == text.size()) {
            highSurrogate = 0;
            out += c;
            continue;
        }
        const char next = text[++i];
        if (next == 'x') {
            // "\x" and any number of hex digits: one UTF-16 unit.
            unsigned unit = 0;
            while (i + 1 < text.size() && hexValue(text[i + 1]) >= 0)
                unit = unit * 16 + unsigned(hexValue(text[++i]));
            appendUnit(unit);
        } else if (next >= '0' && next <= '7') {
            unsigned unit = unsigned(next - '0');
            // Octal digits are read as long as they last: "\101" is 65, the letter "A".
            while (i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7')
                unit = unit * 8 + unsigned(text[++i] - '0');
            appendUnit(unit);
        } else {
            // The two strings match by position. A character not in the first stands for itself,
            // which is how an escaped backslash or quote is read.
            static const std::string from = "abfnrtv";
            static const std::string to = "\a\b\f\n\r\t\v";
            const size_t k = from.find(next);
            highSurrogate = 0;
            out += k == std::string::npos ? next : to[k];
        }
    }
    return out;
}

std::string IniFile::escapeValue(const std::string& value)
{
    // As QSettings writes: text outside ASCII and control characters as
    // "\x" and the UTF-16 unit in hex, a hex digit right after such an
    // escape escaped too.
    static const char hex[] = "0123456789abcdef";
    std::string out;
    bool escapeNextIfHex = false;
    auto escapeUnit = [&](unsigned unit) {
        std::string digits;
        // The loop runs at least once, so that a zero character still gets a digit and becomes
        // "\x0".
        do {
            digits.insert(digits.begin(), hex[unit % 16]);
            unit /= 16;
        } while (unit);
        out += "\\x" + digits;
        escapeNextIfHex = true;
    };
    for (size_t i = 0; i < value.size();) {
        size_t length = 1;
        const unsigned cp = decodeAt(value, i, length);
        i += length;
        // The reader takes every hex digit after "\x", so "éa" must be written "\xe9\x61"; as
        // "\xe9a" it would come back as the one unit 0xE9A. The limit of 0x80 is needed because
        // the cast to char cuts larger code points: U+0141 would pass for "A".
        if (escapeNextIfHex && hexValue(char(cp)) >= 0 && cp < 0x80) {
            escapeUnit(cp);
            continue;
        }
        escapeNextIfHex = false;
        switch (cp) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            if (cp < 0x20 || cp >= 0x7F) {
                if (cp >= 0x10000) {
                    escapeUnit(0xD800 + ((cp - 0x10000) >> 10));
                    escapeUnit(0xDC00 + ((cp - 0x10000) & 0x3FF));
                } else {
                    escapeUnit(cp);
                }
            } else {
                out += char(cp);
            }
        }
    }
    // parse() trims the raw value, so spaces at either end survive only inside quotes. QSettings
    // would also split an unquoted value at its commas into a list.
    const bool quote = !value.empty() && (value.front() == ' ' || value.back() == ' ' ||
                                          value.find_first_of(";,=") != std::string::npos);
    return quote ? '"' + out + '"' : out;
}

// Every line is stored, also blank lines, comments and lines without "=", because writeValue()
// writes the file back from them.
IniFile IniFile::parse(const std::string& text)
{
    IniFile ini;
    std::string group;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        // getline() removes only the line feed, so a Windows line end leaves its carriage return
        // here.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        Line line;
        line.text = raw;
        const std::string t = trimmed(raw);
        if (!t.empty() && t.front() == '[' && t.back() == ']') {
            group = unescapeKey(t.substr(1, t.size() - 2));
            line.isGroup = true;
        } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
            // The first "=" is the separator, since one inside a key is escaped; later ones belong
            // to the value.
            const size_t eq = t.find('=');
            if (eq != std::string::npos) {
                line.key = groupPrefix(group) + unescapeKey(trimmed(t.substr(0, eq)));
                ini.m_values[line.key] = trimmed(t.substr(eq + 1));
            }
        }
        // Blank and comment lines get the current group too, so writeValue() can tell where a
        // group's section ends.
        line.group = group;
        ini.m_lines.push_back(std::move(line));
    }
    return ini;
}

std::optional<IniFile> IniFile::read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    // An empty file gives an IniFile without values, not nullopt.
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

std::optional<std::string> IniFile::value(const std::string& key) const
{
    const auto it = m_values.find(key);
    if (it == m_values.end())
        return std::nullopt;
    return unescapeValue(it->second);
}

bool IniFile::writeValue(const std::string& path, const std::string& key, const std::string& value)
{
    // A missing file starts as an empty one and is created below.
    IniFile ini = read(path).value_or(IniFile());
    const std::string escaped = escapeValue(value);
    const std::string group = parentOf(key);
    const std::string name = key.substr(group.empty() ? 0 : group.size() + 1);

    bool done = false;
    // The line that holds the key, wherever its group splits the path.
    for (Line& line : ini.m_lines) {
        // Full keys are compared, so "A/B/C" is found both as "B\C" under [A] and as "C" under
        // [A\B].
        if (!line.isGroup && line.key == key) {
            const size_t eq = line.text.find('=');
            // The text up to and including "=" stays, and with it the key's own spelling in the
            // file.
            line.text = line.text.substr(0, eq + 1) + escaped;
            done = true;
            break;
        }
    }
    // Else the end of the key's own group, else a new group at the end.
    if (!done) {
        Line added;
        added.text = escapeKey(name) + "=" + escaped;
        size_t insertAt = ini.m_lines.size();
        bool found = false;
        for (size_t i = 0; i < ini.m_lines.size(); ++i) {
            const Line& line = ini.m_lines[i];
            // Comparing prefixes makes the lines before the first group and those under [General]
            // the same group.
            const bool inGroup = groupPrefix(line.group) == groupPrefix(group);
            if (inGroup && (line.isGroup || found)) {
                found = true;
                // Only lines with text move the insertion point, so the blank lines that separate
                // this group from the next stay below the new key.
                if (!trimmed(line.text).empty())
                    insertAt = i + 1;
            } else if (found) {
                break;
            }
        }
        if (!found && !group.empty()) {
            // A blank line sets the new group apart, unless the file is empty or already ends with
            // one.
            if (!ini.m_lines.empty() && !trimmed(ini.m_lines.back().text).empty())
                ini.m_lines.push_back(Line());
            Line header;
            header.text = "[" + escapeKey(group) + "]";
            header.isGroup = true;
            ini.m_lines.push_back(header);
            insertAt = ini.m_lines.size();
        } else if (!found) {
            insertAt = 0; // top-level keys stand before the first group
        }
        ini.m_lines.insert(ini.m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), added);
    }

    const std::string folder = parentOf(path);
    if (!folder.empty())
        Folders::makePath(folder);
    // The temporary file lies in the target's folder because rename() replaces a file in one step
    // only within a file system. The process id keeps two programs that write at once from sharing
    // it.
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const Line& line : ini.m_lines)
            out << line.text << '\n';
        // Buffered text may fail only when it reaches the disk, so it is flushed before the stream
        // is checked. The end of the block closes the file before the rename.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace Vesk::Os
