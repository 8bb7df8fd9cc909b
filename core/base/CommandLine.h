#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <utility>

namespace Vesk::CommandLine {

// Options by number; the numbers are shared with the updater program.
enum CommandLineArgs
{
    attach = 0,
    test = 1,
    TestDownloadAllBooks = 2,
    FullDump = 5,
    Logout = 6,
    reset_data = 7,
    hide_splash = 8,
    AppType = 9,
    AppLanguage = 10,
    ImportLog = 11,
    FastImport = 12,
    Logging = 13,
    Portable = 14,
    Import = 15,
    ShowImportUi = 16,
    IgnoreSearchIndexing = 17,
    SearchReIndexing = 18,
    IndexDedazed = 19,
    DataPath = 20,
    ImportLogPath = 21,
    ResetSettings = 22,
    IndexSubjectTree = 23,
    Qt_AA_ShareOpenGLContexts = 24,
    Qt_AA_EnableHighDpiScaling = 25,
    Qt_AA_UseDesktopOpenGL = 26,
    Qt_AA_UseOpenGLES = 27,
    Qt_AA_UseSoftwareOpenGL = 28,
    AutoOpenGL = 29,
    RedirectHttpsToHttp = 30
};

// The name of an option number; empty when no name, or more than one name,
// carries it.
VESK_EXPORT QByteArray optionName(int option);

// True when the text is the name of an option of the table (any letter case),
// written bare, without "-", "--" or "/".
VESK_EXPORT bool isOptionName(const QString& text);

namespace detail {
using OptionEntry = std::pair<int, const char*>;
// A map from name to number: a name with "::" is entered by the part after
// its first "::"; a name already there keeps its first number.
VESK_EXPORT QMap<QByteArray, int> buildOptionMap(const OptionEntry* begin, const OptionEntry* end);
// The first name, in name order, that carries the number; empty when there
// is none or a second one.
VESK_EXPORT QByteArray nameOf(const QMap<QByteArray, int>& map, int number);
} // namespace detail

// Options are written "-Name", "--Name" or "/Name", in any letter case; a
// value follows as "=value" or as the next argument unless that is an option
// itself. A name holding "*" is a pattern.
VESK_EXPORT bool isArgAppear(int option);
VESK_EXPORT QString getArgValue(int option, const QString& defaultValue = QString());

// The arguments read (without the program name). By default those of the
// application object; set explicitly by programs without one, and by tests.
VESK_EXPORT void setArguments(const QStringList& arguments);
VESK_EXPORT QStringList arguments();

} // namespace Vesk::CommandLine
