/*
 * Makes LazyWebEngineWidget available in Qt Designer and adds a menu entry for editing its state.
 * The plugin's description supplies the factory, the factory makes the task menu for a widget, and
 * the menu's action opens a dialog that stores the result back into that widget.
 */
#include "Vesk/UI/LazyWebEngine/Designer/LazyWebEnginePlugin.h"

#include "Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h"

namespace Vesk::UI::LazyWebEngine {

namespace {
Core::Designer::WidgetPlugin::Description lazyWebEngineDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &LazyWebEngineWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/LazyWebEngine/LazyWebEngine/LazyWebEngineWidget.h");
    d.domXml = Core::Designer::geometryDomXml(nullptr, "VeskLazyWebEngine", QSize(127, 80));
    d.container = false;
    // The factory is made on request, because it needs the extension manager as its parent and so
    // as its owner.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new LazyWebEngineFactory(manager);
    };
    return d;
}
} // namespace

LazyWebEnginePlugin::LazyWebEnginePlugin(QObject* parent) : WidgetPlugin(lazyWebEngineDescription(), parent)
{}

QWidget* LazyWebEnginePlugin::createWidget(QWidget* parent)
{
    return new LazyWebEngineWidget(parent);
}

LazyWebEngineFactory::LazyWebEngineFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* LazyWebEngineFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<LazyWebEngineWidget, LazyWebEngineTaskMenuExtension>(
        object, iid, parent);
}

LazyWebEngineTaskMenuExtension::LazyWebEngineTaskMenuExtension(LazyWebEngineWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &LazyWebEngineTaskMenuExtension::editState);
}

void LazyWebEngineTaskMenuExtension::editState()
{
    // A modal dialog on the stack: exec returns once it is closed, and the dialog is then
    // destroyed.
    LazyWebEngineDialog dialog(m_widget);
    dialog.exec();
}

// The lambda makes a new widget instead of handing out the edited one, which is passed on in
// saveState.
LazyWebEngineDialog::LazyWebEngineDialog(LazyWebEngineWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new LazyWebEngineWidget(); }))
{}

void LazyWebEngineDialog::resetState()
{
    resetPreview();
}

void LazyWebEngineDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::LazyWebEngine
