/*
 * Declares the chain that leads from Designer's widget list to an edit dialog: plugin, extension
 * factory, task menu extension, dialog. The edited widget is handed down as a plain pointer from
 * the extension to the dialog.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Subject {

class SubjectWidget;

// The subject page and its "Edit State..." family.
class SubjectPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit SubjectPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class SubjectFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit SubjectFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class SubjectTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    SubjectTaskMenuExtension(SubjectWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // The widget on the form that the menu belongs to; editState passes it to the dialog.
    SubjectWidget* m_widget;
};

class SubjectDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit SubjectDialog(SubjectWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    SubjectWidget* m_widget;
    // Set from the result of build in the constructor.
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Subject
