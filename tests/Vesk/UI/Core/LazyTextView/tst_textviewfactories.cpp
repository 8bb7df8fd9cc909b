/*
 * Checks which text and web views the two factories give when a back-end library is present,
 * absent, or present without its exports. Started plainly, the program runs the Qt test class,
 * whose scenarios case starts the same program again with a scenario name and a fresh temporary
 * folder. Started that way, it runs one plain function on that folder and turns its result into
 * the exit code. A scenario puts the library in place before it first asks a factory, since a
 * binding made once cannot be replaced. A failed CHECK prints to standard output, which the parent
 * shows when the code is not 0.
 */
#include "FakeViews.h"

#include "Vesk/UI/Core/IWebEngineView/NullWebEngineView.h"
#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"
#include "Vesk/UI/Core/LazyTextView/NullLazyTextView.h"
#include "Vesk/UI/Core/SelectedText/SelectedText.h"

#include "core/settings/Settings.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMimeData>

#include <cstdio>

// The back-end is bound once per process, so each case runs in a process of
// its own: the test re-runs itself with "--scenario <name> <root>".
namespace {

using namespace Vesk::UI::Core;

// Set by runScenario before a scenario body runs; the library paths and the settings' application
// directory both hang off it.
QString g_root;

// Returns 1 from the enclosing function, so it fits functions returning int and not the void or
// bool lambdas inside them. The do/while makes it a single statement after an if. A comma outside
// round parentheses, as in a braced list, would split the argument.
#define CHECK(condition)                                                                                     \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::printf("FAILED line %d: %s\n", __LINE__, #condition);                                       \
            return 1;                                                                                        \
        }                                                                                                    \
    } while (0)

// Root /tmp/r and name Vesk.UI.LazyWebEngine give /tmp/r/Bin/Vesk/libVesk.UI.LazyWebEngine.so.
// install writes to this path and calls opens it again, so both mean the same file.
QString moduleFile(const QString& name)
{
    return g_root + "/Bin/Vesk/lib" + name + ".so";
}

// fakeEnv names an environment variable that holds the path of a built library; name is what the
// copy is called. QFile::copy does not overwrite, so a name can be installed once per root.
void install(const char* fakeEnv, const QString& name)
{
    QDir().mkpath(g_root + "/Bin/Vesk");
    QFile::copy(qEnvironmentVariable(fakeEnv), moduleFile(name));
}

// Opening a path that is already loaded gives the same library instance, so the counter read here
// is the one the factory's calls raised. An unresolved symbol gives -1, which matches none of the
// expected counts.
int calls(const QString& module, const char* counter)
{
    QLibrary lib(moduleFile(module));
    auto f = reinterpret_cast<int (*)()>(lib.resolve(counter));
    return f ? f() : -1;
}

// Views of the stand-in module: its classes are its own copies, known here
// by name only.
bool isFake(const QObject* object, const char* className)
{
    return object && QByteArray(object->metaObject()->className()) == className;
}

// True needs a runtime_error with exactly this text. A normal return or another message gives
// false, and an exception of another type passes through to the caller.
bool throwsAlreadyInitialized(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return QByteArray(e.what()) == "Factory already initialized!";
    }
    return false;
}

// The web-engine back-end: both factories bound once, views made in place.
int webEngine()
{
    install("FAKE_FULL", "Vesk.UI.LazyWebEngine");
    const auto first = ILazyTextViewFactory::instance();
    CHECK(first);
    // The second request must return the first object without going back to the library, hence a
    // count of 1 after two calls.
    CHECK(ILazyTextViewFactory::instance() == first);
    CHECK(calls("Vesk.UI.LazyWebEngine", "fakeLazyCalls") == 1);
    CHECK(throwsAlreadyInitialized(
        [] { ILazyTextViewFactory::setInstance(Vesk::UI::NullLazyTextViewFactory::instance()); }));
    CHECK(ILazyTextViewFactory::instance() == first);

    const auto web = IWebEngineViewFactory::instance();
    CHECK(web);
    CHECK(throwsAlreadyInitialized(
        [] { IWebEngineViewFactory::setInstance(Vesk::UI::NullWebEngineViewFactory::instance()); }));

    QWidget withLayout;
    auto* layout = new QHBoxLayout(&withLayout);
    // createEx parents the view, puts it in the parent's layout if there is one, and loads the
    // URL. The list with one entry shows that it was loaded exactly once.
    IWebEngineView* view = IWebEngineViewFactory::createEx(&withLayout, QUrl("qrc:/help.html"));
    CHECK(isFake(view, "Fake::WebView") && view->parent() == &withLayout && layout->indexOf(view) == 0);
    CHECK(view->property("loaded").toList() == QVariantList{QUrl("qrc:/help.html")});
    QWidget noLayout;
    // With no layout the view is still parented. An empty URL is not loaded at all, so the
    // property stays unset rather than holding an empty list.
    IWebEngineView* bare = IWebEngineViewFactory::createEx(&noLayout, QUrl());
    CHECK(isFake(bare, "Fake::WebView") && bare->parent() == &noLayout &&
          !bare->property("loaded").isValid());
    CHECK(!IWebEngineViewFactory::createEx(nullptr, QUrl("qrc:/x")));

    // The holder shows the bound view and passes its signals on.
    LazyTextViewWidget holder;
    holder.resize(300, 200);
    ILazyTextView* textView = holder.lazyTextView();
    CHECK(isFake(textView, "Fake::TextView"));
    auto* inner = holder.findChild<QHBoxLayout*>("horizontalLayout_2");
    CHECK(inner && inner->indexOf(textView) == 0);
    CHECK(holder.objectName() == "LazyTextView");
    CHECK(textView->contextMenuPolicy() == Qt::CustomContextMenu);
    // Showing the holder runs its layout, so the text view has its real offset before positions
    // are mapped.
    holder.show();
    QList<QPoint> menus;
    QObject::connect(&holder, &QWidget::customContextMenuRequested, [&](const QPoint& p) { menus << p; });
    // The point is given in the text view's coordinates and must leave the holder in the holder's
    // own, moved by the view's offset inside it.
    emit textView->customContextMenuRequested(QPoint(7, 9));
    CHECK(menus == QList<QPoint>{textView->mapTo(&holder, QPoint(7, 9))});
    QList<QVariant> events;
    QList<double> zooms;
    QObject::connect(&holder, &LazyTextViewWidget::userEvent, [&](const QVariant& v) { events << v; });
    QObject::connect(&holder, &LazyTextViewWidget::zoomChanged, [&](double z) { zooms << z; });
    emit textView->userEvent(QStringLiteral("CopyToClip"));
    emit textView->zoomChanged(1.5);
    CHECK(events == QList<QVariant>{QStringLiteral("CopyToClip")} && zooms == QList<double>{1.5});

    // The holder's selection is its view's, asked for as a plain copy.
    QList<SelectionTypes::EnumAction> actions;
    QList<QColor> colors;
    // The handler is registered for the inner view, while the request below names the holder, so
    // it arrives here only if the holder passes it on.
    CHECK(SelectedText::registerWidget(textView, [&](SelectedTextArgs a) {
        actions << a.action;
        colors << a.color;
        return SelectedText::getMimeDataForText("selected");
    }));
    std::unique_ptr<QMimeData> data(SelectedText::getSelectedText(
        SelectedTextArgs(&holder, SelectionTypes::Range, SelectionTypes::AddNote, Qt::red)));
    CHECK(data && data->text() == "selected");
    // AddNote in red was asked for; what reaches the view is Copy with an invalid colour.
    CHECK(actions == QList<SelectionTypes::EnumAction>{SelectionTypes::Copy} && !colors.first().isValid());

    // Registered once, at the first holder.
    LazyTextViewWidget second;
    CHECK(!SelectedText::registerWidget(QStringLiteral("Vesk::UI::Core::LazyTextViewWidget"), nullptr));
    return 0;
}

// The text-browser back-end answers no web view, every time it is asked.
int simpleTextView()
{
    install("FAKE_SIMPLE", "Vesk.UI.SimpleTextView");
    // The temporary QSettings writes its file when it is destroyed at the end of this statement,
    // so the value is on disk before a factory is first asked.
    QSettings(g_root + "/Bin/edition.ini", QSettings::IniFormat).setValue("Switches/41", true);
    CHECK(!IWebEngineViewFactory::instance());
    CHECK(!IWebEngineViewFactory::instance());
    // A null answer is not remembered: two requests reach the library twice, where the bound
    // factory in webEngine stays at one. The count is read before createEx, which may ask again.
    CHECK(calls("Vesk.UI.SimpleTextView", "fakeWebCalls") == 2);
    QWidget parent;
    new QHBoxLayout(&parent);
    CHECK(!IWebEngineViewFactory::createEx(&parent, QUrl("qrc:/help.html")));
    CHECK(parent.findChildren<IWebEngineView*>().isEmpty());
    CHECK(ILazyTextViewFactory::instance());
    LazyTextViewWidget holder;
    CHECK(isFake(holder.lazyTextView(), "Fake::TextView"));
    return 0;
}

// No back-end, or one without the exports: null views stand in.
int withoutBackEnd(bool moduleWithoutExports)
{
    if (moduleWithoutExports)
        install("FAKE_BARE", "Vesk.UI.LazyWebEngine");
    CHECK(!ILazyTextViewFactory::instance());
    CHECK(!ILazyTextViewFactory::instance());
    QWidget parent;
    CHECK(!IWebEngineViewFactory::createEx(&parent, QUrl("qrc:/help.html")));

    LazyTextViewWidget holder;
    // A qobject_cast works here, unlike for the module's views, because this class is linked into
    // the test itself.
    auto* view = qobject_cast<NullLazyTextView*>(holder.lazyTextView());
    CHECK(view && view->parent() == &holder);
    // The holder's own null view is its child but stays out of the layout, so indexOf gives -1.
    // The last check of this function shows the contrast: a null view from a bound factory sits at
    // index 0.
    CHECK(holder.findChild<QHBoxLayout*>("horizontalLayout_2")->indexOf(view) < 0);
    std::unique_ptr<SelectionModel> selection(view->selectionModel());
    CHECK(!selection && !view->selectionRange());
    CHECK(view->zoomFactor() == 1.0);
    bool called = false;
    view->indexAt(QPoint(1, 1), [&](const QModelIndex&, int) { called = true; });
    view->rangeAt(QPoint(1, 1), [&](std::shared_ptr<const Vesk::Document::IRange>) { called = true; });
    CHECK(!called);
    std::unique_ptr<QMimeData> data(SelectedText::getSelectedText(
        SelectedTextArgs(&holder, SelectionTypes::Range, SelectionTypes::Copy, QColor())));
    // The caller still gets a data object, with empty text, and not a null pointer.
    CHECK(data && data->text().isEmpty());

    // An empty factory leaves the slot free for a real one.
    ILazyTextViewFactory::setInstance(nullptr);
    // This would throw if the null just set had counted as a binding.
    ILazyTextViewFactory::setInstance(Vesk::UI::NullLazyTextViewFactory::instance());
    CHECK(ILazyTextViewFactory::instance() == Vesk::UI::NullLazyTextViewFactory::instance());
    LazyTextViewWidget bound;
    CHECK(bound.findChild<QHBoxLayout*>("horizontalLayout_2")->indexOf(bound.lazyTextView()) == 0);
    return 0;
}

// Expects argv[2] to be the scenario and argv[3] the root; main has checked the count. The root is
// handed to the settings before the application object exists and before a factory can be asked.
int runScenario(int argc, char** argv)
{
    const QString scenario = argv[2];
    g_root = argv[3];
    Vesk::Settings::setApplicationDirPath(g_root);
    QApplication app(argc, argv);
    if (scenario == "webengine")
        return webEngine();
    if (scenario == "simple")
        return simpleTextView();
    if (scenario == "missing")
        return withoutBackEnd(false);
    if (scenario == "noexports")
        return withoutBackEnd(true);
    std::printf("unknown scenario\n");
    return 1;
}

} // namespace

// The parent side of the test. The scenarios run in child processes; the null web view needs no
// binding and is tested in this one.
class TestTextViewFactories : public QObject
{
    Q_OBJECT
private slots:
    void scenarios_data()
    {
        QTest::addColumn<QString>("scenario");
        // Each name needs its branch in runScenario; without one the child prints "unknown
        // scenario" and returns 1.
        for (const char* s : {"webengine", "simple", "missing", "noexports"})
            QTest::newRow(s) << QString(s);
    }
    void scenarios()
    {
        QFETCH(QString, scenario);
        // Every row gets an empty root of its own, removed when this function ends, after the
        // child has returned its exit code.
        QTemporaryDir root;
        QString output;
        const int code = Vesk::Testing::runSelf({"--scenario", scenario, root.path()}, &output);
        QVERIFY2(code == 0, qPrintable(output));
    }

    void nullWebView()
    {
        Vesk::UI::NullWebEngineView view;
        QSignalSpy spy(&view, &Vesk::UI::NullWebEngineView::urlChanged);
        view.setUrl(QUrl("https://example.org/a"));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toUrl(), QUrl("https://example.org/a"));
        // The null view announces the new URL but stores nothing, so url() stays empty.
        QVERIFY(view.url().isEmpty());
        auto* background = view.findChild<QWidget*>();
        QVERIFY(background);
        QCOMPARE(background->property("veskStyleSheetType").toString(), QString("veskBackgroundColor"));
        QCOMPARE(view.layout()->contentsMargins(), QMargins());
        bool called = false;
        view.runJavaScript("1", [&](const QVariant&) { called = true; });
        QVERIFY(!called);
    }
};

int main(int argc, char** argv)
{
    // This branch must come before the QApplication below, because runScenario makes its own and a
    // process can hold just one.
    if (argc == 4 && QByteArray(argv[1]) == "--scenario")
        return runScenario(argc, argv);
    Vesk::Testing::isolateUserFolders();
    QApplication app(argc, argv);
    TestTextViewFactories test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_textviewfactories.moc"
