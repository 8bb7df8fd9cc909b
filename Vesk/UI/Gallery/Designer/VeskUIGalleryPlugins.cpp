/*
 * Fills the collection once, on construction, and hands out the same plugin objects on every call;
 * the collection is passed as their parent.
 */
#include "Vesk/UI/Gallery/Designer/VeskUIGalleryPlugins.h"

#include "Vesk/UI/Gallery/Designer/GalleryWidgetPlugin.h"

namespace Vesk::UI::Gallery {

VeskUIGalleryPlugins::VeskUIGalleryPlugins(QObject* parent) : QObject(parent)
{
    widgets = {new GalleryWidgetPlugin(this)};
}

VeskUIGalleryPlugins::~VeskUIGalleryPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUIGalleryPlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::Gallery
