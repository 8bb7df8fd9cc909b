#pragma once

// What the Qt Designer collections of every UI library share. It is built
// into the collections' plug-in modules only: nothing the reader loads links
// Qt Designer.

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QIcon>
#include <QObject>
#include <QPushButton>
#include <QSize>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <functional>

class QDesignerFormEditorInterface;
class QExtensionManager;

namespace Vesk::UI::Core::Designer {

extern const char* const kGroup;
extern const char* const kTaskMenuIid;
extern const char* const kContainerIid;
extern const char* const kStateProperty;

// The standard form text: one widget with only a geometry size, on one line
// indented as Designer's own plug-ins write it. "%1" stands for the class.
// Without a display name the `ui` element carries none; an invalid size
// leaves the width and height elements empty.
QString geometryDomXml(const char* displayName, const char* objectName, QSize size);

// A widget without properties followed by its custom-widget entry, which
// names the base class and header when they are given. "%1" stands for the
// class.
QString customWidgetDomXml(const char* displayName, const char* objectName, const char* extends = nullptr,
                           const char* header = nullptr);

// The values a widget plug-in gives Designer and the once-only registration
// of its extension factory. A plug-in class adds only how its widget is made.
class WidgetPlugin : public QObject, public QDesignerCustomWidgetInterface
{
public:
    struct Description
    {
        // name() is this meta-object's class name.
        const QMetaObject* widget = nullptr;
        QString includeFile;
        QString iconPath;
        // With "%1" in place of the class name.
        QString domXml;
        bool container = false;
        // Also the what's-this text.
        QString toolTip;
        // The factory initialize() registers, if any, and for which interface.
        std::function<QExtensionFactory*(QExtensionManager*)> makeFactory;
        const char* factoryIid = kTaskMenuIid;
    };

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface* core) override;
    QString domXml() const override;
    // moc names only direct bases, and the interface is this class's.
    void* qt_metacast(const char* name) override;

protected:
    WidgetPlugin(Description description, QObject* parent);

private:
    Description m_description;
    bool initialized = false;
};

// A factory's answer: a new task-menu extension for a widget of its class,
// nothing for any other object or interface.
template <class Widget, class Extension>
QObject* makeTaskMenuExtension(QObject* object, const QString& iid, QObject* parent)
{
    if (iid != QLatin1String(kTaskMenuIid))
        return nullptr;
    auto* widget = qobject_cast<Widget*>(object);
    return widget ? new Extension(widget, parent) : nullptr;
}

// The task menu of a widget on a form: "Edit State..." or nothing.
class StateTaskMenu : public QObject, public QDesignerTaskMenuExtension
{
public:
    QAction* preferredEditAction() const override { return nullptr; }
    QList<QAction*> taskActions() const override;
    // moc names only direct bases, and the interface is this class's.
    void* qt_metacast(const char* name) override;

protected:
    explicit StateTaskMenu(QObject* parent) : QObject(parent) {}
    // Makes the action; the family connects it to its own editState().
    QAction* makeStateAction();

private:
    QAction* m_stateAction = nullptr;
};

// The "Edit State" dialog: a preview of the widget above Ok, Cancel and
// Reset. The preview is a new widget the designer may try out; Reset starts
// it over; Ok clears the form's "state".
class StateDialog : public QDialog
{
public:
    QSize sizeHint() const override { return {250, 250}; }

protected:
    using PreviewMaker = std::function<QWidget*()>;

    StateDialog() : QDialog(nullptr) {}

    // Sets the form selection's "state" to an empty text when the target sits
    // on a form, then closes the dialog as accepted.
    void storeState(QWidget* target);

    // Puts a new preview in place of the one tried out.
    void resetPreview();

    template <class Dialog> static QDialogButtonBox* build(Dialog* dialog, PreviewMaker makePreview)
    {
        auto* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset);
        connect(buttons->button(QDialogButtonBox::Reset), &QAbstractButton::clicked, dialog,
                &Dialog::resetState);
        connect(buttons, &QDialogButtonBox::accepted, dialog, &Dialog::saveState);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        static_cast<StateDialog*>(dialog)->layOut(std::move(makePreview), buttons);
        return buttons;
    }

private:
    void layOut(PreviewMaker makePreview, QDialogButtonBox* buttons);

    PreviewMaker m_makePreview;
    QWidget* m_preview = nullptr;
};

} // namespace Vesk::UI::Core::Designer
