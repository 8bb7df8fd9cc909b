/*
 * Describes SearchToolBar as a Qt Designer entry, without a starting size or icon path, and
 * creates its instances.
 */
#include "Vesk/UI/Core/Designer/SearchToolBarPlugin.h"

#include "Vesk/UI/Core/SearchToolBar/SearchToolBar.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description searchToolBarDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &SearchToolBar::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/SearchToolBar/SearchToolBar.h");
    d.domXml = Designer::geometryDomXml("SearchToolBar", "SearchToolBar", QSize());
    d.container = false;
    return d;
}
} // namespace

SearchToolBarPlugin::SearchToolBarPlugin(QObject* parent) : WidgetPlugin(searchToolBarDescription(), parent)
{}

QWidget* SearchToolBarPlugin::createWidget(QWidget* parent)
{
    // A non-null parent owns the new tool bar through Qt's object tree; with a null parent the
    // caller has to delete it.
    return new SearchToolBar(parent);
}

} // namespace Vesk::UI::Core
