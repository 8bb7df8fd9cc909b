#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

#include <QtDesigner/QDesignerContainerExtension>

namespace Vesk::UI::Core {

class FramedMainWindow;

// The framed main window, a container of pages. It keeps Designer's
// selection and the pages' titles in step with the window it made.
class MainWindowWidgetPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit MainWindowWidgetPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;

private slots:
    // Shows the page that became current in Designer's property editor.
    void currentIndexChanged(int index);
    // Marks the current page's title as changed, so the form keeps it.
    void pageTitleChanged(const QString& title);
};

class MainWindowWidgetExtensionFactory : public QExtensionFactory
{
    Q_OBJECT
public:
    explicit MainWindowWidgetExtensionFactory(QExtensionManager* parent = nullptr);

protected:
    QObject* createExtension(QObject* object, const QString& iid, QObject* parent) const override;
};

// The pages of the framed main window are those of its main tab widget.
class MainWindowWidgetContainerExtension : public QObject, public QDesignerContainerExtension
{
    Q_OBJECT
    Q_INTERFACES(QDesignerContainerExtension)
public:
    MainWindowWidgetContainerExtension(FramedMainWindow* window, QObject* parent);

    int count() const override;
    QWidget* widget(int index) const override;
    int currentIndex() const override;
    void setCurrentIndex(int index) override;
    void addWidget(QWidget* page) override;
    void insertWidget(int index, QWidget* page) override;
    void remove(int index) override;

private:
    FramedMainWindow* m_window;
};

} // namespace Vesk::UI::Core
