/*
 * Creates both search plugins as children of the collection, so QObject destroys them with it, and
 * hands Designer the same pointers on each call.
 */
#include "Vesk/UI/Search/Designer/VeskUISearchPlugins.h"

#include "Vesk/UI/Search/Designer/SearchPlugin.h"
#include "Vesk/UI/Search/Designer/SearchTabPlugin.h"

namespace Vesk::UI::Search {

VeskUISearchPlugins::VeskUISearchPlugins(QObject* parent) : QObject(parent)
{
    widgets = {new SearchTabPlugin(this), new SearchPlugin(this)};
}

VeskUISearchPlugins::~VeskUISearchPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUISearchPlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::Search
