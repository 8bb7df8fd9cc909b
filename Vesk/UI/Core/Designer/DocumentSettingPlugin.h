/*
 * Declares the classes that tie DocumentSettingWidget to Qt Designer: the plugin creates the
 * widget, the factory creates a menu extension for it, and the extension opens the dialog that
 * edits its state.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

// A forward declaration is enough, as only pointers to the widget appear here.
class DocumentSettingWidget;

// The display-settings panel and its "Edit State..." family.
class DocumentSettingPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit DocumentSettingPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class DocumentSettingFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit DocumentSettingFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class DocumentSettingTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    DocumentSettingTaskMenuExtension(DocumentSettingWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    DocumentSettingWidget* m_widget;
};

class DocumentSettingDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit DocumentSettingDialog(DocumentSettingWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    // Declared before m_buttons, so it is already set when build runs in the constructor's
    // initialiser list.
    DocumentSettingWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
