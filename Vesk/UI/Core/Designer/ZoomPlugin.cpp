/*
 * Offers ZoomWidget in Qt Designer in either orientation, which selects the icon, the form snippet
 * and the widget created.
 */
#include "Vesk/UI/Core/Designer/ZoomPlugin.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description zoomDescription(ZoomWidget::Orientation orientation)
{
    const bool horizontal = orientation == ZoomWidget::Horizontal;
    Designer::WidgetPlugin::Description d;
    d.widget = &ZoomWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/Zoom/ZoomWidget.h");
    d.iconPath =
        horizontal ? QStringLiteral(":/Zoom/HorizontalZoom.ico") : QStringLiteral(":/Zoom/VerticalZoom.ico");
    // The sizes mirror each other: 127 by 80 when horizontal, 80 by 127 when vertical.
    d.domXml = horizontal ? Designer::geometryDomXml("Horizontal Zoom", "ZoomSlider_h", QSize(127, 80))
                          : Designer::geometryDomXml("Vertical Zoom", "ZoomSlider_V", QSize(80, 127));
    return d;
}
} // namespace

ZoomPlugin::ZoomPlugin(QObject* parent, ZoomWidget::Orientation orientation)
    : WidgetPlugin(zoomDescription(orientation), parent), orientation(orientation)
{}

QWidget* ZoomPlugin::createWidget(QWidget* parent)
{
    // This is the member set in the constructor, so each entry creates widgets of its own
    // orientation.
    return new ZoomWidget(parent, orientation);
}

} // namespace Vesk::UI::Core
