/*
 * Gives callers one shared factory, whose create() builds a separate web-engine text view on each
 * call and keeps no pointer to it.
 */
#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidgetFactory.h"

#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"

namespace Vesk::UI::LazyWebEngine {

LazyWebEngineWidgetFactory::~LazyWebEngineWidgetFactory() = default;

Vesk::UI::Core::ILazyTextView* LazyWebEngineWidgetFactory::create(QWidget* parent) const
{
    // With a null parent no widget owns the view, so the caller must delete it.
    return new LazyWebEngineWidget(parent);
}

std::shared_ptr<LazyWebEngineWidgetFactory> LazyWebEngineWidgetFactory::instance()
{
    // This static holds its own reference, so the factory survives callers dropping theirs.
    static const std::shared_ptr<LazyWebEngineWidgetFactory> factory =
        std::make_shared<LazyWebEngineWidgetFactory>();
    return factory;
}

} // namespace Vesk::UI::LazyWebEngine
