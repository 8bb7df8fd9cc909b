/*
 * Offers SearchTabWidget to Qt Designer, with the same chain as the search page: description,
 * extension factory, task menu, dialog. The description is built before the plugin base, which
 * takes it as an argument, and the factory lambda in it runs when it is given a manager.
 * Triggering the menu's action runs a modal dialog; its reset goes to the preview and its save to
 * the edited widget.
 */
#include "Vesk/UI/Search/Designer/SearchTabPlugin.h"

#include "Vesk/UI/Search/SearchTabWidget.h"

namespace Vesk::UI::Search {

namespace {
Core::Designer::WidgetPlugin::Description searchTabDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &SearchTabWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Search/SearchTabWidget.h");
    d.iconPath = QStringLiteral(":/SearchTab/SearchTab.ico");
    // Names the base class and the header besides the class itself, which the geometry XML of the
    // search page is not given.
    d.domXml = Core::Designer::customWidgetDomXml("Search Tab Widget", "SearchTabWidget",
                                                  "Vesk::UI::Core::ContainerWidget",
                                                  "Vesk/UI/Search/SearchTabWidget.h");
    // The XML gives a container class as base, yet the widget is not offered as a container.
    d.container = false;
    d.toolTip = QStringLiteral("Search Tab Widget");
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new SearchTabFactory(manager);
    };
    return d;
}
} // namespace

SearchTabPlugin::SearchTabPlugin(QObject* parent) : WidgetPlugin(searchTabDescription(), parent) {}

QWidget* SearchTabPlugin::createWidget(QWidget* parent)
{
    return new SearchTabWidget(parent);
}

SearchTabFactory::SearchTabFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* SearchTabFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<SearchTabWidget, SearchTabTaskMenuExtension>(object, iid,
                                                                                              parent);
}

SearchTabTaskMenuExtension::SearchTabTaskMenuExtension(SearchTabWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &SearchTabTaskMenuExtension::editState);
}

void SearchTabTaskMenuExtension::editState()
{
    SearchTabDialog dialog(m_widget);
    dialog.exec();
}

SearchTabDialog::SearchTabDialog(SearchTabWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new SearchTabWidget(); }))
{}

void SearchTabDialog::resetState()
{
    resetPreview();
}

void SearchTabDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Search
