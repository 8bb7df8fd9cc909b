/*
 * Declares the chain by which Qt Designer edits the book tab: plugin, factory, menu extension and
 * dialog. The tab is handed from the extension to the dialog, and the dialog hands it to its base
 * class when the state is saved.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Document {

class DocumentTabWidget;

// The book tab and its "Edit State..." family. Forms see it as a container label.
class DocumentTabPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit DocumentTabPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class DocumentTabFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit DocumentTabFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class DocumentTabTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    DocumentTabTaskMenuExtension(DocumentTabWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // Not owned; every dialog that editState() opens gets this pointer.
    DocumentTabWidget* m_widget;
};

class DocumentTabDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit DocumentTabDialog(DocumentTabWidget* widget);

public slots:
    // Resets the preview; the form's tab keeps its state.
    void resetState();
    void saveState();

private:
    // Not owned; it must outlive the dialog.
    DocumentTabWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Document
