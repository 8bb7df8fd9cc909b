// The reader module's entry: the launcher loads the module from "Bin" and
// runs the whole reader through AppMain.
#include "apps/launcher/AppMain.h"
#include "apps/reader/BookStore.h"
#include "apps/reader/MainWindow.h"

#include "core/settings/Settings.h"
#include "core/settings/StringResource.h"
#include "platform/os/qtfree/StartupTrace.h"

#include "Vesk/UI/AppBase/AppRunner.h"

#include <QGuiApplication>

#include <cstdio>

namespace {
// The launcher's string table.
constexpr int kApplicationType = 105;
constexpr int kApplicationName = 106;
constexpr int kAnalyticsId = 110;
// The menu entry the setup writes ("Vesk.desktop", the medium's
// ExeShortcutName): the desktop finds the reader's windows and its
// launcher-entry progress under that entry.
const char* const kDesktopFileName = "Vesk";

std::function<QWidget*()> createReaderMainWindow(const QString& windowId)
{
    return [windowId]() -> QWidget* { return new MainWindow(windowId, QString(), nullptr); };
}
} // namespace

extern "C" int AppMain(int argc, wchar_t** argv, std::function<void(bool)> closeSplash)
{
    Vesk::Os::startupMark("app-main");
    Vesk::Settings::instance()->setUserDataPath_4_ApplicationDataPath(true);
    const QString applicationName = Vesk::LoadStringFromResource(nullptr, kApplicationName);
    const QString analyticsId = Vesk::LoadStringFromResource(nullptr, kAnalyticsId);
    const QString applicationType = Vesk::LoadStringFromResource(nullptr, kApplicationType);
    const QString windowId = analyticsId + (QStringLiteral("*%*") + applicationType);

    Reader::bindBookStore();
    Reader::bindSearchEngine();
    // Nothing may leave the module's entry: the launcher only takes a code.
    try {
        AppBase::AppRunner runner(argc, argv, applicationName, true);
        QGuiApplication::setDesktopFileName(QLatin1String(kDesktopFileName));
        runner.setMainWindowFactory(createReaderMainWindow(windowId), false);
        runner.setThemeFileName(QStringLiteral("Bin/Vesk.UI.Theme.bin"));
        runner.setCloseSplashFunction(closeSplash);
        // The launcher only hands the code on: nothing after the module's
        // return needs the libraries' teardown.
        runner.setEndProcessWhenSaved(true);
        return runner.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The reader stopped on an error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "The reader stopped on an unknown error.\n");
    }
    return 1;
}
