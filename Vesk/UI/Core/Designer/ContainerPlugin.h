/*
 * Declares the Designer side of the container widget: a plug-in that describes and makes it, and a
 * factory, task menu and dialog that lead from a container to its state editor.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class ContainerWidget;

// The panel container and its "Edit State..." family.
class ContainerPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit ContainerPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class ContainerFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit ContainerFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class ContainerTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    ContainerTaskMenuExtension(ContainerWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // Not owned; handed to the dialog when the action is triggered.
    ContainerWidget* m_widget;
};

class ContainerDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit ContainerDialog(ContainerWidget* widget);

public slots:
    // StateDialog::build() connects the buttons to these two by name, so both must exist and be
    // public.
    void resetState();
    void saveState();

private:
    // Not owned; storeState() uses it to find the form.
    ContainerWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
