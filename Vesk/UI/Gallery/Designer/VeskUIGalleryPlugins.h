/*
 * Declares the plugin object that Qt loads by its metadata and asks for the custom widgets of the
 * gallery; the list is built in the constructor and only read afterwards.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::Gallery {

// The gallery page as Qt Designer offers it.
class VeskUIGalleryPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUIGalleryPlugins(QObject* parent = nullptr);
    ~VeskUIGalleryPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Plain pointers: deletion is left to the QObject parent.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::Gallery
