/*
 * Builds the one-entry list of Designer plugins at construction and returns that same list on each
 * request.
 */
#include "Vesk/UI/SimpleTextView/Designer/VeskUISimpleTextViewPlugins.h"

#include "Vesk/UI/SimpleTextView/Designer/SimpleTextViewPlugin.h"

namespace Vesk::UI::SimpleTextView {

VeskUISimpleTextViewPlugins::VeskUISimpleTextViewPlugins(QObject* parent) : QObject(parent)
{
    // The collection is passed as the plugin's parent.
    widgets = {new SimpleTextViewPlugin(this)};
}

VeskUISimpleTextViewPlugins::~VeskUISimpleTextViewPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUISimpleTextViewPlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::SimpleTextView
