/*
 * Declares the Designer side of the subject-tree page: plugin, extension factory, task menu and
 * state dialog, each a thin subclass of a Designer support class or of Qt's QExtensionFactory. The
 * menu and the dialog are given the widget being edited and keep a pointer to it.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::SubjectTree {

// Pointers suffice here, so the widget's own header stays out of this one.
class SubjectTreeWidget;

// The subject-tree page and its "Edit State..." family.
class SubjectTreePlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit SubjectTreePlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class SubjectTreeFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit SubjectTreeFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class SubjectTreeTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    SubjectTreeTaskMenuExtension(SubjectTreeWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    // Not owned: this class does not delete it.
    SubjectTreeWidget* m_widget;
};

class SubjectTreeDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit SubjectTreeDialog(SubjectTreeWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    SubjectTreeWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::SubjectTree
