/*
 * Declares what Qt Designer needs for ListWidget: a plugin that creates it, a factory that
 * provides its menu extension, and the dialog which that extension opens for its state.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

// Keeps the widget's own header out of code that needs just the plugin.
class ListWidget;

// The list panel and its "Edit State..." family.
class ListPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit ListPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class ListFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit ListFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class ListTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    ListTaskMenuExtension(ListWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // The extension refers to this widget but does not delete it.
    ListWidget* m_widget;
};

class ListDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit ListDialog(ListWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    ListWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
