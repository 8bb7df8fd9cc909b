/*
 * Declares the plugin library's entry point: Qt Designer loads the class through the interface id
 * in its metadata, then calls customWidgets to learn which widgets it offers.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::LazyWebEngine {

// The web-engine text view as Qt Designer offers it.
class VeskUILazyWebEnginePlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUILazyWebEnginePlugins(QObject* parent = nullptr);
    ~VeskUILazyWebEnginePlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Filled in the constructor; holds plain pointers, so clearing it would free nothing.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::LazyWebEngine
