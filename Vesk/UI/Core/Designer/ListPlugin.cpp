/*
 * Adds ListWidget to Qt Designer along with state editing from its task menu. The description
 * passed to the plugin base holds the function that makes the factory, the factory pairs a widget
 * with a menu extension, and the extension's action runs a modal dialog. Only the dialog's save
 * step passes on the widget from the form.
 */
#include "Vesk/UI/Core/Designer/ListPlugin.h"

#include "Vesk/UI/Core/List/ListWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description listDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &ListWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/List/ListWidget.h");
    d.iconPath = QStringLiteral(":/List/List.ico");
    d.domXml = Designer::geometryDomXml("List", "list", QSize(127, 80));
    d.container = true;
    // Takes the manager as parent, so the factory lives no longer than the manager.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* { return new ListFactory(manager); };
    return d;
}
} // namespace

ListPlugin::ListPlugin(QObject* parent) : WidgetPlugin(listDescription(), parent) {}

QWidget* ListPlugin::createWidget(QWidget* parent)
{
    return new ListWidget(parent);
}

ListFactory::ListFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* ListFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<ListWidget, ListTaskMenuExtension>(object, iid, parent);
}

ListTaskMenuExtension::ListTaskMenuExtension(ListWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &ListTaskMenuExtension::editState);
}

void ListTaskMenuExtension::editState()
{
    ListDialog dialog(m_widget);
    dialog.exec();
}

ListDialog::ListDialog(ListWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new ListWidget(); }))
{}

void ListDialog::resetState()
{
    resetPreview();
}

void ListDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
