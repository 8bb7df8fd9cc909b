/*
 * Offers the counter to Qt Designer through a description and a function that makes the widget,
 * with no extension factory.
 */
#include "Vesk/UI/Core/Designer/CountWidgetPlugin.h"

#include "Vesk/UI/Core/Count/CountWidget.h"

namespace Vesk::UI::Core {

namespace {
// It has no picture of its own.
Designer::WidgetPlugin::Description descriptionCountWidget()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &CountWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/Count/CountWidget.h");
    // Designer lists it as "Count Widget", while a new one on a form is named after CountWidget
    // and starts at 127 by 80.
    d.domXml = Designer::geometryDomXml("Count Widget", "CountWidget", QSize(127, 80));
    d.container = false;
    return d;
}
} // namespace

CountWidgetPlugin::CountWidgetPlugin(QObject* parent) : WidgetPlugin(descriptionCountWidget(), parent) {}

QWidget* CountWidgetPlugin::createWidget(QWidget* parent)
{
    return new CountWidget(parent);
}

} // namespace Vesk::UI::Core
