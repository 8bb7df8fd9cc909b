/*
 * Gathers the library's widget plug-ins into the one collection that Qt Designer loads. The
 * constructor creates every plug-in once and keeps them in a list, and customWidgets() hands that
 * list out. Each plug-in then answers for its own widget, so this code knows nothing of
 * descriptions, factories or dialogs. To offer another widget, include its plug-in header and add
 * an entry to the list.
 */
#include "Vesk/UI/Core/Designer/VeskUIPlugins.h"

#include "Vesk/UI/Core/Designer/ColorComboBoxPlugin.h"
#include "Vesk/UI/Core/Designer/ContainerPlugin.h"
#include "Vesk/UI/Core/Designer/CountWidgetPlugin.h"
#include "Vesk/UI/Core/Designer/DocumentSettingPlugin.h"
#include "Vesk/UI/Core/Designer/FacetContainerPlugin.h"
#include "Vesk/UI/Core/Designer/FacetPlugin.h"
#include "Vesk/UI/Core/Designer/FindPlugin.h"
#include "Vesk/UI/Core/Designer/LayoutButtonPlugin.h"
#include "Vesk/UI/Core/Designer/LazyTextViewPlugin.h"
#include "Vesk/UI/Core/Designer/ListPlugin.h"
#include "Vesk/UI/Core/Designer/LoginPlugin.h"
#include "Vesk/UI/Core/Designer/MainWindowWidgetPlugin.h"
#include "Vesk/UI/Core/Designer/MaximumPlugin.h"
#include "Vesk/UI/Core/Designer/MenuWidgetPlugin.h"
#include "Vesk/UI/Core/Designer/ModernImagePlugin.h"
#include "Vesk/UI/Core/Designer/PlayerControlsPlugin.h"
#include "Vesk/UI/Core/Designer/PlayerShowPlugin.h"
#include "Vesk/UI/Core/Designer/ScrollContainerPlugin.h"
#include "Vesk/UI/Core/Designer/SearchLineEditPlugin.h"
#include "Vesk/UI/Core/Designer/SearchToolBarPlugin.h"
#include "Vesk/UI/Core/Designer/SelectionWidgetPlugin.h"
#include "Vesk/UI/Core/Designer/TabWidgetPlugin.h"
#include "Vesk/UI/Core/Designer/TOCPlugin.h"
#include "Vesk/UI/Core/Designer/ToolButtonPlugin.h"
#include "Vesk/UI/Core/Designer/TreeAddressViewPlugin.h"
#include "Vesk/UI/Core/Designer/TreePlugin.h"
#include "Vesk/UI/Core/Designer/UserInfoPlugin.h"
#include "Vesk/UI/Core/Designer/WebEnginePlugin.h"
#include "Vesk/UI/Core/Designer/ZoomPlugin.h"

namespace Vesk::UI::Core {

// The list has thirty entries from twenty-nine classes, since ZoomPlugin appears once for each
// orientation. Passing this as parent is what gives the plug-ins an owner; an entry made without
// it would never be deleted. The three names qualified with Vesk::UI live outside the Core
// namespace.
VeskUIPlugins::VeskUIPlugins(QObject* parent) : QObject(parent)
{
    // The note widget has a plug-in of its own but is not offered.
    widgets = {new ZoomPlugin(this, ZoomWidget::Horizontal),
               new ZoomPlugin(this, ZoomWidget::Vertical),
               new ContainerPlugin(this),
               new TreePlugin(this),
               new FacetPlugin(this),
               new FacetContainerPlugin(this),
               new ListPlugin(this),
               new ModernImagePlugin(this),
               new MaximumPlugin(this),
               new LayoutButtonPlugin(this),
               new MenuWidgetPlugin(this),
               new SearchLineEditPlugin(this),
               new SearchToolBarPlugin(this),
               new SelectionWidgetPlugin(this),
               new CountWidgetPlugin(this),
               new MainWindowWidgetPlugin(this),
               new ToolButtonPlugin(this),
               new TOCPlugin(this),
               new FindPlugin(this),
               new LazyTextViewPlugin(this),
               new DocumentSettingPlugin(this),
               new ColorComboBoxPlugin(this),
               new ScrollContainerPlugin(this),
               new Vesk::UI::LoginPlugin(this),
               new Vesk::UI::WebEnginePlugin(this),
               new Vesk::UI::UserInfoPlugin(this),
               new PlayerShowPlugin(this),
               new PlayerControlsPlugin(this),
               new TabWidgetPlugin(this),
               new TreeAddressViewPlugin(this)};
}

// Nothing is deleted by hand: the list holds plain pointers, and the QObject base class deletes
// the plug-ins as children.
VeskUIPlugins::~VeskUIPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUIPlugins::customWidgets() const
{
    // The caller gets a copy of the list but the same plug-in objects, which it must not delete or
    // use after the collection is gone.
    return widgets;
}

} // namespace Vesk::UI::Core
