/*
 * Offers FacetWidget in Qt Designer and adds a menu entry for editing its state. The plugin's
 * description leads to the factory, the factory to a menu extension for one widget, and the
 * extension to a dialog that runs modally. Inside the dialog, resetting concerns the preview,
 * while saving is given the form's widget.
 */
#include "Vesk/UI/Core/Designer/FacetPlugin.h"

#include "Vesk/UI/Core/Facet/FacetWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description descriptionOfFacet()
{
    Designer::WidgetPlugin::Description d;
    // The static meta-object identifies the class without creating a widget.
    d.widget = &FacetWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/Facet/FacetWidget.h");
    d.iconPath = QStringLiteral(":/Facet/Facet.ico");
    d.domXml = Designer::geometryDomXml("Facet", "facet", QSize(127, 80));
    d.container = false;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* { return new FacetFactory(manager); };
    return d;
}
} // namespace

FacetPlugin::FacetPlugin(QObject* parent) : WidgetPlugin(descriptionOfFacet(), parent) {}

QWidget* FacetPlugin::createWidget(QWidget* parent)
{
    return new FacetWidget(parent);
}

FacetFactory::FacetFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* FacetFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    // The template arguments pair the widget class with the extension class, whose constructor
    // takes exactly that widget type.
    return Designer::makeTaskMenuExtension<FacetWidget, FacetTaskMenuExtension>(object, iid, parent);
}

FacetTaskMenuExtension::FacetTaskMenuExtension(FacetWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &FacetTaskMenuExtension::editState);
}

void FacetTaskMenuExtension::editState()
{
    FacetDialog dialog(m_widget);
    dialog.exec();
}

FacetDialog::FacetDialog(FacetWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new FacetWidget(); }))
{}

void FacetDialog::resetState()
{
    resetPreview();
}

void FacetDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
