/*
 * Ties LazyWebEngineWidget into Qt Designer: one class creates the widget, a factory is asked for
 * extensions by interface id, and the task menu and the state dialog are each constructed for one
 * particular widget.
 */
#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::LazyWebEngine {

// A forward declaration is enough while this header uses the widget by pointer only; code that
// calls into it needs the full definition.
class LazyWebEngineWidget;

// The web-engine text view and its "Edit State..." family.
class LazyWebEnginePlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit LazyWebEnginePlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class LazyWebEngineFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit LazyWebEngineFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class LazyWebEngineTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    LazyWebEngineTaskMenuExtension(LazyWebEngineWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    LazyWebEngineWidget* m_widget;
};

class LazyWebEngineDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit LazyWebEngineDialog(LazyWebEngineWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    LazyWebEngineWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::LazyWebEngine
