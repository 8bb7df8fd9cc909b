#pragma once

#include "Vesk/UI/Core/LazyTextView/ILazyTextViewFactory.h"

namespace Vesk::UI::SimpleTextView {

// Makes the module's text views (SimpleTextViewWidget).
class VESK_EXPORT SimpleTextViewWidgetFactory : public Vesk::UI::Core::ILazyTextViewFactory
{
public:
    SimpleTextViewWidgetFactory() = default;
    SimpleTextViewWidgetFactory(const SimpleTextViewWidgetFactory&) : ILazyTextViewFactory() {}
    SimpleTextViewWidgetFactory& operator=(const SimpleTextViewWidgetFactory&) { return *this; }
    ~SimpleTextViewWidgetFactory() override;

    // A new view, a child of `parent` (a top-level view without one).
    Vesk::UI::Core::ILazyTextView* create(QWidget* parent) const override;

    // The process's factory, made on the first call (any thread).
    static std::shared_ptr<SimpleTextViewWidgetFactory> instance();
};

} // namespace Vesk::UI::SimpleTextView
