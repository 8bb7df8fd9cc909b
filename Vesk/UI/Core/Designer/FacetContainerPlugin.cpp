/*
 * Connects FacetContainerWidget to Qt Designer, from creating it on a form to editing its state.
 * Control passes from the description to the factory it makes, then to the task menu extension,
 * and from the menu's action to a modal dialog. Each step passes the same form widget along, up to
 * saveState, which gives it to the dialog base.
 */
#include "Vesk/UI/Core/Designer/FacetContainerPlugin.h"

#include "Vesk/UI/Core/FacetContainer/FacetContainerWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description descriptionOfFacetContainer()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &FacetContainerWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/FacetContainer/FacetContainerWidget.h");
    d.iconPath = QStringLiteral(":/FacetContainer/FacetContainer.ico");
    d.domXml = Designer::geometryDomXml("Facet Container", "facetContainer", QSize(127, 80));
    d.container = false;
    // Captures nothing, so it needs no plugin object when it is called later; the manager it
    // receives becomes the factory's parent.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* { return new FacetContainerFactory(manager); };
    return d;
}
} // namespace

FacetContainerPlugin::FacetContainerPlugin(QObject* parent) : WidgetPlugin(descriptionOfFacetContainer(), parent) {}

QWidget* FacetContainerPlugin::createWidget(QWidget* parent)
{
    return new FacetContainerWidget(parent);
}

FacetContainerFactory::FacetContainerFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* FacetContainerFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<FacetContainerWidget, FacetContainerTaskMenuExtension>(object, iid, parent);
}

FacetContainerTaskMenuExtension::FacetContainerTaskMenuExtension(FacetContainerWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    // With this as the receiver, Qt drops the connection when the extension is destroyed.
    connect(makeStateAction(), &QAction::triggered, this, &FacetContainerTaskMenuExtension::editState);
}

void FacetContainerTaskMenuExtension::editState()
{
    FacetContainerDialog dialog(m_widget);
    dialog.exec();
}

// build receives the dialog and a creator function, not the form's widget.
FacetContainerDialog::FacetContainerDialog(FacetContainerWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new FacetContainerWidget(); }))
{}

void FacetContainerDialog::resetState()
{
    resetPreview();
}

void FacetContainerDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
