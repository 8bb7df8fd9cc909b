/*
 * Gives ToolButtonWidget a Qt Designer entry and a way to edit its state there. The description
 * hands over a maker for ToolButtonFactory, and the factory links the widget to its task menu
 * extension. Triggering the menu's action opens a modal ToolButtonDialog, which resets through its
 * preview and saves by passing the form's widget to storeState.
 */
#include "Vesk/UI/Core/Designer/ToolButtonPlugin.h"

#include "Vesk/UI/Core/ToolButton/ToolButtonWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description toolButtonDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &ToolButtonWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/ToolButton/ToolButtonWidget.h");
    d.iconPath = QStringLiteral(":/ToolButton/ToolButton.png");
    // The starting size is 50 wide and 30 high, as QSize takes the width first.
    d.domXml = Designer::geometryDomXml("ToolButton", "ToolButton", QSize(50, 30));
    d.container = true;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new ToolButtonFactory(manager);
    };
    return d;
}
} // namespace

ToolButtonPlugin::ToolButtonPlugin(QObject* parent) : WidgetPlugin(toolButtonDescription(), parent) {}

QWidget* ToolButtonPlugin::createWidget(QWidget* parent)
{
    return new ToolButtonWidget(parent);
}

ToolButtonFactory::ToolButtonFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* ToolButtonFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<ToolButtonWidget, ToolButtonTaskMenuExtension>(object, iid,
                                                                                          parent);
}

ToolButtonTaskMenuExtension::ToolButtonTaskMenuExtension(ToolButtonWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &ToolButtonTaskMenuExtension::editState);
}

void ToolButtonTaskMenuExtension::editState()
{
    // A new dialog for each trigger, so no preview carries over from one edit to the next.
    ToolButtonDialog dialog(m_widget);
    dialog.exec();
}

// The lambda makes the preview without a parent and captures nothing, so it does not depend on the
// widget being edited.
ToolButtonDialog::ToolButtonDialog(ToolButtonWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new ToolButtonWidget(); }))
{}

void ToolButtonDialog::resetState()
{
    resetPreview();
}

void ToolButtonDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
