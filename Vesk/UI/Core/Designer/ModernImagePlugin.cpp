/*
 * Describes ModernImageWidget as a Qt Designer entry and creates its instances; the WidgetPlugin
 * base receives everything but the creation through the description.
 */
#include "Vesk/UI/Core/Designer/ModernImagePlugin.h"

#include "Vesk/UI/Core/ModernImage/ModernImageWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description modernImageDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &ModernImageWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/ModernImage/ModernImageWidget.h");
    d.iconPath = QStringLiteral(":/ModernImage/ModernImage.ico");
    d.domXml = Designer::geometryDomXml("Modern Image", "modernImage", QSize(127, 80));
    // False marks a leaf widget, one that is not meant to take child widgets on the form.
    d.container = false;
    return d;
}
} // namespace

ModernImagePlugin::ModernImagePlugin(QObject* parent) : WidgetPlugin(modernImageDescription(), parent) {}

QWidget* ModernImagePlugin::createWidget(QWidget* parent)
{
    return new ModernImageWidget(parent);
}

} // namespace Vesk::UI::Core
