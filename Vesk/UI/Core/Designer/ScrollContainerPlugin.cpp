/*
 * Describes ScrollContainerWidget as a Qt Designer entry and creates its instances; it brings no
 * extension factory of its own.
 */
#include "Vesk/UI/Core/Designer/ScrollContainerPlugin.h"

#include "Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description scrollContainerDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &ScrollContainerWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/ScrollContainer/ScrollContainerWidget.h");
    d.iconPath = QStringLiteral(":/ScrollContainer/ScrollContainer.ico");
    d.domXml = Designer::geometryDomXml("Scroll Container", "ScrollContainerWidget", QSize(127, 80));
    // Marks the widget as one that takes children on the form. With false, Designer would treat it
    // as a leaf and the scroll area could not be dropped into it.
    d.container = true;
    return d;
}
} // namespace

ScrollContainerPlugin::ScrollContainerPlugin(QObject* parent)
    : WidgetPlugin(scrollContainerDescription(), parent)
{}

QWidget* ScrollContainerPlugin::createWidget(QWidget* parent)
{
    return new ScrollContainerWidget(parent);
}

} // namespace Vesk::UI::Core
