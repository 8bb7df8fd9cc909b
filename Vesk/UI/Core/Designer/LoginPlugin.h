/*
 * Declares the Designer support for LoginWidget: the plugin creates it, the factory supplies a
 * task menu extension, and the extension runs the dialog that edits its state.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI {

// Declared in Vesk::UI and not in Core, which must match the namespace of the widget's definition.
class LoginWidget;

// The sign-in page and its "Edit State..." family. Both make the sign-in page, never the log-out page.
class LoginPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit LoginPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class LoginFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit LoginFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class LoginTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    LoginTaskMenuExtension(LoginWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    LoginWidget* m_widget;
};

class LoginDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit LoginDialog(LoginWidget* widget);

public slots:
    void resetState();
    // Passes the form's widget to the dialog base; resetState leaves it out.
    void saveState();

private:
    LoginWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI
