/*
 * Connects the dictionary page to Qt Designer. One class makes the widget, another makes
 * extensions on request, and a task menu and a dialog each work on the DictionaryWidget they are
 * given.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Dictionary {

class DictionaryWidget;

// The dictionary page and its "Edit State..." family.
class DictionaryPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit DictionaryPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class DictionaryFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit DictionaryFactory(QExtensionManager* parent = nullptr);

protected:
    // QExtensionFactory calls this when it holds no extension yet for the object and interface id,
    // and keeps the result for later requests.
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class DictionaryTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    DictionaryTaskMenuExtension(DictionaryWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    DictionaryWidget* m_widget;
};

class DictionaryDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit DictionaryDialog(DictionaryWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    DictionaryWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Dictionary
