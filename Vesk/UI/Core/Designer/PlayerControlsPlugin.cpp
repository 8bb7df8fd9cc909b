/*
 * Registers PlayerControlsWidget with Qt Designer together with a task menu family. The
 * description names the widget and supplies PlayerControlsFactory, which pairs the widget with its
 * task menu extension. The menu's editState slot opens a modal dialog that builds a separate
 * PlayerControlsWidget as its preview and passes the form's widget to storeState in saveState.
 */
#include "Vesk/UI/Core/Designer/PlayerControlsPlugin.h"

#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description playerControlsDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &PlayerControlsWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h");
    d.domXml = Designer::geometryDomXml("PlayerControls", "PlayerControls", QSize(127, 80));
    d.container = true;
    // The manager becomes the factory's QObject parent, so it deletes the factory along with
    // itself. The explicit return type makes the lambda yield the base class pointer.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new PlayerControlsFactory(manager);
    };
    return d;
}
} // namespace

PlayerControlsPlugin::PlayerControlsPlugin(QObject* parent)
    : WidgetPlugin(playerControlsDescription(), parent)
{}

QWidget* PlayerControlsPlugin::createWidget(QWidget* parent)
{
    return new PlayerControlsWidget(parent);
}

PlayerControlsFactory::PlayerControlsFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* PlayerControlsFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<PlayerControlsWidget, PlayerControlsTaskMenuExtension>(object, iid,
                                                                                                  parent);
}

// Only the widget is kept here. An entry in the menu would take a call to makeStateAction and a
// connection to editState, as the note's menu has.
PlayerControlsTaskMenuExtension::PlayerControlsTaskMenuExtension(PlayerControlsWidget* widget,
                                                                 QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    // The player families offer no action.
}

void PlayerControlsTaskMenuExtension::editState()
{
    PlayerControlsDialog dialog(m_widget);
    dialog.exec();
}

PlayerControlsDialog::PlayerControlsDialog(PlayerControlsWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new PlayerControlsWidget(); }))
{}

void PlayerControlsDialog::resetState()
{
    resetPreview();
}

void PlayerControlsDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
