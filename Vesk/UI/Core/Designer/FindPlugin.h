/*
 * Declares the Designer integration of FindWidget: creation by the plugin, a task menu extension
 * supplied by the factory, and the dialog in which that extension has the state edited.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

// The full type is needed only in the source file, where widgets are created.
class FindWidget;

// The find pane and its "Edit State..." family.
class FindPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit FindPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class FindFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit FindFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class FindTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    FindTaskMenuExtension(FindWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // Taken from the constructor and passed to each dialog that editState opens.
    FindWidget* m_widget;
};

class FindDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit FindDialog(FindWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    FindWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
