/*
 * Declares the parts that serve LazyTextViewWidget in Qt Designer: the plugin for creating it, the
 * factory for its menu extension, and the dialog that the extension runs to edit its state.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class LazyTextViewWidget;

// The holder of the text view and its "Edit State..." family.
class LazyTextViewPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit LazyTextViewPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class LazyTextViewFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit LazyTextViewFactory(QExtensionManager* parent = nullptr);

protected:
    // Protected, as Qt reaches it through QExtensionFactory and not by a direct call.
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class LazyTextViewTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    LazyTextViewTaskMenuExtension(LazyTextViewWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    LazyTextViewWidget* m_widget;
};

class LazyTextViewDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit LazyTextViewDialog(LazyTextViewWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    // Comes before m_buttons, whose initialiser calls build; in this order the pointer is already
    // valid then.
    LazyTextViewWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
