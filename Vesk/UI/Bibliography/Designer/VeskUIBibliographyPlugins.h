/*
 * Declares the root object of the plugin library: Qt creates it through the plugin metadata, and
 * Designer then calls customWidgets to learn which widgets it offers.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::Bibliography {

// The bibliography page as Qt Designer offers it.
class VeskUIBibliographyPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUIBibliographyPlugins(QObject* parent = nullptr);
    ~VeskUIBibliographyPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Filled in the constructor, so repeated calls return the same plugin object.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::Bibliography
