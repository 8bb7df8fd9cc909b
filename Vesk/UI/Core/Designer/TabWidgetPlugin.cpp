/*
 * Brings TabWidget into Qt Designer, with its own XML, a state dialog and access to its pages. The
 * factory can answer two requests for a TabWidget: the task menu, which leads to the dialog, and
 * the container extension, which manages the pages. The container extension works on the
 * QTabWidget base throughout, so the pages are counted and indexed by one set of rules.
 */
#include "Vesk/UI/Core/Designer/TabWidgetPlugin.h"

#include "Vesk/UI/Core/TabWidget/TabWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description tabWidgetDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &TabWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/TabWidget/TabWidget.h");
    d.iconPath = QStringLiteral(":/TabWidget/TabWidget.ico");
    // The adjacent literals join into one string. Both %1 marks stand for the class name and must
    // receive the same text, or the widget would not match its customwidget entry. The extends
    // element tells Designer to treat the class as a QTabWidget. The header path repeats
    // includeFile, so change the two together.
    d.domXml = QStringLiteral("            <ui language=\"c++\" displayname=\"Tab Widget\">"
                              "                <widget class=\"%1\" name=\"TabWidget\"/>"
                              "                <customwidgets>"
                              "                    <customwidget>"
                              "                        <class>%1</class>"
                              "                        <extends>QTabWidget</extends>"
                              "                        <header>Vesk/UI/Core/TabWidget/TabWidget.h</header>"
                              "                    </customwidget>"
                              "                </customwidgets>"
                              "            </ui>");
    d.container = true;
    d.toolTip = QStringLiteral("Tab Widget");
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new TabWidgetFactory(manager);
    };
    return d;
}
} // namespace

TabWidgetPlugin::TabWidgetPlugin(QObject* parent) : WidgetPlugin(tabWidgetDescription(), parent) {}

QWidget* TabWidgetPlugin::createWidget(QWidget* parent)
{
    // The flag is read at each call, so widgets made before and after Designer initialises the
    // plugin are constructed differently.
    return new TabWidget(parent, isInitialized());
}

TabWidgetFactory::TabWidgetFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* TabWidgetFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    // The cast gives null for a null object as well as for one of another class, and both end in
    // "no extension".
    auto* widget = qobject_cast<TabWidget*>(object);
    if (!widget)
        return nullptr;
    if (iid == QLatin1String(Designer::kTaskMenuIid))
        return new TabWidgetTaskMenuExtension(widget, parent);
    if (iid == QLatin1String(Designer::kContainerIid))
        return new TabWidgetContainerExtension(widget, parent);
    // Null tells the extension manager that this factory does not serve the interface.
    return nullptr;
}

TabWidgetTaskMenuExtension::TabWidgetTaskMenuExtension(TabWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &TabWidgetTaskMenuExtension::editState);
}

void TabWidgetTaskMenuExtension::editState()
{
    TabWidgetDialog dialog(m_widget);
    dialog.exec();
}

// The preview keeps the template rule of the system's tab widgets.
TabWidgetDialog::TabWidgetDialog(TabWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new TabWidget(nullptr, false); }))
{}

void TabWidgetDialog::resetState()
{
    resetPreview();
}

void TabWidgetDialog::saveState()
{
    storeState(m_widget);
}

TabWidgetContainerExtension::TabWidgetContainerExtension(TabWidget* widget, QObject* parent)
    : QObject(parent), m_widget(widget)
{}

int TabWidgetContainerExtension::count() const
{
    // The qualified name picks QTabWidget's function even where TabWidget declares one of the same
    // name. The methods below do likewise, so an index from one is valid in the others.
    return m_widget->QTabWidget::count();
}

QWidget* TabWidgetContainerExtension::widget(int index) const
{
    return m_widget->QTabWidget::widget(index);
}

int TabWidgetContainerExtension::currentIndex() const
{
    // Gives -1 while there are no pages.
    return m_widget->QTabWidget::currentIndex();
}

void TabWidgetContainerExtension::setCurrentIndex(int index)
{
    m_widget->QTabWidget::setCurrentIndex(index);
}

void TabWidgetContainerExtension::addWidget(QWidget* page)
{
    m_widget->QTabWidget::addTab(page, QStringLiteral("tab"));
}

void TabWidgetContainerExtension::insertWidget(int index, QWidget* page)
{
    // An index outside the range appends the page: with 3 tabs, index 7 puts it at position 3.
    m_widget->QTabWidget::insertTab(index, page, QStringLiteral("tab"));
}

void TabWidgetContainerExtension::remove(int index)
{
    // Takes the tab away but does not delete the page widget, which Designer may still need, for
    // instance to undo the removal.
    m_widget->QTabWidget::removeTab(index);
}

} // namespace Vesk::UI::Core
