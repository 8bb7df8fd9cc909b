/*
 * Declares the four steps from Designer's widget box to the state dialog: plugin, extension
 * factory, task menu, dialog. Both the menu and the dialog carry the pointer to the edited widget.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Search {

class Widget;

// The search page.
class SearchPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit SearchPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class SearchFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit SearchFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class SearchTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    SearchTaskMenuExtension(Widget* widget, QObject* parent);

public slots:
    void editState();

private:
    // Borrowed from the form: it is handed on to each dialog and not deleted here.
    Widget* m_widget;
};

class SearchDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit SearchDialog(Widget* widget);

public slots:
    void resetState();
    void saveState();

private:
    Widget* m_widget;
    // Result of build(), which runs in the constructor's initialiser list.
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Search
