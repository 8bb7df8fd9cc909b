/*
 * Holds the widget plugins that Qt Designer reads from this library, here SlideShowPlugin alone.
 */
#include "Vesk/UI/SlideShow/Designer/VeskUISlideShowPlugins.h"

#include "Vesk/UI/SlideShow/Designer/SlideShowPlugin.h"

namespace Vesk::UI::SlideShow {

VeskUISlideShowPlugins::VeskUISlideShowPlugins(QObject* parent) : QObject(parent)
{
    // The plugin is a child of this collection, which deletes it.
    widgets = {new SlideShowPlugin(this)};
}

VeskUISlideShowPlugins::~VeskUISlideShowPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUISlideShowPlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::SlideShow
