/*
 * Declares the Designer entry for the web widget and its state editing: a factory creates the menu
 * extension, whose slot opens the dialog on the same widget.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI {

class WebEngineWidget;

// The web page of the services and its "Edit State..." family; both make it without a page.
class WebEnginePlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit WebEnginePlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class WebEngineFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit WebEngineFactory(QExtensionManager* parent = nullptr);

protected:
    // Const because the base class calls it from a const lookup; the new extension is returned,
    // not stored here.
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class WebEngineTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    WebEngineTaskMenuExtension(WebEngineWidget* widget, QObject* parent);

public slots:
    // Connected to the menu's action; it returns only after the dialog has been closed.
    void editState();

private:
    WebEngineWidget* m_widget;
};

class WebEngineDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit WebEngineDialog(WebEngineWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    // The form's widget, not the preview; it is not owned.
    WebEngineWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI
