/*
 * Tests how the text-view back-end is found, bound and preloaded. Started normally, main() hands
 * over to Qt Test, which starts this program again for each table row, with a temporary directory
 * as its root. The child goes through runScenario() to one scenario function, which puts libraries
 * and settings under g_root, calls the getters or builds the widget or runner, and returns 0 or 1
 * as the exit code. Files and settings must be in place before the first binding call, because the
 * outcome of that call lasts for the whole process.
 */
#include "Vesk/UI/Core/AppRunner/AppRunner.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"

#include "core/controller/ApplicationController.h"
#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <dlfcn.h>

// The back-end is bound once per process, so every case runs in a process of
// its own: the test re-runs itself with "--scenario <name> <root>".
namespace {

// Set by runScenario() before a scenario starts, and still empty in the parent process.
QString g_root;

QString moduleFile(const QString& name)
{
    return g_root + "/Bin/Vesk/lib" + name + ".so";
}

// fakeEnv is the name of an environment variable that holds the path of a built fake. The old file
// is removed first because QFile::copy() does not overwrite.
void install(const char* fakeEnv, const QString& name)
{
    QDir().mkpath(g_root + "/Bin/Vesk");
    QFile::remove(moduleFile(name));
    QFile::copy(qEnvironmentVariable(fakeEnv), moduleFile(name));
}

// The file a bound function lives in.
QString fileOf(const void* function)
{
    Dl_info info{};
    return dladdr(function, &info) && info.dli_fname ? QFileInfo(info.dli_fname).fileName() : QString();
}

template <class F> F fakeExport(const QString& name, const char* symbol)
{
    // QLibrary does not unload when it is destroyed, and opening a path already loaded gives the
    // same image. The counters read here are therefore the ones the bound back-end changed.
    QLibrary lib(moduleFile(name));
    return reinterpret_cast<F>(lib.resolve(symbol));
}

int fail(const char* why)
{
    std::printf("FAILED: %s\n", why);
    return 1;
}

int missingModule()
{
    using namespace Vesk::UI::Core;
    // The first round makes the failed attempt, the second checks that the getters still give null
    // afterwards.
    for (int i = 0; i < 2; ++i)
        if (getILazyTextViewFactoryInstanceFunction() || getIWebEngineViewFactoryInstanceFunction())
            return fail("a getter gave a function without a module");
    // With nothing bound this has to return quietly; a crash would fail the scenario.
    loadWebEngineDependencies();
    // The module appears later: it is never looked for again.
    install("FAKE_WEBENGINE", "Vesk.UI.LazyWebEngine");
    if (getILazyTextViewFactoryInstanceFunction() || getIWebEngineViewFactoryInstanceFunction())
        return fail("a second load was attempted");
    return 0;
}

// A back-end missing, damaged or without its export: the pane that would
// hold the text says which, and how to put it back.
int brokenModule(int argc, char** argv, const QString& how)
{
    using namespace Vesk::UI::Core;
    const QString name = "Vesk.UI.LazyWebEngine";
    QDir().mkpath(g_root + "/Bin/Vesk");
    QString expected;
    const QString repair =
        " Repair the installation from the menu entry \"Vesk\u00A0Reader\" to put it back.";
    if (how == "missing") {
        expected = "The text view is missing: the file \u2066libVesk.UI.LazyWebEngine.so\u2069 is not in the "
                   "installation.";
    } else if (how == "damaged") {
        // The file starts with the ELF magic but has no valid header after it, so it exists and
        // yet the loader rejects it.
        Vesk::Testing::writeTestFile(moduleFile(name), "\177ELF damaged");
        expected =
            "The text view is damaged: the file \u2066libVesk.UI.LazyWebEngine.so\u2069 cannot be loaded.";
    } else {
        // A real library that loads but lacks the expected exports, which separates this case from
        // a damaged file.
        QFile::copy(Vesk::Testing::buildRoot() + "/Bin/Vesk/libVesk.Update.Archive.so", moduleFile(name));
        expected = "The text view is damaged: the file \u2066libVesk.UI.LazyWebEngine.so\u2069 lacks what "
                   "the program "
                   "needs of it.";
    }
    QApplication app(argc, argv);
    LazyTextViewWidget holder;
    // No event loop runs here, so the label has to exist once the constructor has returned.
    auto* label = holder.findChild<QLabel*>("textViewFailureLabel");
    if (!label)
        return fail("the pane says nothing");
    if (label->text() != expected + repair) {
        std::printf("said: %s\n", qUtf8Printable(label->text()));
        return fail("the pane does not say what is wrong");
    }
    return 0;
}

int webEngineModule()
{
    using namespace Vesk::UI::Core;
    install("FAKE_WEBENGINE", "Vesk.UI.LazyWebEngine");
    auto lazy = getILazyTextViewFactoryInstanceFunction();
    auto web = getIWebEngineViewFactoryInstanceFunction();
    if (!lazy || !web)
        return fail("exports not bound");
    if (fileOf(reinterpret_cast<void*>(lazy)) != "libVesk.UI.LazyWebEngine.so")
        return fail("bound from the wrong file");
    // Calling through the pointers shows they are usable; the fakes return empty pointers.
    if (lazy() || web())
        return fail("the stand-in factories are empty");
    loadWebEngineDependencies();
    loadWebEngineDependencies();
    // Each call must reach the back-end: two calls give a count of 2, so a once-only guard in the
    // loader would fail here.
    if (fakeExport<int (*)()>("Vesk.UI.LazyWebEngine", "fakeLoadDependenciesCalls")() != 2)
        return fail("loadDependencies not called");
    return 0;
}

int simpleTextViewBySwitch()
{
    using namespace Vesk::UI::Core;
    // Both back-ends are present, so the switch decides and not which file happens to exist.
    install("FAKE_WEBENGINE", "Vesk.UI.LazyWebEngine");
    install("FAKE_SIMPLETEXTVIEW", "Vesk.UI.SimpleTextView");
    // The temporary QSettings writes its file when destroyed at the end of this statement, before
    // the getter runs.
    QSettings(g_root + "/Bin/edition.ini", QSettings::IniFormat).setValue("Switches/41", true);
    auto lazy = getILazyTextViewFactoryInstanceFunction();
    if (!lazy || fileOf(reinterpret_cast<void*>(lazy)) != "libVesk.UI.SimpleTextView.so")
        return fail("switch 41 must bind the text-browser back-end");
    loadWebEngineDependencies(); // it has none: nothing happens
    return 0;
}

// The preloader starts at the first close-splash signal, once, and calls the
// back-end about two seconds later on a thread of its own.
int preloader(int argc, char** argv, bool withLoadDependencies)
{
    install("FAKE_WEBENGINE", "Vesk.UI.LazyWebEngine");
    if (!withLoadDependencies) {
        install("FAKE_SIMPLETEXTVIEW", "Vesk.UI.SimpleTextView");
        QSettings(g_root + "/Bin/edition.ini", QSettings::IniFormat).setValue("Switches/41", true);
    }
    Vesk::UI::AppRunner runner(argc, argv, "PreloadApp");
    qint64 signalled = 0;
    runner.setMainWindowFactory([] { return new QWidget; }, false);
    // The first signal comes at about 100 ms, so the load is due near 2100 ms. If the signal at
    // 1000 ms started another, it would land near 3000 ms, still before the exit at 3500 ms, and
    // the count would be 2.
    runner.setBeforeExecFunction([&signalled] {
        QTimer::singleShot(100, [&signalled] {
            signalled = QDateTime::currentMSecsSinceEpoch();
            emit Vesk::ApplicationController::instance()->closeSplash(true);
            emit Vesk::ApplicationController::instance()->closeSplash(false);
        });
        QTimer::singleShot(1000, [] { emit Vesk::ApplicationController::instance()->closeSplash(true); });
        QTimer::singleShot(3500, [] { QCoreApplication::exit(0); });
        return true;
    });
    runner.run();
    // The web engine fake is installed in both variants, so its counter can be read even when
    // switch 41 selects the other back-end; it must then be 0.
    const int calls = fakeExport<int (*)()>("Vesk.UI.LazyWebEngine", "fakeLoadDependenciesCalls")();
    if (!withLoadDependencies)
        return calls == 0 ? 0 : fail("the text-browser back-end has no loadDependencies to call");
    if (calls != 1)
        return fail("loadDependencies must run exactly once");
    if (!fakeExport<bool (*)()>("Vesk.UI.LazyWebEngine", "fakeLoadedOffGuiThread")())
        return fail("loadDependencies ran on the GUI thread");
    const qint64 delay = fakeExport<qint64 (*)()>("Vesk.UI.LazyWebEngine", "fakeLoadTime")() - signalled;
    std::printf("preloader delay %lld ms\n", static_cast<long long>(delay));
    // The lower bound leaves 100 ms for timer tolerance. A signal at 100 ms and a load at 2150 ms
    // give 2050, which passes.
    return delay >= 1900 && delay < 3300 ? 0 : fail("loadDependencies not about 2 s after the first signal");
}

int runScenario(int argc, char** argv)
{
    const QString scenario = argv[2];
    g_root = argv[3];
    Vesk::Settings::setApplicationDirPath(g_root);
    if (scenario == "missing")
        return missingModule();
    // The prefix has seven characters, so "broken-damaged" passes on "damaged". The argument count
    // of 1 keeps the scenario arguments from QApplication.
    if (scenario.startsWith("broken-"))
        return brokenModule(1, argv, scenario.mid(7));
    if (scenario == "webengine")
        return webEngineModule();
    if (scenario == "switch41")
        return simpleTextViewBySwitch();
    if (scenario == "preloader")
        return preloader(1, argv, true);
    if (scenario == "preloader-switch41")
        return preloader(1, argv, false);
    return fail("unknown scenario");
}

} // namespace

class TestTextViewModule : public QObject
{
    Q_OBJECT
private slots:
    void scenarios_data()
    {
        QTest::addColumn<QString>("scenario");
        for (const char* s : {"missing", "broken-missing", "broken-damaged", "broken-no-export", "webengine",
                              "switch41", "preloader", "preloader-switch41"})
            QTest::newRow(s) << QString(s);
    }
    void scenarios()
    {
        QFETCH(QString, scenario);
        // A new directory for each row keeps libraries and settings of one scenario out of the
        // next.
        QTemporaryDir root;
        QString output;
        const int code = Vesk::Testing::runSelf({"--scenario", scenario, root.path()}, &output);
        QVERIFY2(code == 0, qPrintable(output));
    }
};

int main(int argc, char** argv)
{
    // The child branches off before QCoreApplication is created, since Qt allows one application
    // object per process and brokenModule() makes its own.
    if (argc == 4 && QByteArray(argv[1]) == "--scenario")
        return runScenario(argc, argv);
    Vesk::Testing::isolateUserFolders();
    QCoreApplication app(argc, argv);
    TestTextViewModule test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_textviewmodule.moc"
