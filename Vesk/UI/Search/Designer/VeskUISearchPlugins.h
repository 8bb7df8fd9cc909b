/*
 * Declares the object Qt Designer loads from the plugin library and asks for its list of search
 * widgets.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::Search {

// The search view's widgets as Qt Designer offers them.
class VeskUISearchPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUISearchPlugins(QObject* parent = nullptr);
    ~VeskUISearchPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Filled once in the constructor with children of this object, so the list itself owns
    // nothing.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::Search
