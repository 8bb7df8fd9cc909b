/*
 * Carries the common work of the Designer plug-ins: building the form XML, answering Designer's
 * questions from a Description, and running the "Edit State" menu and dialog. A plug-in passes its
 * Description once, at construction, and the getters read from it. initialize() registers the
 * optional extension factory, whose task menus supply the action that opens a StateDialog. The
 * dialog keeps the function that makes its preview, so it can replace the preview at any time.
 */
#include "Vesk/UI/Core/Designer/DesignerSupport.h"

#include <QAction>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerFormWindowCursorInterface>
#include <QtDesigner/QDesignerFormWindowInterface>
#include <QtDesigner/QExtensionManager>
#include <QVBoxLayout>

namespace Vesk::UI::Core::Designer {

const char* const kGroup = "Vesk Widgets";
// Designer asks for extensions by these identifiers, so the texts must match its own exactly.
const char* const kTaskMenuIid = "org.qt-project.Qt.Designer.TaskMenu";
const char* const kContainerIid = "org.qt-project.Qt.Designer.Container";
const char* const kStateProperty = "state";

QString geometryDomXml(const char* displayName, const char* objectName, QSize size)
{
    // "%1" stays for the class name; the other values are put in by name.
    QString xml = QStringLiteral("<ui language=\"c++\"{display}>"
                                 "  <widget class=\"%1\" name=\"{object}\">"
                                 "     <property name=\"geometry\">"
                                 "        <rect>"
                                 "           <width>{width}</width>"
                                 "           <height>{height}</height>"
                                 "        </rect>"
                                 "     </property>"
                                 "  </widget>"
                                 "</ui>");
    // The leading blank belongs to the inserted text, so without a display name the tag closes
    // directly after the language attribute.
    xml.replace(QLatin1String("{display}"), displayName ? QStringLiteral(" displayname=\"") +
                                                              QLatin1String(displayName) + QLatin1Char('"')
                                                        : QString());
    xml.replace(QLatin1String("{object}"), QLatin1String(objectName));
    // QSize() is -1 by -1 and counts as invalid, giving empty elements; 0 by 0 is valid and is
    // written as zeros.
    xml.replace(QLatin1String("{width}"), size.isValid() ? QString::number(size.width()) : QString());
    xml.replace(QLatin1String("{height}"), size.isValid() ? QString::number(size.height()) : QString());
    return xml;
}

// The class marker occurs twice, in the widget and in its custom-widget entry; the single arg()
// call in domXml() fills both.
QString customWidgetDomXml(const char* displayName, const char* objectName, const char* extends,
                           const char* header)
{
    QString xml = QStringLiteral("<ui language=\"c++\" displayname=\"{display}\">"
                                 "    <widget class=\"%1\" name=\"{object}\"/>"
                                 "    <customwidgets>"
                                 "      <customwidget>"
                                 "        <class>%1</class>{extends}{header}"
                                 "      </customwidget>"
                                 "    </customwidgets>"
                                 "</ui>");
    xml.replace(QLatin1String("{display}"), QLatin1String(displayName));
    xml.replace(QLatin1String("{object}"), QLatin1String(objectName));
    // A null base class or header drops the whole element instead of leaving an empty one.
    xml.replace(QLatin1String("{extends}"), extends
                                                ? QStringLiteral("        <extends>") +
                                                      QLatin1String(extends) + QStringLiteral("</extends>")
                                                : QString());
    xml.replace(QLatin1String("{header}"), header ? QStringLiteral("        <header>") +
                                                        QLatin1String(header) + QStringLiteral("</header>")
                                                  : QString());
    return xml;
}

WidgetPlugin::WidgetPlugin(Description description, QObject* parent)
    : QObject(parent), m_description(std::move(description))
{}

QString WidgetPlugin::name() const
{
    // The meta-object gives the name with its namespaces, such as Vesk::UI::Core::CountWidget, and
    // domXml() writes the same text, so the two agree.
    return QLatin1String(m_description.widget->className());
}

QString WidgetPlugin::group() const
{
    return QLatin1String(kGroup);
}

QString WidgetPlugin::toolTip() const
{
    return m_description.toolTip;
}

QString WidgetPlugin::whatsThis() const
{
    return m_description.toolTip;
}

QString WidgetPlugin::includeFile() const
{
    return m_description.includeFile;
}

QIcon WidgetPlugin::icon() const
{
    // An empty path gives a null icon.
    return m_description.iconPath.isEmpty() ? QIcon() : QIcon(m_description.iconPath);
}

bool WidgetPlugin::isContainer() const
{
    return m_description.container;
}

bool WidgetPlugin::isInitialized() const
{
    return initialized;
}

void WidgetPlugin::initialize(QDesignerFormEditorInterface* core)
{
    // Without a form editor nothing is registered, and a later call still may.
    if (initialized || !core)
        return;
    // A std::function that was not set tests false, so a plug-in without a factory skips the
    // registration and still counts as initialized.
    if (m_description.makeFactory) {
        QExtensionManager* manager = core->extensionManager();
        manager->registerExtensions(m_description.makeFactory(manager),
                                    QLatin1String(m_description.factoryIid));
    }
    initialized = true;
}

QString WidgetPlugin::domXml() const
{
    return m_description.domXml.arg(name());
}

// The interface is a second base at its own address inside the object, so the cast must adjust the
// pointer before it is returned as void*.
void* WidgetPlugin::qt_metacast(const char* name)
{
    if (name && qstrcmp(name, "QDesignerCustomWidgetInterface") == 0)
        return static_cast<QDesignerCustomWidgetInterface*>(this);
    return QObject::qt_metacast(name);
}

void* StateTaskMenu::qt_metacast(const char* name)
{
    if (name && qstrcmp(name, "QDesignerTaskMenuExtension") == 0)
        return static_cast<QDesignerTaskMenuExtension*>(this);
    return QObject::qt_metacast(name);
}

QList<QAction*> StateTaskMenu::taskActions() const
{
    return m_stateAction ? QList<QAction*>{m_stateAction} : QList<QAction*>();
}

QAction* StateTaskMenu::makeStateAction()
{
    // The menu owns the action. Until this has been called, taskActions() returns an empty list.
    m_stateAction = new QAction(QStringLiteral("Edit State..."), this);
    return m_stateAction;
}

void StateDialog::layOut(PreviewMaker makePreview, QDialogButtonBox* buttons)
{
    m_makePreview = std::move(makePreview);
    // Calls the member, since the parameter has just been moved from.
    m_preview = m_makePreview();
    auto* layout = new QVBoxLayout;
    layout->addWidget(m_preview);
    layout->addWidget(buttons);
    // Installing the layout makes the dialog the parent of the preview and the buttons, which then
    // are deleted with it.
    setLayout(layout);
    setWindowTitle(QStringLiteral("Edit State"));
}

void StateDialog::resetPreview()
{
    QWidget* fresh = m_makePreview();
    // replaceWidget() hands back the layout item of the old preview, which the caller must delete.
    // The old widget is not deleted with it, so it goes separately, and only after the new one has
    // taken its place.
    delete layout()->replaceWidget(m_preview, fresh);
    delete m_preview;
    m_preview = fresh;
}

void StateDialog::storeState(QWidget* target)
{
    // The cursor applies the value to the form's selection, which it decides;
    // with nothing selected it has nothing to apply it to.
    QDesignerFormWindowInterface* form = QDesignerFormWindowInterface::findFormWindow(target);
    if (form && form->cursor()->hasSelection())
        form->cursor()->setProperty(QLatin1String(kStateProperty), QVariant(QString()));
    // Reached in every case, so Ok closes the dialog even when the target is on no form or nothing
    // is selected.
    accept();
}

} // namespace Vesk::UI::Core::Designer
