/*
 * Describes TreeAddressView to Qt Designer and creates it on request; the entry is a plain widget
 * that takes no children.
 */
#include "Vesk/UI/Core/Designer/TreeAddressViewPlugin.h"

#include "Vesk/UI/Core/TreeAddressView/TreeAddressView.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description treeAddressViewDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &TreeAddressView::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/TreeAddressView/TreeAddressView.h");
    d.iconPath = QStringLiteral(":/TreeAddressView/TreeAddressView.ico");
    // The starting size is upright, 80 wide by 127 high. No makeFactory is set below, so this
    // entry names no extension factory.
    d.domXml = Designer::geometryDomXml("Tree Address View", "TreeAddressView", QSize(80, 127));
    d.container = false;
    return d;
}
} // namespace

TreeAddressViewPlugin::TreeAddressViewPlugin(QObject* parent)
    : WidgetPlugin(treeAddressViewDescription(), parent)
{}

QWidget* TreeAddressViewPlugin::createWidget(QWidget* parent)
{
    return new TreeAddressView(parent);
}

} // namespace Vesk::UI::Core
