/*
 * Lets Qt Designer create LayoutButtonWidget and edit its state through a task menu. The plugin
 * passes a description to its base, whose factory function leads to a menu extension bound to one
 * widget. That extension opens a modal dialog, and the dialog passes the bound widget to its base
 * when the state is saved.
 */
#include "Vesk/UI/Core/Designer/LayoutButtonPlugin.h"

#include "Vesk/UI/Core/LayoutButton/LayoutButtonWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description layoutButtonDescription()
{
    // No iconPath is set for this widget, so the field keeps the value a new Description starts
    // with.
    Designer::WidgetPlugin::Description d;
    d.widget = &LayoutButtonWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/LayoutButton/LayoutButtonWidget.h");
    d.domXml = Designer::geometryDomXml("LayoutButton", "LayoutButton_", QSize(50, 30));
    d.container = true;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new LayoutButtonFactory(manager);
    };
    return d;
}
} // namespace

LayoutButtonPlugin::LayoutButtonPlugin(QObject* parent) : WidgetPlugin(layoutButtonDescription(), parent) {}

QWidget* LayoutButtonPlugin::createWidget(QWidget* parent)
{
    return new LayoutButtonWidget(parent);
}

LayoutButtonFactory::LayoutButtonFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* LayoutButtonFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<LayoutButtonWidget, LayoutButtonTaskMenuExtension>(object, iid,
                                                                                              parent);
}

LayoutButtonTaskMenuExtension::LayoutButtonTaskMenuExtension(LayoutButtonWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    // The action comes from makeStateAction in the base, so only its effect is chosen here.
    connect(makeStateAction(), &QAction::triggered, this, &LayoutButtonTaskMenuExtension::editState);
}

void LayoutButtonTaskMenuExtension::editState()
{
    LayoutButtonDialog dialog(m_widget);
    dialog.exec();
}

LayoutButtonDialog::LayoutButtonDialog(LayoutButtonWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new LayoutButtonWidget(); }))
{}

void LayoutButtonDialog::resetState()
{
    // m_widget is not passed, so this call concerns the preview alone.
    resetPreview();
}

void LayoutButtonDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
