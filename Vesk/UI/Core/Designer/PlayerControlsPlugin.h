/*
 * Declares the Designer plugin of the player controls with its factory, task menu extension and
 * state dialog. The menu and the dialog both hold a plain pointer to the same widget on the form,
 * which neither of them owns.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

// A forward declaration is enough, since only pointers to the widget appear here; the source file
// includes the full type to construct it.
class PlayerControlsWidget;

// The media player controls. Their family offers no action, so Designer shows
// no task menu entry for them.
class PlayerControlsPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit PlayerControlsPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class PlayerControlsFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit PlayerControlsFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class PlayerControlsTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    PlayerControlsTaskMenuExtension(PlayerControlsWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    PlayerControlsWidget* m_widget;
};

class PlayerControlsDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit PlayerControlsDialog(PlayerControlsWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    PlayerControlsWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
