/*
 * Declares the chain through which Designer edits a note's state: the plugin leads to the
 * extension factory, the factory to the task menu and the menu to the dialog.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class NoteWidget;

// The note editor's form. The collection does not offer it.
class NotePlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit NotePlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class NoteFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit NoteFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

// Q_INTERFACES lets qobject_cast find the task menu interface; without it Designer could not
// recognise the extension.
class NoteTaskMenuExtension : public Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    NoteTaskMenuExtension(NoteWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    NoteWidget* m_widget;
};

class NoteDialog : public Designer::StateDialog
{
    Q_OBJECT
public:
    explicit NoteDialog(NoteWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    // Declared before m_buttons and so initialised first: it is already set while build() runs.
    NoteWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Core
