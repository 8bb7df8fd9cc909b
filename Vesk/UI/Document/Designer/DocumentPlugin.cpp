/*
 * Describes the book page widget to Qt Designer and gives it a menu action for editing its state.
 * The description carries a lambda that makes the factory, the factory makes the menu extension,
 * and the extension's action opens a modal dialog on the widget.
 */
#include "Vesk/UI/Document/Designer/DocumentPlugin.h"

#include "Vesk/UI/Document/Document/DocumentWidget.h"

namespace Vesk::UI::Document {

namespace {
Core::Designer::WidgetPlugin::Description documentDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &DocumentWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Document/Document/DocumentWidget.h");
    d.iconPath = QStringLiteral(":/Document/Document.ico");
    d.domXml = Core::Designer::customWidgetDomXml("Document Widget", "DocumentWidget");
    d.container = false;
    d.toolTip = QStringLiteral("Document Widget");
    // The description is built before the plugin's base class exists, so the factory is made
    // later, when a manager is at hand to be its parent.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new DocumentFactory(manager);
    };
    return d;
}
} // namespace

DocumentPlugin::DocumentPlugin(QObject* parent) : WidgetPlugin(documentDescription(), parent) {}

QWidget* DocumentPlugin::createWidget(QWidget* parent)
{
    return new DocumentWidget(parent);
}

DocumentFactory::DocumentFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* DocumentFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<DocumentWidget, DocumentTaskMenuExtension>(object, iid,
                                                                                            parent);
}

DocumentTaskMenuExtension::DocumentTaskMenuExtension(DocumentWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &DocumentTaskMenuExtension::editState);
}

void DocumentTaskMenuExtension::editState()
{
    // On the stack, because exec() returns only when the dialog has closed.
    DocumentDialog dialog(m_widget);
    dialog.exec();
}

// The lambda makes a separate DocumentWidget for build(); the form's own widget is kept aside for
// saveState().
DocumentDialog::DocumentDialog(DocumentWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new DocumentWidget(); }))
{}

void DocumentDialog::resetState()
{
    resetPreview();
}

void DocumentDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Document
