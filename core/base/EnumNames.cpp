/*
 * Keeps one name table per enumeration type, found by the type's key. Lookups and registrations go
 * through table(), which runs the type's initialiser the first time; the initialiser calls
 * registerEnumName(), which comes back into table() and gets the same half-filled table.
 */
#include "core/base/EnumNames.h"

#include <map>
#include <mutex>
#include <vector>

namespace Vesk::detail {

namespace {
std::string asciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

// byName answers lookups in lower case, while inOrder keeps the spelling and order of registration
// for the way back from value to name.
struct Table
{
    bool initialising = false;
    bool initialised = false;
    std::map<std::string, int> byName; // keyed by the lower-cased name
    std::vector<std::pair<int, std::string>> inOrder;
};

// Recursive because an initialiser registers names while its thread already holds the lock.
std::recursive_mutex g_mutex;
std::map<std::string, Table>& tables()
{
    static std::map<std::string, Table> t;
    return t;
}

// The table of a type, filled once; the flag stops a registration made by the
// initialiser from starting the initialiser again.
Table& table(const char* typeKey, EnumInit init)
{
    // Map references stay valid when other types are added, so an initialiser may touch another
    // table.
    Table& t = tables()[typeKey];
    if (!t.initialised && !t.initialising) {
        t.initialising = true;
        init();
        t.initialising = false;
        t.initialised = true;
    }
    return t;
}
} // namespace

void registerEnumName(const char* typeKey, EnumInit init, int value, const char* literal)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Table& t = table(typeKey, init);
    std::string name = literal ? literal : "";
    const auto sep = name.find("::");
    if (sep != std::string::npos)
        name = name.substr(sep + 2);
    // After "Red" as 1, "red" as 2 is dropped from both, so 2 gains no name.
    if (t.byName.emplace(asciiLower(name), value).second)
        t.inOrder.emplace_back(value, name);
}

bool enumValue(const char* typeKey, EnumInit init, const std::string& name, int* value)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    const Table& t = table(typeKey, init);
    const auto it = t.byName.find(asciiLower(name));
    // On a miss the caller's value is left untouched.
    if (it == t.byName.end())
        return false;
    *value = it->second;
    return true;
}

std::string enumName(const char* typeKey, EnumInit init, int value)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    for (const auto& [v, n] : table(typeKey, init).inOrder)
        if (v == value)
            return n;
    return {};
}

int enumNameCount(const char* typeKey, EnumInit init)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    return int(table(typeKey, init).byName.size());
}

} // namespace Vesk::detail
