/*
 * Declares how Designer creates the table-of-contents panel and edits its state: the factory makes
 * the task menu extension, and the extension's slot opens the dialog.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class TOCWidget;

// The table-of-contents panel and its "Edit State..." family.
class TOCPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit TOCPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class TOCFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit TOCFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class TOCTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    TOCTaskMenuExtension(TOCWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // Not owned: the extension and its dialog only borrow the form's widget, which has to outlive
    // both.
    TOCWidget* m_widget;
};

class TOCDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit TOCDialog(TOCWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    TOCWidget* m_widget;
    // Holds what build() returns, so it is not yet set while build() itself is running.
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
