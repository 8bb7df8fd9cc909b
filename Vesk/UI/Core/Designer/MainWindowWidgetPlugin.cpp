/*
 * Puts FramedMainWindow into Qt Designer as a container whose pages are the tabs of the
 * MainWindowWidget inside it. The plugin creates the windows and listens to their content, so that
 * page and title changes reach the form being edited. The factory answers requests for the
 * container interface with an extension through which Designer counts, selects, adds and removes
 * pages. That extension keeps no page list of its own but asks the tab widget at each call, so the
 * two cannot drift apart.
 */
#include "Vesk/UI/Core/Designer/MainWindowWidgetPlugin.h"

#include "Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h"
#include "Vesk/UI/Core/MainWindowWidget/MainWindowWidget.h"

#include <QTabWidget>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QDesignerPropertySheetExtension>
#include <QtDesigner/QExtensionManager>

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description mainWindowWidgetDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &FramedMainWindow::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/MainWindowWidget/FramedMainWindow.h");
    d.iconPath = QStringLiteral(":/MainWindowWidget/MainWindowWidget.ico");
    // Pages are added through addPage, so a form compiles into calls of it.
    d.domXml = QStringLiteral("<ui language=\"c++\" displayname=\"Framed MainWindow Widget\">"
                              "  <widget class=\"%1\" name=\"FramedMainWindow\">"
                              "    <widget class=\"QWidget\" name=\"page\"/>"
                              "  </widget>"
                              "  <customwidgets>"
                              "    <customwidget>"
                              "      <class>%1</class>"
                              "      <extends>QDialog</extends>"
                              "      <addpagemethod>addPage</addpagemethod>"
                              "    </customwidget>"
                              "  </customwidgets>"
                              "</ui>");
    d.container = true;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new MainWindowWidgetExtensionFactory(manager);
    };
    // createExtension compares the requested iid with this same constant, so both places must
    // change together or requests are turned down.
    d.factoryIid = Designer::kContainerIid;
    return d;
}
} // namespace

MainWindowWidgetPlugin::MainWindowWidgetPlugin(QObject* parent)
    : WidgetPlugin(mainWindowWidgetDescription(), parent)
{}

QWidget* MainWindowWidgetPlugin::createWidget(QWidget* parent)
{
    auto* window = new FramedMainWindow(parent);
    MainWindowWidget* content = window->getMainWindow();
    // One plugin object receives the signals of all the windows it creates, so the slots use
    // sender() to find the window concerned.
    connect(content, &MainWindowWidget::currentIndexChanged, this,
            &MainWindowWidgetPlugin::currentIndexChanged);
    connect(content, &MainWindowWidget::pageTitleChanged, this, &MainWindowWidgetPlugin::pageTitleChanged);
    return window;
}

void MainWindowWidgetPlugin::currentIndexChanged(int)
{
    // The form is null for a window that is not being edited, such as one in a preview, and
    // nothing happens then.
    if (QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(sender()))
        form->emitSelectionChanged();
}

// Marks the current page's windowTitle as changed, because Designer writes changed properties to
// the form file. The title text itself is not used.
void MainWindowWidgetPlugin::pageTitleChanged(const QString&)
{
    auto* content = qobject_cast<MainWindowWidget*>(sender());
    if (!content)
        return;
    QTabWidget* tabs = content->getTabWidget();
    const int current = tabs->currentIndex();
    // Without tabs currentIndex is -1, so page is null and the slot returns below. With three tabs
    // and index 1, the second page is taken.
    QWidget* page = current >= 0 && current < tabs->count() ? tabs->widget(current) : nullptr;
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(content);
    if (!form || !page)
        return;
    auto* sheet = qt_extension<QDesignerPropertySheetExtension*>(form->core()->extensionManager(), page);
    if (!sheet)
        return;
    // indexOf gives -1 when the sheet has no such property, hence the test before marking it.
    const int title = sheet->indexOf(QStringLiteral("windowTitle"));
    if (title >= 0)
        sheet->setChanged(title, true);
}

MainWindowWidgetExtensionFactory::MainWindowWidgetExtensionFactory(QExtensionManager* parent)
    : QExtensionFactory(parent)
{}

QObject* MainWindowWidgetExtensionFactory::createExtension(QObject* object, const QString& iid,
                                                           QObject* parent) const
{
    // The cast gives null for a null object as well as for another class.
    auto* window = qobject_cast<FramedMainWindow*>(object);
    if (!window || iid != QLatin1String(Designer::kContainerIid))
        return nullptr;
    return new MainWindowWidgetContainerExtension(window, parent);
}

MainWindowWidgetContainerExtension::MainWindowWidgetContainerExtension(FramedMainWindow* window,
                                                                       QObject* parent)
    : QObject(parent), m_window(window)
{}

int MainWindowWidgetContainerExtension::count() const
{
    MainWindowWidget* content = m_window->getMainWindow();
    return content ? content->getTabWidget()->count() : 0;
}

QWidget* MainWindowWidgetContainerExtension::widget(int index) const
{
    MainWindowWidget* content = m_window->getMainWindow();
    // With two pages, indexes 0 and 1 give a page, while -1 and 2 give null.
    if (!content || index < 0 || index >= content->getTabWidget()->count())
        return nullptr;
    return content->getTabWidget()->widget(index);
}

int MainWindowWidgetContainerExtension::currentIndex() const
{
    MainWindowWidget* content = m_window->getMainWindow();
    // An empty tab widget reports -1 here, while missing content is reported as 0.
    return content ? content->getTabWidget()->currentIndex() : 0;
}

void MainWindowWidgetContainerExtension::setCurrentIndex(int index)
{
    MainWindowWidget* content = m_window->getMainWindow();
    if (!content)
        return;
    content->getTabWidget()->setCurrentIndex(index);
    // Designer follows the selection through this signal, also when the index
    // did not change (the tab widget then says nothing).
    emit content->currentIndexChanged(index);
}

void MainWindowWidgetContainerExtension::addWidget(QWidget* page)
{
    // count() is one past the last tab, so with two pages the new one goes in at index 2, at the
    // end.
    if (MainWindowWidget* content = m_window->getMainWindow())
        content->insertPage(count(), page);
}

void MainWindowWidgetContainerExtension::insertWidget(int index, QWidget* page)
{
    if (MainWindowWidget* content = m_window->getMainWindow())
        content->insertPage(index, page);
}

void MainWindowWidgetContainerExtension::remove(int index)
{
    // The page stays: Designer keeps it for undo.
    if (MainWindowWidget* content = m_window->getMainWindow())
        content->getTabWidget()->removeTab(index);
}

} // namespace Vesk::UI::Core
