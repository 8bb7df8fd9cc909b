/*
 * Offers DictionaryWidget to Qt Designer together with a task menu action for editing its state.
 * The description gives Designer the widget's metadata and a way to make the extension factory;
 * the factory supplies a DictionaryTaskMenuExtension for a widget, and its action opens
 * DictionaryDialog.
 */
#include "Vesk/UI/Dictionary/Designer/DictionaryPlugin.h"

#include "Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h"

namespace Vesk::UI::Dictionary {

namespace {
Core::Designer::WidgetPlugin::Description dictionaryDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &DictionaryWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Dictionary/Dictionary/DictionaryWidget.h");
    d.iconPath = QStringLiteral(":/Dictionary/Dictionary.ico");
    d.domXml = Core::Designer::geometryDomXml("Dictionary Widget", "Dictionary", QSize(127, 80));
    d.container = true;
    // A function rather than a ready factory, because the factory needs the extension manager as
    // its parent.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new DictionaryFactory(manager);
    };
    return d;
}
} // namespace

DictionaryPlugin::DictionaryPlugin(QObject* parent) : WidgetPlugin(dictionaryDescription(), parent) {}

QWidget* DictionaryPlugin::createWidget(QWidget* parent)
{
    return new DictionaryWidget(parent);
}

DictionaryFactory::DictionaryFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* DictionaryFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<DictionaryWidget, DictionaryTaskMenuExtension>(object, iid,
                                                                                                parent);
}

DictionaryTaskMenuExtension::DictionaryTaskMenuExtension(DictionaryWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &DictionaryTaskMenuExtension::editState);
}

void DictionaryTaskMenuExtension::editState()
{
    // The dialog can live on the stack because exec returns only after it has closed.
    DictionaryDialog dialog(m_widget);
    dialog.exec();
}

// The dialog is given a maker for a separate DictionaryWidget; the widget being edited is kept in
// m_widget and used only by saveState.
DictionaryDialog::DictionaryDialog(DictionaryWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new DictionaryWidget(nullptr); }))
{}

void DictionaryDialog::resetState()
{
    resetPreview();
}

void DictionaryDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Dictionary
