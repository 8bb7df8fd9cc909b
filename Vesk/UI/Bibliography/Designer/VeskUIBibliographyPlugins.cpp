/*
 * Fills the list with a single plugin object in the constructor, passing the collection as its
 * parent, and returns that stored list whenever Designer asks.
 */
#include "Vesk/UI/Bibliography/Designer/VeskUIBibliographyPlugins.h"

#include "Vesk/UI/Bibliography/Designer/BibliographyWidgetPlugin.h"

namespace Vesk::UI::Bibliography {

VeskUIBibliographyPlugins::VeskUIBibliographyPlugins(QObject* parent) : QObject(parent)
{
    widgets = {new BibliographyWidgetPlugin(this)};
}

VeskUIBibliographyPlugins::~VeskUIBibliographyPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUIBibliographyPlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::Bibliography
