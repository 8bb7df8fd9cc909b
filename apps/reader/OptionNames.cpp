/*
 * Turns an option's number into its name. The first lookup builds a map from the table, keyed by
 * name, and later lookups reuse it. As the map is keyed by name, finding a number means a scan
 * over its values.
 */
#include "apps/reader/OptionNames.h"

#include <utility>

namespace Reader {

namespace {

// The option table shared with the updater, by number (3 and 4 are free).
constexpr detail::OptionEntry kOptions[] = {
    {0, "*attach"},
    {1, "*test"},
    {2, "*TestDownloadAllBooks"},
    {5, "FullDump"},
    {6, "Logout"},
    {7, "reset_data"},
    {8, "hide_splash"},
    {9, "AppType"},
    {10, "AppLanguage"},
    {11, "ImportLog"},
    {12, "FastImport"},
    {13, "Logging"},
    {14, "Portable"},
    {15, "Import"},
    {16, "ShowImportUi"},
    {17, "IgnoreSearchIndexing"},
    {18, "SearchReIndexing"},
    {19, "IndexDedazed"},
    {20, "DataPath"},
    {21, "ImportLogPath"},
    {22, "ResetSettings"},
    {23, "IndexSubjectTree"},
    {24, "Qt_AA_ShareOpenGLContexts"},
    {25, "Qt_AA_EnableHighDpiScaling"},
    {26, "Qt_AA_UseDesktopOpenGL"},
    {27, "Qt_AA_UseOpenGLES"},
    {28, "Qt_AA_UseSoftwareOpenGL"},
    {29, "AutoOpenGL"},
    {30, "RedirectHttpsToHttp"},
};

} // namespace

namespace detail {
QMap<QByteArray, int> buildOptionMap(const OptionEntry* begin, const OptionEntry* end)
{
    QMap<QByteArray, int> map;
    for (auto it = begin; it != end; ++it) {
        QByteArray name(it->second);
        const int qualifier = name.indexOf("::");
        // A "::" found at index 2, as in "Qt::Name", keeps the text from index 4, "Name"; without
        // one, indexOf gives -1 and the name stays whole.
        if (name.size() >= 2 && qualifier >= 0)
            name = name.mid(qualifier + 2);
        // QMap's insert would replace the number of a name already there.
        if (!map.contains(name))
            map.insert(name, it->first);
    }
    return map;
}

QByteArray nameOf(const QMap<QByteArray, int>& map, int number)
{
    auto first = map.cbegin();
    while (first != map.cend() && first.value() != number)
        ++first;
    // Number 3, which the table skips, ends here.
    if (first == map.cend())
        return QByteArray();
    // The scan goes on behind the first match, since a number shared by two names cannot be
    // resolved to either.
    for (auto second = std::next(first); second != map.cend(); ++second)
        if (second.value() == number)
            return QByteArray();
    return first.key();
}
} // namespace detail

QByteArray optionName(int number)
{
    // Built on the first call, once even if threads race for it; afterwards it is only read.
    static const QMap<QByteArray, int> table =
        detail::buildOptionMap(std::begin(kOptions), std::end(kOptions));
    return detail::nameOf(table, number);
}

} // namespace Reader
