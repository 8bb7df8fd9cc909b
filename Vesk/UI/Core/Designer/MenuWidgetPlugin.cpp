/*
 * Describes MenuWidget as a Qt Designer entry through the WidgetPlugin base and makes a new
 * instance whenever createWidget is called.
 */
#include "Vesk/UI/Core/Designer/MenuWidgetPlugin.h"

#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description menuWidgetDescription()
{
    Designer::WidgetPlugin::Description d;
    // The meta-object is static, so this pointer stays valid after the description that carries it
    // is gone.
    d.widget = &MenuWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/MenuWidget/MenuWidget.h");
    d.iconPath = QStringLiteral(":/MenuWidget/MenuWidget.ico");
    d.domXml = Designer::geometryDomXml("MenuWidget", "MenuWidget", QSize(127, 80));
    d.container = false;
    return d;
}
} // namespace

MenuWidgetPlugin::MenuWidgetPlugin(QObject* parent) : WidgetPlugin(menuWidgetDescription(), parent) {}

QWidget* MenuWidgetPlugin::createWidget(QWidget* parent)
{
    return new MenuWidget(parent);
}

} // namespace Vesk::UI::Core
