/*
 * Describes the related-book tab widget to Qt Designer and gives it a menu action for editing its
 * state. The plugin passes its description to the base class, whose factory lambda leads to the
 * menu extension; the extension's action opens a dialog, and the dialog's saveState() brings the
 * result back to the widget.
 */
#include "Vesk/UI/Document/Designer/RelationDocumentTabPlugin.h"

#include "Vesk/UI/Document/DocumentTab/RelationDocumentTabWidget.h"

namespace Vesk::UI::Document {

namespace {
Core::Designer::WidgetPlugin::Description relationDocumentTabDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &RelationDocumentTabWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Document/DocumentTab/RelationDocumentTabWidget.h");
    d.iconPath = QStringLiteral(":/DocumentTab/RelationDocumentTab.ico");
    // The XML's header argument repeats includeFile, so a moved header must be changed in both
    // places.
    d.domXml = Core::Designer::customWidgetDomXml("Relation Document Tab Widget", "RelationDocumentTabWidget",
                                                  "Vesk::UI::Core::ContainerWidget",
                                                  "Vesk/UI/Document/DocumentTab/RelationDocumentTabWidget.h");
    d.container = false;
    d.toolTip = QStringLiteral("Relation Document Tab Widget");
    // Captures nothing, as the description is built before the plugin's base class; the manager
    // passed in becomes the factory's parent.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new RelationDocumentTabFactory(manager);
    };
    return d;
}
} // namespace

RelationDocumentTabPlugin::RelationDocumentTabPlugin(QObject* parent)
    : WidgetPlugin(relationDocumentTabDescription(), parent)
{}

QWidget* RelationDocumentTabPlugin::createWidget(QWidget* parent)
{
    return new RelationDocumentTabWidget(parent);
}

RelationDocumentTabFactory::RelationDocumentTabFactory(QExtensionManager* parent) : QExtensionFactory(parent)
{}

QObject* RelationDocumentTabFactory::createExtension(QObject* object, const QString& iid,
                                                     QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<RelationDocumentTabWidget,
                                                 RelationDocumentTabTaskMenuExtension>(object, iid, parent);
}

RelationDocumentTabTaskMenuExtension::RelationDocumentTabTaskMenuExtension(RelationDocumentTabWidget* widget,
                                                                           QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &RelationDocumentTabTaskMenuExtension::editState);
}

void RelationDocumentTabTaskMenuExtension::editState()
{
    // Modal and on the stack: the slot does not return until the dialog has closed, so m_widget
    // must stay alive that long.
    RelationDocumentTabDialog dialog(m_widget);
    dialog.exec();
}

RelationDocumentTabDialog::RelationDocumentTabDialog(RelationDocumentTabWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new RelationDocumentTabWidget(); }))
{}

void RelationDocumentTabDialog::resetState()
{
    resetPreview();
}

void RelationDocumentTabDialog::saveState()
{
    // The one place where the dialog passes the form's widget to its base class; resetState()
    // works without it.
    storeState(m_widget);
}

} // namespace Vesk::UI::Document
