/*
 * Declares the Designer plugin of the media show and the classes behind its state editing. Control
 * passes from the factory to the task menu extension and from there to the dialog, with the same
 * PlayerShowWidget pointer handed along.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class PlayerShowWidget;

// The media show: video, framed video or a picture while a sound plays.
class PlayerShowPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit PlayerShowPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class PlayerShowFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit PlayerShowFactory(QExtensionManager* parent = nullptr);

protected:
    // Called by QExtensionFactory when an extension is requested for an object; the iid names the
    // interface wanted, and the parent is to own the result.
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class PlayerShowTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    PlayerShowTaskMenuExtension(PlayerShowWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    PlayerShowWidget* m_widget;
};

class PlayerShowDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit PlayerShowDialog(PlayerShowWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    PlayerShowWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
