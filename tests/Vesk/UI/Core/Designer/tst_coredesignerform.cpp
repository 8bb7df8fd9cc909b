// The core collection inside Qt Designer's own form editor, which finds it
// through QT_PLUGIN_PATH as Designer does.
#include "tests/support/TestSupport.h"
#include "tests/Vesk/UI/Core/Designer/DesignerTestSupport.h"
#include "tools/webdouble/WebDouble.h"
#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"

#include <QSignalSpy>
#include <QTabWidget>
#include <QtDesigner/QDesignerComponents>
#include <QtDesigner/QDesignerContainerExtension>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerFormWindowManagerInterface>
#include <QtDesigner/QDesignerIntegration>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QUndoStack>

using namespace Vesk::Testing::Designer;
using Vesk::Testing::WebDouble;
using Vesk::UI::Core::FramedMainWindow;
using Vesk::UI::Core::MainWindowWidget;

namespace {

// Wraps widget markup in a minimal .ui document whose root is a 600 by 400 QWidget named "Form".
// The children go in unescaped, so the caller must pass well-formed <widget> elements.
QString form(const QString& children)
{
    return QStringLiteral("<ui version=\"4.0\"><class>Form</class>"
                          "<widget class=\"QWidget\" name=\"Form\">"
                          "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>600</width>"
                          "<height>400</height></rect></property>") +
           children + QStringLiteral("</widget></ui>");
}

// Two panel containers whose forms gave them a "state".
const QString kStatefulPanels = form(QStringLiteral(
    "<widget class=\"Vesk::UI::Core::ContainerWidget\" name=\"first\">"
    "<property name=\"state\" stdset=\"0\"><string>kept</string></property></widget>"
    "<widget class=\"Vesk::UI::Core::ContainerWidget\" name=\"second\">"
    "<property "
    "name=\"geometry\"><rect><x>0</x><y>100</y><width>100</width><height>50</height></rect></property>"
    "<property name=\"state\" stdset=\"0\"><string>kept</string></property></widget>"));

} // namespace

// One form editor serves every test, because starting it and loading its plug-ins happens once in
// initTestCase(). The tests stay apart by each opening a form window of its own and comparing undo
// counts with a starting value instead of fixed numbers.
class CoreDesignerFormTest : public QObject
{
    Q_OBJECT
    WebDouble m_double;
    // Null until initTestCase() has run, which Qt Test calls before the test slots. It is a child
    // of this object, so it must not be deleted by hand.
    QDesignerFormEditorInterface* m_core = nullptr;

    // Loads the XML into a new form window and makes that window the active one. Windows from
    // earlier tests are not closed here, so a test should work through the returned pointer.
    QDesignerFormWindowInterface* open(const QString& contents)
    {
        QDesignerFormWindowInterface* window = m_core->formWindowManager()->createFormWindow(nullptr);
        window->setContents(contents);
        m_core->formWindowManager()->setActiveFormWindow(window);
        return window;
    }

    // Selects the two panels and presses `button` in their "Edit State" dialog.
    void editStateOfBothPanels(QDesignerFormWindowInterface* window, QDialogButtonBox::StandardButton button)
    {
        // The names must match those in the form the caller opened, since findChild() returns null
        // for an unknown name.
        QWidget* first = window->mainContainer()->findChild<QWidget*>(QStringLiteral("first"));
        QWidget* second = window->mainContainer()->findChild<QWidget*>(QStringLiteral("second"));
        // Starts from an empty selection so that the count below is exactly the two panels. The
        // false leaves the property editor's display alone.
        window->clearSelection(false);
        window->selectWidget(first);
        window->selectWidget(second);
        QCOMPARE(window->cursor()->selectedWidgetCount(), 2);
        // The menu is requested for the first panel only. That the second panel changes too
        // therefore depends on the selection, not on the widget the menu belongs to.
        auto* menu = qt_extension<QDesignerTaskMenuExtension*>(m_core->extensionManager(), first);
        QCOMPARE(classOf(dynamic_cast<QObject*>(menu)),
                 QStringLiteral("Vesk::UI::Core::ContainerTaskMenuExtension"));
        // A modal dialog keeps trigger() from returning until it closes, so the button press is
        // handed over as a second callback instead of following the call.
        QVERIFY(withModalDialog([&] { menu->taskActions().first()->trigger(); },
                                [&](QDialog* dialog) { buttonOf(dialog, button)->click(); }));
    }

private slots:
    void initTestCase()
    {
        m_double.useAsServiceBase();
        m_core = QDesignerComponents::createFormEditor(this);
        // Form windows ask the integration what the editor supports.
        new QDesignerIntegration(m_core, this);
        // Runs after the integration is in place; only then can pluginInstances() below be
        // expected to list the collection.
        QDesignerComponents::initializePlugins(m_core);
        QStringList collections;
        for (QObject* instance : m_core->pluginInstances())
            collections << classOf(instance);
        // A failure here makes Qt Test skip the remaining tests, and the message lists the
        // collections that did load.
        QVERIFY2(collections.contains(QStringLiteral("Vesk::UI::Core::VeskUIPlugins")),
                 qPrintable(collections.join(QLatin1Char(' '))));
    }

    void okClearsTheStateOfTheSelectionInOneStep()
    {
        QDesignerFormWindowInterface* window = open(kStatefulPanels);
        // Shows that the form really loaded the value, so that finding it empty later means the
        // dialog cleared it.
        QCOMPARE(savedProperty(window->contents(), QStringLiteral("first"), QStringLiteral("state")),
                 QStringLiteral("kept"));
        const int steps = window->commandHistory()->count();

        editStateOfBothPanels(window, QDialogButtonBox::Ok);

        // Both panels must change in a single undo step: with n commands before, n + 1 is right,
        // while one command per panel would give n + 2.
        QCOMPARE(window->commandHistory()->count(), steps + 1);
        const QString saved = window->contents();
        for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")}) {
            QWidget* panel = window->mainContainer()->findChild<QWidget*>(name);
            // The result is checked twice, on the live widget and in the XML the form would save.
            QCOMPARE(panel->property("state"), QVariant(QString()));
            QCOMPARE(savedProperty(saved, name, QStringLiteral("state")), QStringLiteral(""));
        }
        QVERIFY(window->isDirty());
    }

    void cancelWritesNothing()
    {
        QDesignerFormWindowInterface* window = open(kStatefulPanels);
        const int steps = window->commandHistory()->count();
        editStateOfBothPanels(window, QDialogButtonBox::Cancel);
        // An unchanged count shows that Cancel does not even leave an empty undo step behind.
        QCOMPARE(window->commandHistory()->count(), steps);
        QCOMPARE(savedProperty(window->contents(), QStringLiteral("second"), QStringLiteral("state")),
                 QStringLiteral("kept"));
    }

    // Without a "state" on the form there is nothing to write; the form stays.
    void okOnAWidgetWithoutStateLeavesTheForm()
    {
        QDesignerFormWindowInterface* window =
            open(form(QStringLiteral("<widget class=\"Vesk::UI::Core::TreeWidget\" name=\"tree\"/>")));
        QWidget* tree = window->mainContainer()->findChild<QWidget*>(QStringLiteral("tree"));
        window->clearSelection(false);
        window->selectWidget(tree);
        // Taken after the selection is made, so the comparison of the whole XML covers only what
        // the dialog does.
        const QString before = window->contents();
        auto* menu = qt_extension<QDesignerTaskMenuExtension*>(m_core->extensionManager(), tree);
        QVERIFY(withModalDialog([&] { menu->taskActions().first()->trigger(); },
                                [&](QDialog* dialog) { buttonOf(dialog, QDialogButtonBox::Ok)->click(); }));
        QCOMPARE(window->contents(), before);
    }

    void theFramedMainWindowFollowsTheForm()
    {
        // The first window has one page with a title and one without, for the tab text and
        // renaming checks; the second has no pages at all.
        QDesignerFormWindowInterface* window = open(form(QStringLiteral(
            "<widget class=\"Vesk::UI::Core::FramedMainWindow\" name=\"window\">"
            "<widget class=\"QWidget\" name=\"page1\"><property name=\"windowTitle\"><string>Library</string>"
            "</property></widget>"
            "<widget class=\"QWidget\" name=\"page2\"/></widget>"
            "<widget class=\"Vesk::UI::Core::FramedMainWindow\" name=\"empty\"/>")));
        auto* framed = window->mainContainer()->findChild<FramedMainWindow*>(QStringLiteral("window"));
        QVERIFY(framed);
        auto* pages = qt_extension<QDesignerContainerExtension*>(m_core->extensionManager(), framed);
        QCOMPARE(classOf(dynamic_cast<QObject*>(pages)),
                 QStringLiteral("Vesk::UI::Core::MainWindowWidgetContainerExtension"));
        QCOMPARE(pages->count(), 2);
        QCOMPARE(framed->getMainWindow()->getTabWidget()->tabText(0), QStringLiteral("Library"));

        // A page switch shows the new page in the property editor. The form
        // reports selection changes from its event loop.
        QSignalSpy selection(window, &QDesignerFormWindowInterface::selectionChanged);
        // Delivers selection changes still pending from loading the form. Clearing the spy
        // afterwards leaves only signals caused by the page switch to be counted.
        QCoreApplication::processEvents();
        selection.clear();
        pages->setCurrentIndex(1);
        // Waits with the event loop running, because the signal does not arrive inside
        // setCurrentIndex().
        QTRY_VERIFY(!selection.isEmpty());

        // A renamed tab makes the form keep the current page's title.
        QWidget* page2 = pages->widget(1);
        auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(m_core->extensionManager(), page2);
        const int title = sheet->indexOf(QStringLiteral("windowTitle"));
        // Baseline for the rename: the title is not marked as changed, and so the saved form has
        // no windowTitle for this page.
        QVERIFY(!sheet->isChanged(title));
        QVERIFY(savedProperty(window->contents(), QStringLiteral("page2"), QStringLiteral("windowTitle"))
                    .isNull());
        framed->getMainWindow()->setTabTitle(1, QStringLiteral("Search"));
        QVERIFY(sheet->isChanged(title));
        // The saved value is the page's own title, "Page 2", and not the tab text "Search" set
        // above.
        QCOMPARE(savedProperty(window->contents(), QStringLiteral("page2"), QStringLiteral("windowTitle")),
                 QStringLiteral("Page 2"));

        // A window without pages has no page to mark.
        auto* empty = window->mainContainer()->findChild<FramedMainWindow*>(QStringLiteral("empty"));
        // Emitted by hand, as there is no tab to rename. Nothing is compared afterwards; the test
        // passes if the connected code copes with having no current page.
        emit empty->getMainWindow()->pageTitleChanged(QStringLiteral("Search"));
    }
};

int main(int argc, char** argv)
{
    Vesk::Testing::isolateUserFolders();
    // As Designer itself does: its web-engine plug-in needs it before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // Declared after the application so that it is destroyed first, taking the form editor with it
    // while the QApplication still exists.
    CoreDesignerFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coredesignerform.moc"
