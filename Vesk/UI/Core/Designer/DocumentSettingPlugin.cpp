/*
 * Makes DocumentSettingWidget available in Qt Designer and lets its state be edited from a task
 * menu. The description given to the plugin base carries a function that makes the factory; the
 * factory builds a menu extension for a given widget, and that extension's action opens a modal
 * dialog. The dialog gets a separate widget of its own and hands the form's widget on only when
 * saving.
 */
#include "Vesk/UI/Core/Designer/DocumentSettingPlugin.h"

#include "Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h"

namespace Vesk::UI::Core {

namespace {
// Evaluated as an argument of the base constructor, before any member of the plugin exists, so it
// depends on no plugin object.
Designer::WidgetPlugin::Description documentSettingDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &DocumentSettingWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/DocumentSetting/DocumentSettingWidget.h");
    d.iconPath = QStringLiteral(":/DocumentSetting/DocumentSetting.ico");
    d.domXml = Designer::geometryDomXml("DocumentSetting Widget", "DocumentSetting", QSize(127, 80));
    d.container = true;
    // The manager becomes the factory's QObject parent and so deletes it.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new DocumentSettingFactory(manager);
    };
    return d;
}
} // namespace

DocumentSettingPlugin::DocumentSettingPlugin(QObject* parent)
    : WidgetPlugin(documentSettingDescription(), parent)
{}

QWidget* DocumentSettingPlugin::createWidget(QWidget* parent)
{
    return new DocumentSettingWidget(parent);
}

DocumentSettingFactory::DocumentSettingFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* DocumentSettingFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<DocumentSettingWidget, DocumentSettingTaskMenuExtension>(
        object, iid, parent);
}

DocumentSettingTaskMenuExtension::DocumentSettingTaskMenuExtension(DocumentSettingWidget* widget,
                                                                   QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &DocumentSettingTaskMenuExtension::editState);
}

void DocumentSettingTaskMenuExtension::editState()
{
    // On the stack, because exec() returns only once the dialog has been closed.
    DocumentSettingDialog dialog(m_widget);
    dialog.exec();
}

DocumentSettingDialog::DocumentSettingDialog(DocumentSettingWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new DocumentSettingWidget(); }))
{}

void DocumentSettingDialog::resetState()
{
    resetPreview();
}

void DocumentSettingDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
