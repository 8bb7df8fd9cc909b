/*
 * Offers TreeWidget in Qt Designer and lets its state be edited there. The description carries a
 * function that makes the TreeFactory; the factory makes the task menu for a tree, and the menu's
 * action opens a TreeDialog on that tree. The dialog works on a second TreeWidget, and only
 * saveState() is given the one on the form.
 */
#include "Vesk/UI/Core/Designer/TreePlugin.h"

#include "Vesk/UI/Core/Tree/TreeWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description treeDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &TreeWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/Tree/TreeWidget.h");
    d.iconPath = QStringLiteral(":/Tree/Tree.ico");
    d.domXml = Designer::geometryDomXml("Tree", "tree", QSize(127, 80));
    d.container = true;
    // The manager becomes the factory's QObject parent and so deletes it.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* { return new TreeFactory(manager); };
    return d;
}
} // namespace

TreePlugin::TreePlugin(QObject* parent) : WidgetPlugin(treeDescription(), parent) {}

QWidget* TreePlugin::createWidget(QWidget* parent)
{
    return new TreeWidget(parent);
}

TreeFactory::TreeFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* TreeFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<TreeWidget, TreeTaskMenuExtension>(object, iid, parent);
}

TreeTaskMenuExtension::TreeTaskMenuExtension(TreeWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &TreeTaskMenuExtension::editState);
}

void TreeTaskMenuExtension::editState()
{
    // The dialog lives on the stack: exec() blocks until it is closed, and then it is destroyed.
    TreeDialog dialog(m_widget);
    dialog.exec();
}

TreeDialog::TreeDialog(TreeWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new TreeWidget(); }))
{}

void TreeDialog::resetState()
{
    resetPreview();
}

void TreeDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
