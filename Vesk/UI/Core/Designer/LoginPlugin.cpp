/*
 * Makes LoginWidget usable in Qt Designer, with its state editable from a task menu. The
 * description leads to a factory, the factory to a menu extension for one widget, and the
 * extension to a modal dialog that saves back through its base. These classes live in Vesk::UI, so
 * the shared Designer helpers are reached through Core.
 */
#include "Vesk/UI/Core/Designer/LoginPlugin.h"

#include "Vesk/UI/Core/Login/LoginWidget.h"

namespace Vesk::UI {

namespace {
Core::Designer::WidgetPlugin::Description loginDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &LoginWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/Login/LoginWidget.h");
    d.iconPath = QStringLiteral(":/Login/Login.ico");
    d.domXml = Core::Designer::geometryDomXml("Login Widget", "Login", QSize(127, 80));
    d.container = false;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new LoginFactory(manager);
    };
    return d;
}
} // namespace

LoginPlugin::LoginPlugin(QObject* parent) : WidgetPlugin(loginDescription(), parent) {}

QWidget* LoginPlugin::createWidget(QWidget* parent)
{
    // The same false is passed in LoginDialog, so the form and the dialog show the same variant of
    // the widget; change both together.
    return new LoginWidget(false, parent);
}

LoginFactory::LoginFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* LoginFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<LoginWidget, LoginTaskMenuExtension>(object, iid, parent);
}

LoginTaskMenuExtension::LoginTaskMenuExtension(LoginWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &LoginTaskMenuExtension::editState);
}

void LoginTaskMenuExtension::editState()
{
    LoginDialog dialog(m_widget);
    dialog.exec();
}

LoginDialog::LoginDialog(LoginWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new LoginWidget(false, nullptr); }))
{}

void LoginDialog::resetState()
{
    resetPreview();
}

void LoginDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI
