/*
 * Declares what Qt Designer needs to offer ToolButtonWidget on forms: a plug-in that creates the
 * widget, an extension factory, a task menu with an edit slot, and a dialog with slots to reset
 * and save.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class ToolButtonWidget;

// The value tool button and its "Edit State..." family.
class ToolButtonPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit ToolButtonPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class ToolButtonFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit ToolButtonFactory(QExtensionManager* parent = nullptr);

protected:
    // QExtensionFactory calls this when it holds no extension yet for the object and interface id;
    // a null result means none is offered.
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class ToolButtonTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    ToolButtonTaskMenuExtension(ToolButtonWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    ToolButtonWidget* m_widget;
};

class ToolButtonDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit ToolButtonDialog(ToolButtonWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    ToolButtonWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
