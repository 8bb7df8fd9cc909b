/*
 * Declares the classes behind LayoutButtonWidget in Qt Designer, where the plugin creates the
 * widget and the factory supplies a menu extension that opens the state dialog.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class LayoutButtonWidget;

// The layout button and its "Edit State..." family.
class LayoutButtonPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit LayoutButtonPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class LayoutButtonFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit LayoutButtonFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

// Q_INTERFACES lets a cast to QDesignerTaskMenuExtension succeed, which is how Designer reaches
// the menu through a plain QObject.
class LayoutButtonTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    LayoutButtonTaskMenuExtension(LayoutButtonWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    LayoutButtonWidget* m_widget;
};

class LayoutButtonDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit LayoutButtonDialog(LayoutButtonWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    LayoutButtonWidget* m_widget;
    // Set to what build returns, so constructing this member also runs the dialog's setup.
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
