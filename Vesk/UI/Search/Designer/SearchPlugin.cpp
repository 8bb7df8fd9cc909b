/*
 * Offers the search Widget to Qt Designer and lets its state be edited there. The description
 * feeds the plugin base, and the extension factory it supplies makes a task menu for a Widget. The
 * menu's action opens a modal dialog that previews a fresh Widget and, on saving, passes the
 * edited one to storeState.
 */
#include "Vesk/UI/Search/Designer/SearchPlugin.h"

#include "Vesk/UI/Search/SearchWidget.h"

namespace Vesk::UI::Search {

namespace {
Core::Designer::WidgetPlugin::Description searchDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &Widget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Search/SearchWidget.h");
    d.iconPath = QStringLiteral(":/Search/Search.ico");
    d.domXml = Core::Designer::geometryDomXml("Search Widget", "Widget", QSize(127, 80));
    d.container = false;
    // Called later with the manager, which owns the new factory as its QObject parent.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new SearchFactory(manager);
    };
    return d;
}
} // namespace

SearchPlugin::SearchPlugin(QObject* parent) : WidgetPlugin(searchDescription(), parent) {}

QWidget* SearchPlugin::createWidget(QWidget* parent)
{
    return new Widget(parent);
}

SearchFactory::SearchFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* SearchFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<Widget, SearchTaskMenuExtension>(object, iid, parent);
}

SearchTaskMenuExtension::SearchTaskMenuExtension(Widget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &SearchTaskMenuExtension::editState);
}

void SearchTaskMenuExtension::editState()
{
    // exec() blocks until the dialog closes, so a stack object is enough and is gone when the slot
    // returns.
    SearchDialog dialog(m_widget);
    dialog.exec();
}

SearchDialog::SearchDialog(Widget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new Widget(); }))
{}

void SearchDialog::resetState()
{
    resetPreview();
}

void SearchDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Search
