/*
 * Declares the Designer side of the text view: a plugin that creates the widget, a factory that
 * makes its task menu, and the dialog which that menu opens. The edited widget is passed as a bare
 * pointer from the menu to the dialog, and neither of them owns it.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::SimpleTextView {

class SimpleTextViewWidget;

// The text-browser text view and its "Edit State..." family.
class SimpleTextViewPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit SimpleTextViewPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class SimpleTextViewFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit SimpleTextViewFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class SimpleTextViewTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    SimpleTextViewTaskMenuExtension(SimpleTextViewWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // The widget the menu was made for; each dialog that editState opens gets this pointer.
    SimpleTextViewWidget* m_widget;
};

class SimpleTextViewDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit SimpleTextViewDialog(SimpleTextViewWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    SimpleTextViewWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::SimpleTextView
