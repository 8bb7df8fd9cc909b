/*
 * Makes BibliographyWidget available in Qt Designer and adds a task menu for editing its state.
 * The plugin hands its base class a description, whose makeFactory creates the extension factory;
 * that factory supplies the task menu for a widget, and the menu's action opens the dialog. The
 * dialog works on a preview widget of its own and touches the form's widget only when the state is
 * stored.
 */
#include "Vesk/UI/Bibliography/Designer/BibliographyWidgetPlugin.h"

#include "Vesk/UI/Bibliography/BibliographyWidget/BibliographyWidget.h"

namespace Vesk::UI::Bibliography {

namespace {
Core::Designer::WidgetPlugin::Description bibliographyDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &BibliographyWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Bibliography/BibliographyWidget/BibliographyWidget.h");
    d.iconPath = QStringLiteral(":/BibliographyWidget/Bibliography.ico");
    d.domXml = Core::Designer::geometryDomXml("Bibliography", "BibliographyWidget", QSize(127, 80));
    d.container = true;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        // The manager becomes the factory's QObject parent and so deletes it.
        return new BibliographyWidgetFactory(manager);
    };
    return d;
}
} // namespace

BibliographyWidgetPlugin::BibliographyWidgetPlugin(QObject* parent)
    : WidgetPlugin(bibliographyDescription(), parent)
{}

QWidget* BibliographyWidgetPlugin::createWidget(QWidget* parent)
{
    return new BibliographyWidget(parent);
}

BibliographyWidgetFactory::BibliographyWidgetFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* BibliographyWidgetFactory::createExtension(QObject* object, const QString& iid,
                                                    QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<BibliographyWidget, BibliographyWidgetTaskMenuExtension>(
        object, iid, parent);
}

BibliographyWidgetTaskMenuExtension::BibliographyWidgetTaskMenuExtension(BibliographyWidget* widget,
                                                                         QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &BibliographyWidgetTaskMenuExtension::editState);
}

// The dialog is modal and lives only for this call. Its result isn't read, because saveState does
// the writing back.
void BibliographyWidgetTaskMenuExtension::editState()
{
    BibliographyWidgetDialog dialog(m_widget);
    dialog.exec();
}

// The callback creates a second widget without a parent for the preview, separate from the one
// being edited on the form.
BibliographyWidgetDialog::BibliographyWidgetDialog(BibliographyWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new BibliographyWidget(nullptr); }))
{}

void BibliographyWidgetDialog::resetState()
{
    resetPreview();
}

void BibliographyWidgetDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Bibliography
