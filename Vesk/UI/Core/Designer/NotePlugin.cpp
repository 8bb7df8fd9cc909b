/*
 * Ties NoteWidget into Qt Designer, from its creation to the editing of its state. The description
 * carries a maker for NoteFactory, the factory answers requests with a task menu for a NoteWidget,
 * and the menu's action opens a NoteDialog. The dialog works with a preview NoteWidget of its own;
 * the widget on the form is passed on only in saveState.
 */
#include "Vesk/UI/Core/Designer/NotePlugin.h"

#include "Vesk/UI/Core/Note/NoteWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description noteDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &NoteWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/Note/NoteWidget.h");
    d.iconPath = QStringLiteral(":/Note/Note.ico");
    d.domXml = Designer::geometryDomXml("Note", "Note", QSize(127, 80));
    d.container = true;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* { return new NoteFactory(manager); };
    return d;
}
} // namespace

NotePlugin::NotePlugin(QObject* parent) : WidgetPlugin(noteDescription(), parent) {}

QWidget* NotePlugin::createWidget(QWidget* parent)
{
    return new NoteWidget(parent);
}

NoteFactory::NoteFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* NoteFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<NoteWidget, NoteTaskMenuExtension>(object, iid, parent);
}

NoteTaskMenuExtension::NoteTaskMenuExtension(NoteWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &NoteTaskMenuExtension::editState);
}

void NoteTaskMenuExtension::editState()
{
    // The dialog lives on the stack and exec() blocks until it closes, so it is gone when the slot
    // returns.
    NoteDialog dialog(m_widget);
    dialog.exec();
}

NoteDialog::NoteDialog(NoteWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new NoteWidget(); }))
{}

void NoteDialog::resetState()
{
    resetPreview();
}

void NoteDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
