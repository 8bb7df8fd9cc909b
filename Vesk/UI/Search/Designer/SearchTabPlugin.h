/*
 * Declares the Designer side of the search tab widget: plugin, extension factory, task menu and
 * dialog. The widget being edited passes from the factory to the menu and on to the dialog as a
 * plain pointer.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Search {

// Enough here, as the header uses pointers alone; the source file includes the full class.
class SearchTabWidget;

// The search tab: the search page in a panel with its tool bar.
class SearchTabPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit SearchTabPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class SearchTabFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit SearchTabFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class SearchTabTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    SearchTabTaskMenuExtension(SearchTabWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    SearchTabWidget* m_widget;
};

class SearchTabDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit SearchTabDialog(SearchTabWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    SearchTabWidget* m_widget;
    // Set by build() in the initialiser list.
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Search
