/*
 * Declares how FacetWidget joins Qt Designer: a plugin to create it, a factory and menu extension
 * to offer state editing, and a dialog to carry it out.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class FacetWidget;

// The facet list and its "Edit State..." family.
class FacetPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit FacetPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class FacetFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit FacetFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class FacetTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    FacetTaskMenuExtension(FacetWidget* widget, QObject* parent);

public slots:
    // Does not return until the user has closed the dialog.
    void editState();

private:
    FacetWidget* m_widget;
};

class FacetDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit FacetDialog(FacetWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    // Must stay ahead of m_buttons, since members are initialised in declaration order and build
    // runs while m_buttons is set.
    FacetWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
