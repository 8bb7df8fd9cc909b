/*
 * Describes the subject widget to Qt Designer and adds a task menu entry that edits its state. The
 * description names the widget's class and supplies the factory; the factory makes the menu
 * extension for a SubjectWidget; the extension's action opens the dialog.
 */
#include "Vesk/UI/Subject/Designer/SubjectPlugin.h"

#include "Vesk/UI/Subject/Subject/SubjectWidget.h"

namespace Vesk::UI::Subject {

namespace {
Core::Designer::WidgetPlugin::Description subjectDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &SubjectWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Subject/Subject/SubjectWidget.h");
    d.iconPath = QStringLiteral(":/Subject/Subject.ico");
    d.domXml = Core::Designer::geometryDomXml("Subject Widget", "Subject", QSize(127, 80));
    d.container = true;
    // The manager becomes the factory's QObject parent, and so deletes it.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new SubjectFactory(manager);
    };
    return d;
}
} // namespace

SubjectPlugin::SubjectPlugin(QObject* parent) : WidgetPlugin(subjectDescription(), parent) {}

QWidget* SubjectPlugin::createWidget(QWidget* parent)
{
    return new SubjectWidget(parent);
}

SubjectFactory::SubjectFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* SubjectFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<SubjectWidget, SubjectTaskMenuExtension>(object, iid,
                                                                                          parent);
}

SubjectTaskMenuExtension::SubjectTaskMenuExtension(SubjectWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &SubjectTaskMenuExtension::editState);
}

void SubjectTaskMenuExtension::editState()
{
    // The dialog lives on the stack: exec blocks until it is closed, and it is gone when the slot
    // returns.
    SubjectDialog dialog(m_widget);
    dialog.exec();
}

SubjectDialog::SubjectDialog(SubjectWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new SubjectWidget(nullptr); }))
{}

void SubjectDialog::resetState()
{
    resetPreview();
}

void SubjectDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Subject
