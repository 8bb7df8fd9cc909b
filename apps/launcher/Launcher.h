#pragma once

#include "apps/launcher/splash/Splash.h"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace Vesk::Launcher {

// Strings of the launcher's table ("<program>.appinfo").
enum LauncherString
{
    ModuleNameString = 104,      // the application module, "lib<name>.so" in "Bin"
    ApplicationTypeString = 105, // read by the module
    ApplicationNameString = 106, // names the user's folders and the splash language key
    SplashDirectionString = 107, // "RTL", "LTR", else the language's
    SplashSwitchString = 108,    // empty or "FALSE": no splash
    AnalyticsIdString = 110,     // read by the module
};

// The exit code when the application module or its AppMain is missing.
constexpr int moduleMissingExitCode = 1;

// The command line as one text: the arguments after the program, joined by spaces.
std::string commandLineText(int argc, char** argv);
// True when the command line asks to wait for a debugger ("-*attach" anywhere).
bool wantsDebuggerWait(const std::string& commandLine);
// Prints the process id and waits up to `seconds` for SIGCONT.
void waitForDebugger(int seconds = 60);

// UTF-8 to UTF-32; a byte that starts no valid sequence becomes U+FFFD.
std::wstring fromUtf8(const std::string& text);
// The arguments as UTF-32 wide strings, with a null after the last. Never
// freed: the application may keep them for the life of the process.
wchar_t** wideArguments(int argc, char** argv);
// "/hide_splash" or "-hide_splash", in any case, as an argument after the program.
bool hideSplashRequested(int argc, wchar_t** argv);
// The splash switch (string 108): on unless empty or "FALSE" in any case.
bool splashSwitchOn(const std::string& value);

// The folder of the launcher's own file.
std::string programFolder();
bool fileExists(const std::string& path);
// Loads a library by its absolute path and nothing else; null on failure
// (dlerror() tells why).
void* loadLibraryFromPath(const std::string& path);
// "Name" -> "libName.so".
std::string moduleFileName(const std::string& moduleName);
// The folder below which "Bin/<module file>" lies: the program folder, its
// "00001" or its "Vesk/00001"; nullopt when none holds it.
std::optional<std::string> findModuleFolder(const std::string& programFolder, const std::string& moduleName);

// The splash of one run, the thread that makes and advances it and, once it
// is ended, the thread that takes its window away; used on the main thread
// only.
struct SplashRun
{
    SplashRun() = default;
    SplashRun(const SplashRun&) = delete;
    SplashRun& operator=(const SplashRun&) = delete;
    // Waits until the window is gone.
    ~SplashRun();

    // The splash once its thread has made it; null when none was started.
    CSplash* madeSplash();

    std::unique_ptr<CSplash> splash; // read after madeSplash()
    std::thread thread;
    std::thread closer;
    std::shared_future<void> made;
};
// Starts the splash's thread, which makes and shows the splash and then
// advances it: the application module loads meanwhile.
void startSplash(SplashRun& run, const std::string& directionSetting, const std::string& applicationName);
// The function handed to the application: true fills the bar, false ends the
// splash (its thread has stopped before the splash is deleted); later calls do
// nothing. Valid while `run` lives. Ending returns at once: the full bar's
// 200 ms and the window's end pass on `run.closer`, so that the application
// goes on meanwhile.
std::function<void(bool)> makeCloseSplash(SplashRun& run);

// As root the web engine refuses to start with its sandbox: it is switched
// off (QTWEBENGINE_DISABLE_SANDBOX=1) unless the environment already says,
// with one line on stderr. True when it was switched off here.
bool disableWebSandboxForRoot(bool root);

// A locale the environment names but the system has not generated makes every
// std::locale("") throw, and the search index's paths are converted through
// one: the index could be neither read nor written. Such a start runs in the
// neutral UTF-8 locale (LC_ALL=C.UTF-8), with one line on stderr; the
// interface's language is the program's own setting, not the environment's.
// True when the locale was replaced here.
bool replaceUnusableLocale();

// The launcher: shows the splash, loads the application module from "Bin" and
// runs its AppMain; returns the exit code.
int launcherMain(int argc, char** argv);

} // namespace Vesk::Launcher
