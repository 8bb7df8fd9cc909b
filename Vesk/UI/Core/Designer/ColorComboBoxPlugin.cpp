/*
 * Offers the colour box to Qt Designer: a description supplies the values that WidgetPlugin
 * reports, and createWidget() makes each instance as a child of the given parent. It sets no
 * extension factory, so initialize() registers none.
 */
#include "Vesk/UI/Core/Designer/ColorComboBoxPlugin.h"

#include "Vesk/UI/Core/Color/ColorComboBox.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description colorComboBoxDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &ColorComboBox::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/Color/ColorComboBox.h");
    d.domXml = Designer::geometryDomXml("ColorComboBox", "ColorComboBox", QSize(69, 18));
    d.container = false;
    return d;
}
} // namespace

ColorComboBoxPlugin::ColorComboBoxPlugin(QObject* parent) : WidgetPlugin(colorComboBoxDescription(), parent)
{}

QWidget* ColorComboBoxPlugin::createWidget(QWidget* parent)
{
    return new ColorComboBox(parent);
}

} // namespace Vesk::UI::Core
