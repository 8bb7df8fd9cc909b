/*
 * Registers PlayerShowWidget with Qt Designer as a plain widget that still has an extension
 * factory. The factory pairs it with a task menu extension, whose editState slot runs a modal
 * dialog. That dialog has a preview made by its own lambda, and saveState is where the form's
 * widget comes in.
 */
#include "Vesk/UI/Core/Designer/PlayerShowPlugin.h"

#include "Vesk/UI/Core/PlayerShow/PlayerShowWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description playerShowDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &PlayerShowWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/PlayerShow/PlayerShowWidget.h");
    // The resource folder is PlayerShowWidget while the header's directory is PlayerShow; the two
    // paths are independent, so renaming one does not call for renaming the other.
    d.iconPath = QStringLiteral(":/PlayerShowWidget/PlayerShow.ico");
    d.domXml = Designer::geometryDomXml("PlayerShowWidget", "PlayerShowWidget", QSize(127, 80));
    // Being no container does not rule out a factory: this flag concerns child widgets, the
    // factory below concerns the task menu.
    d.container = false;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new PlayerShowFactory(manager);
    };
    return d;
}
} // namespace

PlayerShowPlugin::PlayerShowPlugin(QObject* parent) : WidgetPlugin(playerShowDescription(), parent) {}

QWidget* PlayerShowPlugin::createWidget(QWidget* parent)
{
    return new PlayerShowWidget(parent);
}

PlayerShowFactory::PlayerShowFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* PlayerShowFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<PlayerShowWidget, PlayerShowTaskMenuExtension>(object, iid,
                                                                                          parent);
}

PlayerShowTaskMenuExtension::PlayerShowTaskMenuExtension(PlayerShowWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    // The player families offer no action.
}

void PlayerShowTaskMenuExtension::editState()
{
    PlayerShowDialog dialog(m_widget);
    dialog.exec();
}

PlayerShowDialog::PlayerShowDialog(PlayerShowWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new PlayerShowWidget(); }))
{}

void PlayerShowDialog::resetState()
{
    resetPreview();
}

void PlayerShowDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
