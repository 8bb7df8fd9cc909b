/*
 * Builds the list once, at construction, with a single plugin and returns that same list on each
 * call.
 */
#include "Vesk/UI/LazyWebEngine/Designer/VeskUILazyWebEnginePlugins.h"

#include "Vesk/UI/LazyWebEngine/Designer/LazyWebEnginePlugin.h"

namespace Vesk::UI::LazyWebEngine {

VeskUILazyWebEnginePlugins::VeskUILazyWebEnginePlugins(QObject* parent) : QObject(parent)
{
    // Parented to this collection, so Qt deletes the plugin together with it.
    widgets = {new LazyWebEnginePlugin(this)};
}

VeskUILazyWebEnginePlugins::~VeskUILazyWebEnginePlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUILazyWebEnginePlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::LazyWebEngine
