#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::Core {

// The core UI library's widgets as Qt Designer offers them, in a fixed
// order. The plug-ins are the collection's children.
class VeskUIPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUIPlugins(QObject* parent = nullptr);
    ~VeskUIPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::Core
