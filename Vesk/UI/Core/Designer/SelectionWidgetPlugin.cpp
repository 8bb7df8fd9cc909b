/*
 * Describes SelectionWidget as a Qt Designer entry and creates its instances through the
 * WidgetPlugin base's interface.
 */
#include "Vesk/UI/Core/Designer/SelectionWidgetPlugin.h"

#include "Vesk/UI/Core/Selection/SelectionWidget.h"

namespace Vesk::UI::Core {

namespace {
// It has no picture of its own.
Designer::WidgetPlugin::Description descriptionSelectionWidget()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &SelectionWidget::staticMetaObject;
    // This is a string for the form's generated code, separate from the #include above; if the
    // header moves, both have to change, and the compiler checks only the #include.
    d.includeFile = QStringLiteral("Vesk/UI/Core/Selection/SelectionWidget.h");
    d.domXml = Designer::geometryDomXml("Selection Widget", "SelectionWidget", QSize(127, 80));
    d.container = false;
    return d;
}
} // namespace

SelectionWidgetPlugin::SelectionWidgetPlugin(QObject* parent)
    : WidgetPlugin(descriptionSelectionWidget(), parent)
{}

QWidget* SelectionWidgetPlugin::createWidget(QWidget* parent)
{
    return new SelectionWidget(parent);
}

} // namespace Vesk::UI::Core
