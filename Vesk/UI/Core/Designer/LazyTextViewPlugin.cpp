/*
 * Registers LazyTextViewWidget with Qt Designer and gives it a task menu entry for its state.
 * Designer asks the plugin for widgets and the factory for extensions; each extension remembers
 * one widget and opens a modal dialog for it. Edits are made apart from the form, in a widget
 * created for the dialog, until saveState passes the form's widget to the base.
 */
#include "Vesk/UI/Core/Designer/LazyTextViewPlugin.h"

#include "Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h"

namespace Vesk::UI::Core {

namespace {
Designer::WidgetPlugin::Description lazyTextViewDescription()
{
    Designer::WidgetPlugin::Description d;
    d.widget = &LazyTextViewWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/LazyTextView/LazyTextViewWidget.h");
    d.iconPath = QStringLiteral(":/LazyTextView/LazyTextView.ico");
    d.domXml = Designer::geometryDomXml("LazyTextView Widget", "LazyTextView", QSize(127, 80));
    d.container = true;
    // The explicit return type turns the concrete factory pointer into the base pointer that the
    // field expects.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new LazyTextViewFactory(manager);
    };
    return d;
}
} // namespace

LazyTextViewPlugin::LazyTextViewPlugin(QObject* parent) : WidgetPlugin(lazyTextViewDescription(), parent) {}

QWidget* LazyTextViewPlugin::createWidget(QWidget* parent)
{
    return new LazyTextViewWidget(parent);
}

LazyTextViewFactory::LazyTextViewFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* LazyTextViewFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Designer::makeTaskMenuExtension<LazyTextViewWidget, LazyTextViewTaskMenuExtension>(object, iid,
                                                                                              parent);
}

LazyTextViewTaskMenuExtension::LazyTextViewTaskMenuExtension(LazyTextViewWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &LazyTextViewTaskMenuExtension::editState);
}

void LazyTextViewTaskMenuExtension::editState()
{
    // A new dialog is built at each call, so nothing is kept in it from one editing session to the
    // next.
    LazyTextViewDialog dialog(m_widget);
    dialog.exec();
}

LazyTextViewDialog::LazyTextViewDialog(LazyTextViewWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new LazyTextViewWidget(); }))
{}

void LazyTextViewDialog::resetState()
{
    resetPreview();
}

void LazyTextViewDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Core
