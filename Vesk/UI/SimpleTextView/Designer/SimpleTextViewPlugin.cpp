/*
 * Puts the text view widget into Qt Designer. The plugin hands its base class a description of the
 * widget, and that description also carries the function that makes the extension factory. The
 * factory builds the task menu for a text view, the menu's action opens the state dialog, and the
 * dialog's save step writes to the widget being edited.
 */
#include "Vesk/UI/SimpleTextView/Designer/SimpleTextViewPlugin.h"

#include "Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidget.h"

namespace Vesk::UI::SimpleTextView {

namespace {
Core::Designer::WidgetPlugin::Description simpleTextViewDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &SimpleTextViewWidget::staticMetaObject;
    // The header and icon paths are plain strings that the compiler cannot check, so moving either
    // file means changing them here too.
    d.includeFile = QStringLiteral("Vesk/UI/SimpleTextView/SimpleTextView/SimpleTextViewWidget.h");
    d.iconPath = QStringLiteral(":/SimpleTextView/SimpleTextView.ico");
    d.domXml = Core::Designer::geometryDomXml("[Template Widget]", "SimpleTextView", QSize(127, 80));
    d.container = true;
    // The extension manager becomes the factory's parent and so deletes it.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new SimpleTextViewFactory(manager);
    };
    return d;
}
} // namespace

SimpleTextViewPlugin::SimpleTextViewPlugin(QObject* parent)
    : WidgetPlugin(simpleTextViewDescription(), parent)
{}

QWidget* SimpleTextViewPlugin::createWidget(QWidget* parent)
{
    return new SimpleTextViewWidget(parent);
}

SimpleTextViewFactory::SimpleTextViewFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* SimpleTextViewFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<SimpleTextViewWidget, SimpleTextViewTaskMenuExtension>(
        object, iid, parent);
}

SimpleTextViewTaskMenuExtension::SimpleTextViewTaskMenuExtension(SimpleTextViewWidget* widget,
                                                                 QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &SimpleTextViewTaskMenuExtension::editState);
}

void SimpleTextViewTaskMenuExtension::editState()
{
    // The dialog keeps a bare pointer to the widget, which has to outlive the modal loop. The
    // result of exec is not needed, because saveState does the writing.
    SimpleTextViewDialog dialog(m_widget);
    dialog.exec();
}

SimpleTextViewDialog::SimpleTextViewDialog(SimpleTextViewWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new SimpleTextViewWidget(); }))
{}

void SimpleTextViewDialog::resetState()
{
    resetPreview();
}

void SimpleTextViewDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::SimpleTextView
