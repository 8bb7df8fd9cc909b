/*
 * Creates SimpleTextViewWidget objects behind the ILazyTextView interface, from one shared factory
 * object.
 */
#include "Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidgetFactory.h"

#include "Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidget.h"

namespace Vesk::UI::SimpleTextView {

SimpleTextViewWidgetFactory::~SimpleTextViewWidgetFactory() = default;

Vesk::UI::Core::ILazyTextView* SimpleTextViewWidgetFactory::create(QWidget* parent) const
{
    return new SimpleTextViewWidget(parent);
}

std::shared_ptr<SimpleTextViewWidgetFactory> SimpleTextViewWidgetFactory::instance()
{
    // A function-local static is initialised once even when threads race here; the copies returned
    // share one factory.
    static const std::shared_ptr<SimpleTextViewWidgetFactory> factory =
        std::make_shared<SimpleTextViewWidgetFactory>();
    return factory;
}

} // namespace Vesk::UI::SimpleTextView
