/*
 * Lets Qt Designer create a gallery page and edit its state from a task menu. The factory makes
 * the menu extension for a widget, the menu's slot opens the dialog, and the dialog's slots reset
 * or save the state.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Gallery {

// A declaration is enough, since this header uses the class only through pointers; the source file
// includes the full definition.
class GalleryWidget;

// The gallery page and its "Edit State..." family.
class GalleryWidgetPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit GalleryWidgetPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class GalleryWidgetFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit GalleryWidgetFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class GalleryWidgetTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    GalleryWidgetTaskMenuExtension(GalleryWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    GalleryWidget* m_widget;
};

class GalleryWidgetDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit GalleryWidgetDialog(GalleryWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    GalleryWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Gallery
