/*
 * Connects the gallery page to Qt Designer. The plugin passes its base a description that carries
 * a factory maker; the factory answers extension requests with a task menu, and the menu's action
 * opens a dialog. One widget pointer travels from the factory's request through the menu to the
 * dialog, whose slots work on it through the state calls of the base class.
 */
#include "Vesk/UI/Gallery/Designer/GalleryWidgetPlugin.h"

#include "Vesk/UI/Gallery/GalleryWidget/GalleryWidget.h"

namespace Vesk::UI::Gallery {

namespace {
Core::Designer::WidgetPlugin::Description galleryDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &GalleryWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Gallery/GalleryWidget/GalleryWidget.h");
    d.iconPath = QStringLiteral(":/GalleryWidget.ico");
    d.domXml = Core::Designer::customWidgetDomXml("Gallery Widget", "GalleryWidget", "QWidget");
    d.container = true;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        // The extension manager becomes the factory's parent and so its owner.
        return new GalleryWidgetFactory(manager);
    };
    return d;
}
} // namespace

GalleryWidgetPlugin::GalleryWidgetPlugin(QObject* parent) : WidgetPlugin(galleryDescription(), parent) {}

QWidget* GalleryWidgetPlugin::createWidget(QWidget* parent)
{
    return new GalleryWidget(parent);
}

GalleryWidgetFactory::GalleryWidgetFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* GalleryWidgetFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<GalleryWidget, GalleryWidgetTaskMenuExtension>(object, iid,
                                                                                                parent);
}

GalleryWidgetTaskMenuExtension::GalleryWidgetTaskMenuExtension(GalleryWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &GalleryWidgetTaskMenuExtension::editState);
}

void GalleryWidgetTaskMenuExtension::editState()
{
    // exec() returns only when the dialog closes, so a dialog on the stack lives long enough.
    GalleryWidgetDialog dialog(m_widget);
    dialog.exec();
}

// The maker handed to build() creates a gallery without a parent, separate from the widget under
// edit.
GalleryWidgetDialog::GalleryWidgetDialog(GalleryWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new GalleryWidget(nullptr); }))
{}

void GalleryWidgetDialog::resetState()
{
    resetPreview();
}

void GalleryWidgetDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI::Gallery
