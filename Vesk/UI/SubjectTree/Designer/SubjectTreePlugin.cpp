/*
 * Connects SubjectTreeWidget to Qt Designer. The plugin hands its base a description with the
 * widget's meta-object, icon, XML and a callback that makes the extension factory; the factory
 * builds the task menu for a widget, and the menu's action runs a dialog for it. The dialog has a
 * SubjectTreeWidget of its own as preview, and the form's widget is passed on when saveState runs.
 */
#include "Vesk/UI/SubjectTree/Designer/SubjectTreePlugin.h"

#include "Vesk/UI/SubjectTree/SubjectTree/SubjectTreeWidget.h"

namespace Vesk::UI::SubjectTree {

namespace {
Core::Designer::WidgetPlugin::Description subjectTreeDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &SubjectTreeWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/SubjectTree/SubjectTree/SubjectTreeWidget.h");
    d.iconPath = QStringLiteral(":/SubjectTree/SubjectTree.ico");
    d.domXml = Core::Designer::customWidgetDomXml("Subject Tree", "SubjectTree", "QWidget");
    d.container = true;
    // The manager becomes the factory's parent and so its owner.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new SubjectTreeFactory(manager);
    };
    return d;
}
} // namespace

SubjectTreePlugin::SubjectTreePlugin(QObject* parent) : WidgetPlugin(subjectTreeDescription(), parent) {}

QWidget* SubjectTreePlugin::createWidget(QWidget* parent)
{
    return new SubjectTreeWidget(parent);
}

SubjectTreeFactory::SubjectTreeFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* SubjectTreeFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<SubjectTreeWidget, SubjectTreeTaskMenuExtension>(object, iid,
                                                                                                  parent);
}

SubjectTreeTaskMenuExtension::SubjectTreeTaskMenuExtension(SubjectTreeWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &SubjectTreeTaskMenuExtension::editState);
}

void SubjectTreeTaskMenuExtension::editState()
{
    // exec() blocks until the dialog closes, so the dialog can live on the stack.
    SubjectTreeDialog dialog(m_widget);
    dialog.exec();
}

// The base class is complete before m_buttons is set, so build can already be given this; the
// lambda makes the preview without a parent.
SubjectTreeDialog::SubjectTreeDialog(SubjectTreeWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new SubjectTreeWidget(nullptr); }))
{}

void SubjectTreeDialog::resetState()
{
    resetPreview();
}

void SubjectTreeDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::SubjectTree
