/*
 * Creates the module's single Designer entry and hands it out on request; the entry is a child of
 * this object, which frees it.
 */
#include "Vesk/UI/Library/Designer/VeskUILibraryPlugins.h"

#include "Vesk/UI/Library/Designer/LibraryPlugin.h"

namespace Vesk::UI::Library {

VeskUILibraryPlugins::VeskUILibraryPlugins(QObject* parent) : QObject(parent)
{
    widgets = {new LibraryPlugin(this)};
}

VeskUILibraryPlugins::~VeskUILibraryPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUILibraryPlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::Library
