/*
 * Brings FindWidget into Qt Designer, together with a task menu entry for its state. The
 * description names the widget class and supplies the factory, which creates one menu extension
 * per request; triggering the extension's action opens a modal dialog. The dialog has a FindWidget
 * made for it and gives the form's one to its base on saving.
 */
#include "Vesk/UI/Core/Designer/FindPlugin.h"

#include "Vesk/UI/Core/FindWidget/FindWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description findDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &FindWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/FindWidget/FindWidget.h");
    d.iconPath = QStringLiteral(":/FindWidget/Find.ico");
    d.domXml = Designer::geometryDomXml("Find Widget", "Find", QSize(127, 80));
    d.container = true;
    // The factory is parented to the manager, which therefore destroys it.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* { return new FindFactory(manager); };
    return d;
}
} // namespace

FindPlugin::FindPlugin(QObject* parent) : WidgetPlugin(findDescription(), parent) {}

QWidget* FindPlugin::createWidget(QWidget* parent)
{
    return new FindWidget(parent);
}

FindFactory::FindFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* FindFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<FindWidget, FindTaskMenuExtension>(object, iid, parent);
}

FindTaskMenuExtension::FindTaskMenuExtension(FindWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &FindTaskMenuExtension::editState);
}

void FindTaskMenuExtension::editState()
{
    FindDialog dialog(m_widget);
    dialog.exec();
}

// The base is complete before members are initialised, so build can be called here with this.
FindDialog::FindDialog(FindWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new FindWidget(); }))
{}

void FindDialog::resetState()
{
    resetPreview();
}

void FindDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
