// The shell binds the web-engine back-end of the installation by absolute
// path, before the application object exists, so that the back-end's URL
// schemes are declared in time; its factories make the module's views and
// its loadDependencies preloads the engine. This test does not link the
// module: it reaches it only as the shell does.
#include "Vesk/UI/Core/AppRunner/AppRunner.h"
#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextView.h"
#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"
#include "Vesk/UI/Core/TextViewModule/TextViewModule.h"

#include "core/settings/AppConfig.h"
#include "tests/support/TestSupport.h"

#include <QVBoxLayout>
#include <QWebEngineUrlScheme>

#include <dlfcn.h>

namespace {

// Returns 1 so that a step can end the scenario with `return fail(...)`. QVERIFY cannot serve
// there, since it returns without the exit code the function owes.
int fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

// dladdr finds the loaded object that contains an address, which shows the library a function
// pointer really comes from. An address outside every loaded object gives an empty string.
QString fileOf(void* address)
{
    Dl_info info{};
    return ::dladdr(address, &info) && info.dli_fname ? QString::fromLocal8Bit(info.dli_fname) : QString();
}

// Needs a process of its own: AppRunner makes the application object itself, and URL schemes have
// to be registered before one exists.
int shellScenario(int argc, char** argv)
{
    Vesk::AppConfig::setInstance(std::make_shared<Vesk::AppConfig>(QStringLiteral("/nonexistent")));
    const QString expected = Vesk::Testing::buildRoot() + "/Bin/Vesk/libVesk.UI.LazyWebEngine.so";
    // schemeByName returns a scheme with an empty name when none is registered, so comparing the
    // name tests the registration.
    if (QWebEngineUrlScheme::schemeByName("exe").name() == "exe")
        return fail("the schemes are declared before anything loads the back-end");
    Vesk::UI::AppRunner runner(argc, argv, "ShellApp");
    // The runner bound the back-end before making the application object,
    // and the back-end declared its schemes then.
    const QWebEngineUrlScheme exe = QWebEngineUrlScheme::schemeByName("exe");
    if (exe.name() != "exe" || !(exe.flags() & QWebEngineUrlScheme::SecureScheme))
        return fail("the font scheme was not declared before the application object");
    if (QWebEngineUrlScheme::schemeByName("oob").name() != "oob")
        return fail("the empty scheme was not declared before the application object");

    const auto lazy = Vesk::UI::Core::getILazyTextViewFactoryInstanceFunction();
    if (!lazy || QFileInfo(fileOf(reinterpret_cast<void*>(lazy))).canonicalFilePath() !=
                     QFileInfo(expected).canonicalFilePath())
        return fail("the text-view export is not the installation's back-end");
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    const auto factory = Vesk::UI::Core::ILazyTextViewFactory::instance();
    if (!factory || factory != Vesk::UI::Core::ILazyTextViewFactory::instance())
        return fail("no text-view factory bound");
    auto* view = factory->create(&parent);
    // The class is compared by its name as text because the module is not linked, so its types are
    // unknown here.
    if (!view ||
        QByteArray(view->metaObject()->className()) != "Vesk::UI::LazyWebEngine::LazyWebEngineWidget")
        return fail("the factory made no web-engine text view");
    // The view must have been put into the parent's layout by createEx itself; indexOf gives -1 if
    // it was not.
    auto* web = Vesk::UI::Core::IWebEngineViewFactory::createEx(&parent, QUrl("oob:start"));
    if (!web || QByteArray(web->metaObject()->className()) != "Vesk::UI::LazyWebEngine::WebEngineView" ||
        layout->indexOf(web) < 0)
        return fail("the web-view factory made no web view in the parent's layout");
    parent.show();
    QSignalSpy finished(web, &Vesk::UI::Core::IWebEngineView::loadFinished);
    if (!QTest::qWaitFor([&] { return !finished.isEmpty(); }, 60000) || !finished.last().at(0).toBool())
        return fail("the web view did not load its start address");
    // Nothing is compared here: the second call shows that repeating the preload does no harm, as
    // a crash would spoil the exit code.
    Vesk::UI::Core::loadWebEngineDependencies();
    Vesk::UI::Core::loadWebEngineDependencies();
    return 0;
}

} // namespace

class TestWebEngineModule : public QObject
{
    Q_OBJECT
private slots:
    void shellBindsTheBackEnd()
    {
        QString output;
        // The child's exit code is the verdict, 0 from the scenario's end or 1 from fail(), and
        // its printed reason becomes the failure message.
        const int code = Vesk::Testing::runSelf({"--scenario", "shell"}, &output, 120000);
        QVERIFY2(code == 0, qPrintable(output));
    }
};

int main(int argc, char** argv)
{
    // Decided before the QCoreApplication below is made, since the runner brings its own. Passing
    // 1 as the count hides the scenario arguments from the runner.
    if (argc >= 3 && QByteArray(argv[1]) == "--scenario")
        return shellScenario(1, argv);
    Vesk::Testing::isolateUserFolders();
    QCoreApplication app(argc, argv);
    TestWebEngineModule test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_webenginemodule.moc"
