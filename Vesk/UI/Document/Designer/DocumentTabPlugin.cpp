/*
 * Describes the book tab widget to Qt Designer and gives it a menu action for editing its state.
 * Control runs from the description's lambda to the factory, from there to the menu extension, and
 * from its action to a dialog that lives for one editState() call.
 */
#include "Vesk/UI/Document/Designer/DocumentTabPlugin.h"

#include "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h"

namespace Vesk::UI::Document {

namespace {
Core::Designer::WidgetPlugin::Description documentTabDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &DocumentTabWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Document/DocumentTab/DocumentTabWidget.h");
    d.iconPath = QStringLiteral(":/DocumentTab/DocumentTab.ico");
    // Unlike the book page's, this XML also gets a second class name and a header. The header is
    // the same path as includeFile, so the two must change together.
    d.domXml = Core::Designer::customWidgetDomXml("Document Tab Widget", "DocumentTabWidget",
                                                  "Vesk::UI::Core::ContainerWidget",
                                                  "Vesk/UI/Document/DocumentTab/DocumentTabWidget.h");
    d.container = false;
    d.toolTip = QStringLiteral("Document Tab Widget");
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new DocumentTabFactory(manager);
    };
    return d;
}
} // namespace

DocumentTabPlugin::DocumentTabPlugin(QObject* parent) : WidgetPlugin(documentTabDescription(), parent) {}

QWidget* DocumentTabPlugin::createWidget(QWidget* parent)
{
    return new DocumentTabWidget(parent);
}

DocumentTabFactory::DocumentTabFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* DocumentTabFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    // Nothing is tested here: object and interface id go on unchanged, and the template arguments
    // pair the widget class with its extension.
    return Core::Designer::makeTaskMenuExtension<DocumentTabWidget, DocumentTabTaskMenuExtension>(object, iid,
                                                                                                  parent);
}

DocumentTabTaskMenuExtension::DocumentTabTaskMenuExtension(DocumentTabWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &DocumentTabTaskMenuExtension::editState);
}

void DocumentTabTaskMenuExtension::editState()
{
    DocumentTabDialog dialog(m_widget);
    dialog.exec();
}

// build() gets a way to make a fresh tab, so the form's own tab is not what it works on.
DocumentTabDialog::DocumentTabDialog(DocumentTabWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new DocumentTabWidget(); }))
{}

void DocumentTabDialog::resetState()
{
    resetPreview();
}

void DocumentTabDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Document
