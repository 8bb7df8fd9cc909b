/*
 * Answers the two exported look-ups: the shared factory for text views, and a null pointer for web
 * views that callers must test.
 */
#include "Vesk/UI/SimpleTextView/SimpleTextView/Module.h"

#include "Vesk/UI/Core/IWebEngineView/IWebEngineView.h"
#include "Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidgetFactory.h"

std::shared_ptr<Vesk::UI::Core::ILazyTextViewFactory> ILazyTextViewFactoryInstance()
{
    return Vesk::UI::SimpleTextView::SimpleTextViewWidgetFactory::instance();
}

std::shared_ptr<Vesk::UI::Core::IWebEngineViewFactory> IWebEngineViewFactoryInstance()
{
    return nullptr;
}
