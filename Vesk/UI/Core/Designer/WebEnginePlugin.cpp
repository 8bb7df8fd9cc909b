/*
 * Offers WebEngineWidget in Qt Designer, with a menu action that edits its state. The plug-in's
 * description supplies the factory, the factory supplies the task menu extension, and the
 * extension runs a modal dialog for the widget it was made for. The dialog previews a widget of
 * its own and passes the form's widget to storeState() on saving.
 */
#include "Vesk/UI/Core/Designer/WebEnginePlugin.h"

#include "Vesk/UI/Core/WebEngine/WebEngineWidget.h"

namespace Vesk::UI {

namespace {
Core::Designer::WidgetPlugin::Description webEngineDescription()
{
    Core::Designer::WidgetPlugin::Description d;
    d.widget = &WebEngineWidget::staticMetaObject;
    d.includeFile = QStringLiteral("Vesk/UI/Core/WebEngine/WebEngineWidget.h");
    d.iconPath = QStringLiteral(":/WebEngine/WebEngine.ico");
    d.domXml = Core::Designer::geometryDomXml("Web Engine Widget", "WebEngine", QSize(127, 80));
    d.container = false;
    d.makeFactory = [](QExtensionManager* manager) -> QExtensionFactory* {
        return new WebEngineFactory(manager);
    };
    return d;
}
} // namespace

WebEnginePlugin::WebEnginePlugin(QObject* parent) : WidgetPlugin(webEngineDescription(), parent) {}

QWidget* WebEnginePlugin::createWidget(QWidget* parent)
{
    // The widget's constructor takes the address first; an empty QUrl means a form starts with no
    // address to load.
    return new WebEngineWidget(QUrl(), parent);
}

WebEngineFactory::WebEngineFactory(QExtensionManager* parent) : QExtensionFactory(parent) {}

QObject* WebEngineFactory::createExtension(QObject* object, const QString& iid, QObject* parent) const
{
    return Core::Designer::makeTaskMenuExtension<WebEngineWidget, WebEngineTaskMenuExtension>(object, iid,
                                                                                              parent);
}

WebEngineTaskMenuExtension::WebEngineTaskMenuExtension(WebEngineWidget* widget, QObject* parent)
    : StateTaskMenu(parent), m_widget(widget)
{
    connect(makeStateAction(), &QAction::triggered, this, &WebEngineTaskMenuExtension::editState);
}

void WebEngineTaskMenuExtension::editState()
{
    // m_widget must outlive this call, as the dialog keeps the pointer while exec() runs its own
    // event loop.
    WebEngineDialog dialog(m_widget);
    dialog.exec();
}

// The preview is made like a form's widget, with an empty address, but has no parent at this
// point.
WebEngineDialog::WebEngineDialog(WebEngineWidget* widget)
    : m_widget(widget), m_buttons(build(this, [] { return new WebEngineWidget(QUrl(), nullptr); }))
{}

void WebEngineDialog::resetState()
{
    resetPreview();
}

void WebEngineDialog::saveState()
{
    storeState(m_widget);
}

} // namespace Vesk::UI
