/*
 * Makes the list of Designer widgets once, in the constructor. The collection is the plugin's
 * parent, so the listed pointer stays valid while the collection lives.
 */
#include "Vesk/UI/Dictionary/Designer/VeskUIDictionaryPlugins.h"

#include "Vesk/UI/Dictionary/Designer/DictionaryPlugin.h"

namespace Vesk::UI::Dictionary {

VeskUIDictionaryPlugins::VeskUIDictionaryPlugins(QObject* parent) : QObject(parent)
{
    widgets = {new DictionaryPlugin(this)};
}

VeskUIDictionaryPlugins::~VeskUIDictionaryPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUIDictionaryPlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::Dictionary
