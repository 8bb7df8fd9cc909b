#pragma once

#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"

namespace Vesk::UI::LazyWebEngine {

// Makes the module's text views (LazyWebEngineWidget).
class VESK_EXPORT LazyWebEngineWidgetFactory : public Vesk::UI::Core::ILazyTextViewFactory
{
public:
    LazyWebEngineWidgetFactory() = default;
    LazyWebEngineWidgetFactory(const LazyWebEngineWidgetFactory&) : ILazyTextViewFactory() {}
    LazyWebEngineWidgetFactory& operator=(const LazyWebEngineWidgetFactory&) { return *this; }
    ~LazyWebEngineWidgetFactory() override;

    // A new view, a child of `parent`.
    Vesk::UI::Core::ILazyTextView* create(QWidget* parent) const override;

    // The process's factory, made on the first call (any thread).
    static std::shared_ptr<LazyWebEngineWidgetFactory> instance();
};

} // namespace Vesk::UI::LazyWebEngine
