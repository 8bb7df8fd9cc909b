/*
 * Offers the container widget to Qt Designer together with its "Edit State..." command.
 * WidgetPlugin::initialize() registers the factory named in the description, the factory makes a
 * task menu for a container, and the menu's action opens the dialog.
 */
#include "Vesk/UI/Core/Designer/ContainerPlugin.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description containerDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &ContainerWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/Container/ContainerWidget.h");
    d.iconPath = QStringLiteral(":/Container/Container.ico");
    d.domXml = Designer::geometryDomXml("Container", "container", QSize(127, 80));
    d.container = true;
    // Called from initialize() with Designer's extension manager, which becomes the factory's
    // parent and so owns it.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new ContainerFactory(manager);
    };
    return d;
}
} // namespace

ContainerPlugin::ContainerPlugin(QObject* parent) : WidgetPlugin(containerDescription(), parent) {}

QWidget* ContainerPlugin::createWidget(QWidget* parent)
{
    return new ContainerWidget(parent);
}

ContainerFactory::ContainerFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* ContainerFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<ContainerWidget, ContainerTaskMenuExtension>(object, iid, parent);
}

ContainerTaskMenuExtension::ContainerTaskMenuExtension(ContainerWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &ContainerTaskMenuExtension::editState);
}

void ContainerTaskMenuExtension::editState()
{
    ContainerDialog dialog(m_widget);
    dialog.exec();
}

// The preview is a separate ContainerWidget, so trying it out leaves the one on the form alone.
// build() also connects Reset and Ok to the two slots below.
ContainerDialog::ContainerDialog(ContainerWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new ContainerWidget(); }))
{}

void ContainerDialog::resetState()
{
    resetPreview();
}

void ContainerDialog::saveState()
{
    // m_widget serves to find the form; the value goes to the form's selection.
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
