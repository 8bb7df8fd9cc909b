#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

#include <QtDesigner/QDesignerContainerExtension>

namespace Vesk::UI::Core {

class TabWidget;

// The tab container. A tab widget made once Designer initialised the entry
// keeps every page as an ordinary tab: no template page, no plus tab.
class TabWidgetPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit TabWidgetPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

// Registered for the task menu only; Designer's own container of tab widgets
// serves the pages. It can make the container extension below as well.
class TabWidgetFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit TabWidgetFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class TabWidgetTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    TabWidgetTaskMenuExtension(TabWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    TabWidget* m_widget;
};

class TabWidgetDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit TabWidgetDialog(TabWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    TabWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

// The pages of a tab widget as a plain QTabWidget has them.
class TabWidgetContainerExtension : public QObject, public QDesignerContainerExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerContainerExtension)
public:
    TabWidgetContainerExtension(TabWidget* widget, QObject* parent);

    int count() const override;
    QWidget* widget(int index) const override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;
    void addWidget(QWidget* page) override;
    void insertWidget(int index, QWidget* page) override;
    void remove(int index) override;

private:
    TabWidget* m_widget;
};

} // namespace Vesk::UI::Core
