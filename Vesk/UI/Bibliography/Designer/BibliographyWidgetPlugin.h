/*
 * Declares the pieces that put BibliographyWidget into Qt Designer. The plugin creates the widget,
 * the factory answers Designer's requests for extensions, the task-menu extension carries the edit
 * action, and the dialog has slots for resetting and saving the state.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Bibliography {

class BibliographyWidget;

// The bibliography page and its "Edit State..." family.
class BibliographyWidgetPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit BibliographyWidgetPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class BibliographyWidgetFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit BibliographyWidgetFactory(QExtensionManager* parent = nullptr);

protected:
    // Returning null is how a Qt extension factory says that it has no extension for this object
    // and interface id.
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class BibliographyWidgetTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    BibliographyWidgetTaskMenuExtension(BibliographyWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    BibliographyWidget* m_widget;
};

class BibliographyWidgetDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit BibliographyWidgetDialog(BibliographyWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    // A plain pointer: it is not cleared if the widget is destroyed first.
    BibliographyWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Bibliography
