/*
 * Declares the chain behind editing a tree on a Designer form: the plug-in's description names the
 * factory, the factory makes the task menu, and the menu's action opens the dialog.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class TreeWidget;

// The tree panel and its "Edit State..." family.
class TreePlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit TreePlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class TreeFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit TreeFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class TreeTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    TreeTaskMenuExtension(TreeWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // The tree on the form, not owned here; editState() hands it to the dialog.
    TreeWidget* m_widget;
};

class TreeDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit TreeDialog(TreeWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    // Not owned; saveState() passes it on, while resetState() does not touch it.
    TreeWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
