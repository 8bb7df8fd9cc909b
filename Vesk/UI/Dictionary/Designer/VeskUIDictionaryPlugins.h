/*
 * Qt finds this class through its plugin metadata and calls customWidgets() for the widget
 * interfaces it can offer. The list holds plain pointers, is filled in the constructor and is
 * returned by value.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::Dictionary {

// The dictionary page as Qt Designer offers it.
class VeskUIDictionaryPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUIDictionaryPlugins(QObject* parent = nullptr);
    ~VeskUIDictionaryPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::Dictionary
