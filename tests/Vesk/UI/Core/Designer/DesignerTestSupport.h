#pragma once

// Loading a Designer collection as Qt Designer does, and driving the modal
// "Edit State" dialog from inside its loop.

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDomDocument>
#include <QPluginLoader>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionFactory>
#include <QtDesigner/QExtensionManager>
#include <QTimer>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

#include <functional>

namespace Vesk::Testing::Designer {

inline const QString kTaskMenu = QStringLiteral("org.qt-project.Qt.Designer.TaskMenu");
inline const QString kContainer = QStringLiteral("org.qt-project.Qt.Designer.Container");

// Where Designer finds the collections: QT_PLUGIN_PATH=<build>/plugins.
inline QString pluginDir()
{
    return buildRoot() + QStringLiteral("/plugins/designer");
}

inline QString pluginFile(const QString& library)
{
    return pluginDir() + QStringLiteral("/lib") + library + QStringLiteral(".so");
}

// The widget plug-ins of a collection, through the plug-in loader and the
// collection interface only.
inline QList<QDesignerCustomWidgetInterface*> loadCollection(QPluginLoader& loader, const QString& library)
{
    loader.setFileName(pluginFile(library));
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(loader.instance());
    if (!collection) {
        qWarning("%s", qPrintable(loader.errorString()));
        return {};
    }
    return collection->customWidgets();
}

inline QString classOf(const QObject* object)
{
    return object ? QLatin1String(object->metaObject()->className()) : QString();
}

inline QObject* objectOf(QDesignerCustomWidgetInterface* plugin)
{
    return dynamic_cast<QObject*>(plugin);
}

// A form editor with an extension manager and nothing else: what a plug-in
// reaches in initialize().
class LightEditor : public QDesignerFormEditorInterface
{
public:
    LightEditor() { setExtensionManager(new QExtensionManager(this)); }

    QList<QExtensionFactory*> factories() const
    {
        return extensionManager()->findChildren<QExtensionFactory*>(QString(), Qt::FindDirectChildrenOnly);
    }

    QExtensionFactory* factory(const QString& className) const
    {
        for (QExtensionFactory* f : factories())
            if (classOf(f) == className)
                return f;
        return nullptr;
    }
};

inline QStringList actionTexts(QDesignerTaskMenuExtension* menu)
{
    QStringList texts;
    for (QAction* action : menu->taskActions())
        texts << action->text();
    return texts;
}

inline QAbstractButton* buttonOf(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
}

// Runs `open`, which is to bring up a modal dialog, and `step` on that dialog
// from inside its loop. False when no dialog came up.
inline bool withModalDialog(const std::function<void()>& open, const std::function<void(QDialog*)>& step)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            seen = true;
            step(dialog);
            // Whatever the step left open ends here, so a failure never hangs.
            if (dialog->isVisible())
                dialog->reject();
        }
    });
    open();
    return seen;
}

// The text of a property of a widget in a saved form; null when the form
// does not hold the property.
inline QString savedProperty(const QString& form, const QString& widgetName, const QString& property)
{
    QDomDocument document;
    document.setContent(form);
    const QDomNodeList widgets = document.elementsByTagName(QStringLiteral("widget"));
    for (int i = 0; i < widgets.size(); ++i) {
        const QDomElement widget = widgets.at(i).toElement();
        if (widget.attribute(QStringLiteral("name")) != widgetName)
            continue;
        for (QDomElement p = widget.firstChildElement(QStringLiteral("property")); !p.isNull();
             p = p.nextSiblingElement(QStringLiteral("property"))) {
            if (p.attribute(QStringLiteral("name")) == property)
                return p.firstChildElement().text().isNull() ? QStringLiteral("")
                                                             : p.firstChildElement().text();
        }
    }
    return QString();
}

// What every "Edit State..." family does for a plug-in of a collection:
// initialize() registers its factory once, the factory serves the plug-in's
// widgets and not `stranger`, and the action opens the state dialog, whose
// Ok closes it without a form around the widget.
inline void checkStateFamily(QDesignerCustomWidgetInterface* plugin, QObject* stranger)
{
    const QString stem = classOf(objectOf(plugin)).remove(QRegularExpression(QStringLiteral("Plugin$")));
    LightEditor editor;
    plugin->initialize(nullptr);
    QVERIFY(!plugin->isInitialized());
    plugin->initialize(&editor);
    plugin->initialize(&editor);
    QVERIFY(plugin->isInitialized());
    QCOMPARE(editor.factories().size(), 1);
    QExtensionFactory* factory = editor.factories().first();
    QCOMPARE(classOf(factory), stem + QStringLiteral("Factory"));

    QWidget host;
    QWidget* widget = plugin->createWidget(&host);
    QCOMPARE(classOf(widget), plugin->name());
    QVERIFY(!editor.extensionManager()->extension(widget, kContainer));
    QVERIFY(!factory->extension(stranger, kTaskMenu));
    auto* menu = qt_extension<QDesignerTaskMenuExtension*>(editor.extensionManager(), widget);
    QVERIFY(menu);
    QCOMPARE(classOf(dynamic_cast<QObject*>(menu)), stem + QStringLiteral("TaskMenuExtension"));
    QVERIFY(!menu->preferredEditAction());
    QCOMPARE(actionTexts(menu), QStringList{QStringLiteral("Edit State...")});

    bool accepted = false;
    QVERIFY(withModalDialog([&] { menu->taskActions().first()->trigger(); },
                            [&](QDialog* dialog) {
                                QCOMPARE(classOf(dialog), stem + QStringLiteral("Dialog"));
                                QCOMPARE(dialog->windowTitle(), QStringLiteral("Edit State"));
                                QCOMPARE(dialog->sizeHint(), QSize(250, 250));
                                const auto previewOf = [&]() -> QWidget* {
                                    for (QWidget* child :
                                         dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
                                        if (classOf(child) == plugin->name())
                                            return child;
                                    return nullptr;
                                };
                                const QPointer<QWidget> preview = previewOf();
                                QVERIFY(preview && preview != widget);
                                // Reset starts the preview over: a new one in its place.
                                buttonOf(dialog, QDialogButtonBox::Reset)->click();
                                QVERIFY(dialog->isVisible());
                                QVERIFY(!preview);
                                QVERIFY(previewOf() && previewOf() != widget);
                                QObject::connect(dialog, &QDialog::accepted, [&] { accepted = true; });
                                buttonOf(dialog, QDialogButtonBox::Ok)->click();
                            }));
    QVERIFY(accepted);
}

} // namespace Vesk::Testing::Designer
