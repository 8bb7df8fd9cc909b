/*
 * Describes MaximumWidget to Qt Designer and creates it on request; each plugin object builds its
 * description in the constructor and hands it to the WidgetPlugin base.
 */
#include "Vesk/UI/Core/Designer/MaximumPlugin.h"

#include "Vesk/UI/Core/Maximum/MaximumWidget.h"

namespace Vesk::UI::Core {

namespace {
// A free function, because the base class takes the finished description before the plugin's own
// part is constructed.
Designer::WidgetPlugin::Description maximumDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &MaximumWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/Maximum/MaximumWidget.h");
    d.iconPath = QStringLiteral(":/Maximum/Maximum.ico");
    d.domXml = Designer::geometryDomXml("Maximum widget", "MaximumWidget", QSize(127, 80));
    d.container = false;
    return d;
}
} // namespace

MaximumPlugin::MaximumPlugin(QObject* parent) : WidgetPlugin(maximumDescription(), parent) {}

QWidget* MaximumPlugin::createWidget(QWidget* parent)
{
    return new MaximumWidget(parent);
}

} // namespace Vesk::UI::Core
