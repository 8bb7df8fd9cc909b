/*
 * Offers the library page in Qt Designer together with a menu entry for editing its state. The
 * description carries a maker for the extension factory, the factory makes a task menu for a
 * LibraryWidget, and the menu's action opens a modal dialog built around a separate preview page.
 */
#include "Vesk/UI/Library/Designer/LibraryPlugin.h"

#include "Vesk/UI/Library/Library/LibraryWidget.h"

namespace Vesk::UI::Library {

namespace {
Core::Designer::WidgetPlugin::Description libraryDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &LibraryWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Library/Library/LibraryWidget.h");
    d.iconPath = QStringLiteral(":/img/Resources/Library.png");
    d.domXml = Core::Designer::customWidgetDomXml("Library Widget", "LibraryWidget", "QWidget");
    d.container = false;
    d.toolTip = QStringLiteral("Library Widget");
    // The manager becomes the factory's parent and so owns it.
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new LibraryFactory(manager);
    };
    return d;
}
} // namespace

LibraryPlugin::LibraryPlugin(QObject* parent) : WidgetPlugin(libraryDescription(), parent) {}

QWidget* LibraryPlugin::createWidget(QWidget* parent)
{
    return new LibraryWidget(parent, isInitialized());
}

LibraryFactory::LibraryFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* LibraryFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<LibraryWidget, LibraryTaskMenuExtension>(object, iid,
                                                                                          parent);
}

LibraryTaskMenuExtension::LibraryTaskMenuExtension(LibraryWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &LibraryTaskMenuExtension::editState);
}

void LibraryTaskMenuExtension::editState()
{
    // exec() blocks until the dialog is closed, so a dialog on the stack is enough.
    LibraryDialog dialog(m_widget);
    dialog.exec();
}

// The preview is a page of its own, made without a parent, so the page on the form is not what the
// dialog shows.
LibraryDialog::LibraryDialog(LibraryWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new LibraryWidget(nullptr, false); }))
{}

void LibraryDialog::resetState()
{
    resetPreview();
}

void LibraryDialog::saveState()
{
    // This is the one place where the dialog passes on the form's own page.
    storeState(m_widget);
}

} // namespace Vesk::UI::Library
