/*
 * Declares the Designer side of FacetContainerWidget: a plugin that creates it, a factory that
 * supplies its task menu, the menu extension itself, and the dialog opened from that menu.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class FacetContainerWidget;

// The facet container and its "Edit State..." family.
class FacetContainerPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit FacetContainerPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class FacetContainerFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit FacetContainerFactory(QExtensionManager* parent = nullptr);

protected:
    // QExtensionFactory calls this when it holds no extension yet for the object and iid.
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class FacetContainerTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    FacetContainerTaskMenuExtension(FacetContainerWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // Points at the widget on the form; nothing in this class deletes it.
    FacetContainerWidget* m_widget;
};

class FacetContainerDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit FacetContainerDialog(FacetContainerWidget* widget);

public slots:
    void resetState();
    // Unlike resetState, this passes m_widget to the dialog base.
    void saveState();

private:
    FacetContainerWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
