/*
 * Describes SlideShowWidget to Qt Designer and creates it on a form when Designer asks.
 */
#include "Vesk/UI/SlideShow/Designer/SlideShowPlugin.h"

#include "Vesk/UI/SlideShow/SlideShow/SlideShowWidget.h"

namespace Vesk::UI::SlideShow {

namespace {
Core::Designer::WidgetPlugin::Description slideShowDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    // The static meta-object exists without an instance, so describing the widget creates none.
    d.widget = &SlideShowWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/SlideShow/SlideShow/SlideShowWidget.h");
    d.iconPath = QStringLiteral(":/SliderShow/SlideShow.ico");
    d.domXml = Core::Designer::customWidgetDomXml("Slide Show", "SlideShow", "QWidget");
    // Not a container, so Designer lets no widgets be dropped into it.
    d.container = false;
    return d;
}
} // namespace

SlideShowPlugin::SlideShowPlugin(QObject* parent) : WidgetPlugin(slideShowDescription(), parent) {}

QWidget* SlideShowPlugin::createWidget(QWidget* parent)
{
    return new SlideShowWidget(parent);
}

} // namespace Vesk::UI::SlideShow
