/*
 * Declares the chain by which Qt Designer edits the related-book tab: plugin, factory, menu
 * extension and dialog. The extension and the dialog hold the same tab by plain pointer, and
 * neither of them deletes it.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Document {

class RelationDocumentTabWidget;

// The related-book tab and its "Edit State..." family.
class RelationDocumentTabPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit RelationDocumentTabPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class RelationDocumentTabFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit RelationDocumentTabFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class RelationDocumentTabTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    RelationDocumentTabTaskMenuExtension(RelationDocumentTabWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // Not owned; editState() hands it to a new dialog on each call.
    RelationDocumentTabWidget* m_widget;
};

class RelationDocumentTabDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit RelationDocumentTabDialog(RelationDocumentTabWidget* widget);

public slots:
    // Takes no account of m_widget: the preview alone is reset.
    void resetState();
    void saveState();

private:
    // Not owned; it must live until the dialog has closed.
    RelationDocumentTabWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Document
