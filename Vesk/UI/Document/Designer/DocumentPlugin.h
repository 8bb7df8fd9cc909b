/*
 * Declares the chain by which Qt Designer edits the book page: plugin, factory, menu extension and
 * dialog. The widget being edited passes from the extension to the dialog as a plain pointer.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Document {

class DocumentWidget;

// The book page and its "Edit State..." family.
class DocumentPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit DocumentPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class DocumentFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit DocumentFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class DocumentTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    DocumentTaskMenuExtension(DocumentWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // Not owned; it must be alive whenever editState() runs.
    DocumentWidget* m_widget;
};

class DocumentDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit DocumentDialog(DocumentWidget* widget);

public slots:
    // Works on the preview and leaves m_widget alone.
    void resetState();
    void saveState();

private:
    // Not owned; saveState() is where the dialog hands it on.
    DocumentWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Document
