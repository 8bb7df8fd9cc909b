/*
 * Describes SearchLineEdit as a Qt Designer entry and creates its instances, with neither an icon
 * path nor an extension factory in the description.
 */
#include "Vesk/UI/Core/Designer/SearchLineEditPlugin.h"

#include "Vesk/UI/Core/SearchLineEdit/SearchLineEdit.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description searchLineEditDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &SearchLineEdit::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/SearchLineEdit/SearchLineEdit.h");
    // A default QSize is invalid, with width and height both -1, so no starting size is given
    // here.
    d.domXml = Designer::geometryDomXml("SearchLineEdit", "SearchLineEdit", QSize());
    d.container = false;
    return d;
}
} // namespace

SearchLineEditPlugin::SearchLineEditPlugin(QObject* parent)
    : WidgetPlugin(searchLineEditDescription(), parent)
{}

QWidget* SearchLineEditPlugin::createWidget(QWidget* parent)
{
    return new SearchLineEdit(parent);
}

} // namespace Vesk::UI::Core
