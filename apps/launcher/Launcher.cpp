#include "apps/launcher/Launcher.h"

#include "apps/launcher/AppMain.h"
#include "platform/os/qtfree/AppInfo.h"
#include "platform/os/qtfree/Folders.h"
#include "platform/os/qtfree/StartupTrace.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <cwchar>
#include <locale>
#include <stdexcept>

#include <dlfcn.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vesk::Launcher {

namespace {
bool equalsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool equalsNoCase(const wchar_t* a, const wchar_t* b)
{
    for (; *a && *b; ++a, ++b) {
        const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
        if (lower(*a) != lower(*b))
            return false;
    }
    return *a == *b;
}

std::string launcherString(int id)
{
    return Os::AppInfo::programString(id);
}
} // namespace

std::string commandLineText(int argc, char** argv)
{
    std::string text;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            text += ' ';
        text += argv[i];
    }
    return text;
}

bool wantsDebuggerWait(const std::string& commandLine)
{
    return commandLine.find("-*attach") != std::string::npos;
}

void waitForDebugger(int seconds)
{
    sigset_t wanted;
    sigset_t previous;
    sigemptyset(&wanted);
    sigaddset(&wanted, SIGCONT);
    // Blocked, SIGCONT stays pending until taken below (a stopped process is
    // continued all the same).
    pthread_sigmask(SIG_BLOCK, &wanted, &previous);
    std::fprintf(stderr, "Wait For Debugger: process %d waits up to %d s for SIGCONT (kill -CONT %d)\n",
                 int(::getpid()), seconds, int(::getpid()));
    std::fflush(stderr);
    timespec timeout{seconds, 0};
    while (sigtimedwait(&wanted, nullptr, &timeout) < 0 && errno == EINTR) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

std::wstring fromUtf8(const std::string& text)
{
    std::wstring out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80             ? 1
                        : (c & 0xE0) == 0xC0 ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are no text.
        static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (cp < least[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)))
            valid = false;
        if (!valid) {
            out += wchar_t(0xFFFD);
            ++i;
            continue;
        }
        out += wchar_t(cp);
        i += length;
    }
    return out;
}

wchar_t** wideArguments(int argc, char** argv)
{
    auto** vector = new wchar_t*[size_t(argc) + 1];
    for (int i = 0; i < argc; ++i) {
        const std::wstring arg = fromUtf8(argv[i]);
        vector[i] = new wchar_t[arg.size() + 1];
        std::wmemcpy(vector[i], arg.c_str(), arg.size() + 1);
    }
    vector[argc] = nullptr;
    return vector;
}

bool hideSplashRequested(int argc, wchar_t** argv)
{
    for (int i = 1; i < argc; ++i)
        if (equalsNoCase(argv[i], L"/hide_splash") || equalsNoCase(argv[i], L"-hide_splash"))
            return true;
    return false;
}

bool splashSwitchOn(const std::string& value)
{
    return !value.empty() && !equalsNoCase(value, "FALSE");
}

std::string programFolder()
{
    const std::string path = Os::Folders::programFile();
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

bool fileExists(const std::string& path)
{
    struct stat st
    {
    };
    return ::stat(path.c_str(), &st) == 0;
}

void* loadLibraryFromPath(const std::string& path)
{
    // A path without a leading "/" would let the loader search for the file.
    if (path.empty() || path.front() != '/')
        return nullptr;
    // Functions are bound as they are first called, as for a program the
    // system starts: binding all of them at once made the module's load the
    // longest step before the application's start, for many that the start
    // never calls. Data references are still bound, and checked, here.
    return ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
}

std::string moduleFileName(const std::string& moduleName)
{
    return "lib" + moduleName + ".so";
}

std::optional<std::string> findModuleFolder(const std::string& programFolder, const std::string& moduleName)
{
    const std::string file = "/Bin/" + moduleFileName(moduleName);
    for (const char* below : {"", "/00001", "/Vesk/00001"}) {
        const std::string folder = programFolder + below;
        if (fileExists(folder + file))
            return folder;
    }
    return std::nullopt;
}

void startSplash(SplashRun& run, const std::string& directionSetting, const std::string& applicationName)
{
    // The language the setup left is taken over here, before the application
    // can read it; the splash's thread then only reads it.
    splashLanguage(applicationName);
    std::promise<void> made;
    run.made = made.get_future().share();
    run.thread = std::thread([&run, made = std::move(made), directionSetting, applicationName]() mutable {
        run.splash = std::make_unique<CSplash>(directionSetting, applicationName);
        Os::startupMark("splash");
        made.set_value();
        splashProgressLoop(run.splash.get());
    });
}

CSplash* SplashRun::madeSplash()
{
    if (made.valid())
        made.wait();
    return splash.get();
}

std::function<void(bool)> makeCloseSplash(SplashRun& run)
{
    return [&run](bool fill) {
        if (!run.madeSplash())
            return;
        if (fill) {
            run.splash->fillBar();
            return;
        }
        // The thread leaves its loop and ends before the splash goes away.
        run.splash->postQuit();
        if (run.thread.joinable())
            run.thread.join();
        // Drawing the full bar (some milliseconds) and the 200 ms it stays up
        // would stop the application's first paint and its web engine, so
        // they pass on a thread of its own, which the window's connection is
        // handed to. The splash stays above the application's window, which
        // paints meanwhile and shows once the splash has gone.
        const bool hold = run.splash->hasWindow() && !run.splash->ticksFilledBar();
        if (hold)
            run.splash->raise();
        if (run.closer.joinable())
            run.closer.join();
        run.closer = std::thread([splash = std::move(run.splash), hold]() mutable {
            if (hold) {
                splash->fillBar();
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            splash.reset();
            Os::startupMark("splash-closed");
        });
    };
}

SplashRun::~SplashRun()
{
    if (closer.joinable())
        closer.join();
}

bool disableWebSandboxForRoot(bool root)
{
    const char* set = std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (!root || (set && *set))
        return false;
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    std::fprintf(stderr, "Launcher: running as root, the web engine's sandbox is off\n");
    return true;
}

namespace {
bool environmentLocaleUsable()
{
    try {
        std::locale("");
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}
} // namespace

bool replaceUnusableLocale()
{
    if (environmentLocaleUsable())
        return false;
    ::setenv("LC_ALL", "C.UTF-8", 1);
    if (!environmentLocaleUsable())
        ::setenv("LC_ALL", "C", 1);
    std::fprintf(stderr, "Launcher: the environment's locale is not installed on this system; running in %s\n",
                 std::getenv("LC_ALL"));
    return true;
}

int launcherMain(int argc, char** argv)
{
    Os::startupMark("launcher");
    // Before any thread starts: the environment is not changed under one.
    disableWebSandboxForRoot(::geteuid() == 0);
    replaceUnusableLocale();
    if (wantsDebuggerWait(commandLineText(argc, argv)))
        waitForDebugger();

    wchar_t** arguments = wideArguments(argc, argv);
    const bool hideSplash = hideSplashRequested(argc, arguments);

    const std::string splashSwitch = launcherString(SplashSwitchString);
    const std::string splashDirection = launcherString(SplashDirectionString);
    SplashRun run;
    if (splashSwitchOn(splashSwitch) && !hideSplash)
        startSplash(run, splashDirection, launcherString(ApplicationNameString));
    else
        Os::startupMark("splash");
    const std::function<void(bool)> closeSplash = makeCloseSplash(run);

    const std::string moduleName = launcherString(ModuleNameString);
    std::string folder = programFolder();
    if (equalsNoCase(moduleName, "Dashboard")) {
        const auto found = findModuleFolder(folder, moduleName);
        if (!found) {
            std::fprintf(stderr, "Launcher: %s is in none of the folders below %s\n",
                         moduleFileName(moduleName).c_str(), folder.c_str());
            closeSplash(false);
            return -1;
        }
        folder = *found;
    }

    const std::string modulePath = folder + "/Bin/" + moduleFileName(moduleName);
    void* module = moduleName.empty() ? nullptr : loadLibraryFromPath(modulePath);
    Os::startupMark("module-loaded");
    int exitCode = moduleMissingExitCode;
    if (!module) {
        const char* reason =
            moduleName.empty() ? "the launcher's string table names no module (string 104)" : ::dlerror();
        std::fprintf(stderr, "Launcher: cannot load the application module %s: %s\n", modulePath.c_str(),
                     reason ? reason : "unknown error");
    } else if (auto appMain = reinterpret_cast<decltype(&AppMain)>(::dlsym(module, "AppMain"))) {
        // The module stays loaded: its code may run until the process ends.
        exitCode = appMain(argc, arguments, closeSplash);
    } else {
        std::fprintf(stderr, "Launcher: the application module %s has no AppMain\n", modulePath.c_str());
        ::dlclose(module);
    }
    // A splash the application left up ends here, as closeSplash(false) ends it.
    closeSplash(false);
    return exitCode;
}

} // namespace Vesk::Launcher
