/*
 * Offers UserInfoWidget in Qt Designer together with a dialog for its state. Control runs from the
 * description's makeFactory to UserInfoFactory, from there to the task menu extension, and from
 * its action to a modal UserInfoDialog. The code sits in Vesk::UI, one level above the designer
 * support, hence the Core::Designer qualifiers.
 */
#include "Vesk/UI/Core/Designer/UserInfoPlugin.h"

#include "Vesk/UI/Core/UserInfo/UserInfoWidget.h"

namespace Vesk::UI {

namespace {
Core::Designer::WidgetPlugin::Description userInfoDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &UserInfoWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/UserInfo/UserInfoWidget.h");
    d.iconPath = QStringLiteral(":/UserInfo/UserInfo.ico");
    d.domXml = Core::Designer::geometryDomXml("UserInfo", "UserInfo", QSize(127, 80));
    d.container = false;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new UserInfoFactory(manager);
    };
    return d;
}
} // namespace

UserInfoPlugin::UserInfoPlugin(QObject* parent) : WidgetPlugin(userInfoDescription(), parent) {}

QWidget* UserInfoPlugin::createWidget(QWidget* parent)
{
    return new UserInfoWidget(parent);
}

UserInfoFactory::UserInfoFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* UserInfoFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    // The template arguments pair the widget class with the menu class made for it; both must
    // change together.
    return Core::Designer::makeTaskMenuExtension<UserInfoWidget, UserInfoTaskMenuExtension>(object, iid,
                                                                                            parent);
}

UserInfoTaskMenuExtension::UserInfoTaskMenuExtension(UserInfoWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    // The connection ends with this extension, so the action cannot call a deleted one.
    connect(makeStateAction(), &QAction::triggered, this, &UserInfoTaskMenuExtension::editState);
}

void UserInfoTaskMenuExtension::editState()
{
    UserInfoDialog dialog(m_widget);
    dialog.exec();
}

// The function builds a parentless widget separate from the form's, so edits do not reach the form
// before saveState().
UserInfoDialog::UserInfoDialog(UserInfoWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new UserInfoWidget(); }))
{}

void UserInfoDialog::resetState()
{
    resetPreview();
}

void UserInfoDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI
