/*
 * Answers whether an option was given and with what value, by matching the arguments against a
 * fixed table of numbers and names. A query turns the number into its name, fetches the argument
 * list and looks for the first argument that fits; the value then comes from that argument or the
 * one after it. The list is either the one set explicitly, held under a mutex, or the application
 * object's.
 */
#include "core/base/CommandLine.h"

#include <QCoreApplication>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>

#include <optional>

namespace Vesk::CommandLine {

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

// Name -> number, in ascending name order, built once.
const QMap<QByteArray, int>& nameTable()
{
    static const QMap<QByteArray, int> table =
        detail::buildOptionMap(std::begin(kOptions), std::end(kOptions));
    return table;
}

// Guards g_args, which stays unset until a list is given; an empty list counts as given and still
// replaces the application's.
QMutex g_argsMutex;
std::optional<QStringList> g_args;

// The option text of an argument ("-Name=value" -> "Name"), or nothing.
std::optional<QString> optionText(const QString& arg, QString* inlineValue)
{
    // The double dash is tested first, or "--Name" would be cut to "-Name".
    QString body;
    if (arg.startsWith(QLatin1String("--")))
        body = arg.mid(2);
    else if (arg.startsWith(QLatin1Char('-')) || arg.startsWith(QLatin1Char('/')))
        body = arg.mid(1);
    else
        return std::nullopt;
    // Only the first "=" splits: "-DataPath=a=b" yields "DataPath" and "a=b".
    const int eq = body.indexOf(QLatin1Char('='));
    if (inlineValue)
        *inlineValue = eq >= 0 ? body.mid(eq + 1) : QString();
    return eq >= 0 ? body.left(eq) : body;
}

bool nameMatches(const QByteArray& name, const QString& text)
{
    const QString n = QString::fromLatin1(name);
    if (!n.contains(QLatin1Char('*')))
        return n.compare(text, Qt::CaseInsensitive) == 0;
    // The converted pattern is anchored at both ends, so "*test" fits "test" and "mytest" but not
    // "tests".
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(n),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(text).hasMatch();
}

// Tells a following option from a value: "/tmp/data" starts like an option but fits no name, so it
// can still be a value.
bool isKnownOption(const QString& arg)
{
    const auto text = optionText(arg, nullptr);
    if (!text)
        return false;
    for (auto it = nameTable().begin(); it != nameTable().end(); ++it)
        if (nameMatches(it.key(), *text))
            return true;
    return false;
}

// Index of the argument that names the option, or -1.
int find(int option, const QStringList& args, QString* inlineValue)
{
    // A number without a name in the table, such as 3, is never found.
    const QByteArray name = optionName(option);
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < args.size(); ++i) {
        const auto text = optionText(args.at(i), inlineValue);
        if (text && nameMatches(name, *text))
            return i;
    }
    return -1;
}

} // namespace

namespace detail {
QMap<QByteArray, int> buildOptionMap(const OptionEntry* begin, const OptionEntry* end)
{
    QMap<QByteArray, int> map;
    for (auto it = begin; it != end; ++it) {
        QByteArray name(it->second);
        const int qualifier = name.indexOf("::");
        if (name.size() >= 2 && qualifier >= 0)
            name = name.mid(qualifier + 2);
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
    if (first == map.cend())
        return QByteArray();
    // A second carrier makes the name ambiguous: with a=1 and b=1, number 1 gives an empty name.
    for (auto second = std::next(first); second != map.cend(); ++second)
        if (second.value() == number)
            return QByteArray();
    return first.key();
}
} // namespace detail

QByteArray optionName(int option)
{
    return detail::nameOf(nameTable(), option);
}

bool isOptionName(const QString& text)
{
    // Pattern names are passed over, so "attach" is refused here although "-attach" fits the
    // "*attach" entry.
    for (auto it = nameTable().begin(); it != nameTable().end(); ++it)
        if (!it.key().contains('*') && QString::fromLatin1(it.key()).compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void setArguments(const QStringList& args)
{
    QMutexLocker lock(&g_argsMutex);
    g_args = args;
}

QStringList arguments()
{
    {
        QMutexLocker lock(&g_argsMutex);
        if (g_args)
            return *g_args;
    }
    // The first application argument is the program name and is dropped; without an application
    // object the list is empty.
    return QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
}

bool isArgAppear(int option)
{
    return find(option, arguments(), nullptr) >= 0;
}

QString getArgValue(int option, const QString& defaultValue)
{
    // One copy serves the whole lookup, so the index stays valid even if another thread sets a new
    // list.
    const QStringList args = arguments();
    QString inlineValue;
    const int i = find(option, args, &inlineValue);
    if (i < 0)
        return defaultValue;
    // An "=" with nothing after it gives an empty value, not the default.
    if (args.at(i).contains(QLatin1Char('=')))
        return inlineValue;
    // "-AppLanguage de" gives "de", while "-AppLanguage -Logout" gives the default.
    if (i + 1 < args.size() && !isKnownOption(args.at(i + 1)))
        return args.at(i + 1);
    return defaultValue;
}

} // namespace Vesk::CommandLine
