/*
 * Makes TOCWidget available to Qt Designer as a container with an editable state. The description
 * supplies TOCFactory, the factory creates a TOCTaskMenuExtension for a TOCWidget, and its action
 * runs a TOCDialog. Resetting concerns the dialog's preview, while saving hands over the widget on
 * the form.
 */
#include "Vesk/UI/Core/Designer/TOCPlugin.h"

#include "Vesk/UI/Core/TOCWidget/TOCWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description tocDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &TOCWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/TOCWidget/TOCWidget.h");
    d.iconPath = QStringLiteral(":/TOCWidget/TOC.ico");
    d.domXml = Designer::geometryDomXml("Toc Widget", "TOC", QSize(127, 80));
    d.container = true;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* { return new TOCFactory(manager); };
    return d;
}
} // namespace

TOCPlugin::TOCPlugin(QObject* parent) : WidgetPlugin(tocDescription(), parent) {}

QWidget* TOCPlugin::createWidget(QWidget* parent)
{
    return new TOCWidget(parent);
}

TOCFactory::TOCFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* TOCFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<TOCWidget, TOCTaskMenuExtension>(object, iid, parent);
}

TOCTaskMenuExtension::TOCTaskMenuExtension(TOCWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    // With this as the receiver, Qt drops the connection when the extension is destroyed, so a
    // later trigger cannot reach a dead object.
    connect(makeStateAction(), &QAction::triggered, this, &TOCTaskMenuExtension::editState);
}

void TOCTaskMenuExtension::editState()
{
    TOCDialog dialog(m_widget);
    dialog.exec();
}

TOCDialog::TOCDialog(TOCWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new TOCWidget(); }))
{}

void TOCDialog::resetState()
{
    resetPreview();
}

void TOCDialog::saveState()
{
    // The one place where the dialog uses the form's widget; closing it without this call leaves
    // that widget out of it.
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
