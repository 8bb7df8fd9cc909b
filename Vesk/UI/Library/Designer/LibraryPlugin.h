#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Library {

class LibraryWidget;

// The library page and its "Edit State..." family. A page made once Designer
// initialised the entry takes no models of the library service; the preview
// takes them.
class LibraryPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit LibraryPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

class LibraryFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit LibraryFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

class LibraryTaskMenuExtension : public Core::Designer::StateTaskMenu
{
    Q_OBJECT
    Q_INTERFACES(QDesignerTaskMenuExtension)
public:
    LibraryTaskMenuExtension(LibraryWidget* widget, QObject* parent);

public slots:
    void editState();

private:
    LibraryWidget* m_widget;
};

class LibraryDialog : public Core::Designer::StateDialog
{
    Q_OBJECT
public:
    explicit LibraryDialog(LibraryWidget* widget);

public slots:
    void resetState();
    void saveState();

private:
    LibraryWidget* m_widget;
    QDialogButtonBox* m_buttons;
};

} // namespace Vesk::UI::Library
