/*
 * Declares the user information widget's Designer entry and the three classes behind its state
 * editing: the factory creates the menu extension, which opens the dialog.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI {

class UserInfoWidget;

// The user information panel and its "Edit State..." family.
class UserInfoPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit UserInfoPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class UserInfoFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    // The parent is the extension manager, which thereby owns the factory.
    explicit UserInfoFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class UserInfoTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    UserInfoTaskMenuExtension(UserInfoWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // The widget on the form, borrowed for as long as the extension exists.
    UserInfoWidget* m_widget;
};

class UserInfoDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit UserInfoDialog(UserInfoWidget* widget);

public slots:
    // Works on the dialog's preview; the form's widget changes only through saveState().
    void resetState();
    void saveState();

private:
    UserInfoWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI
