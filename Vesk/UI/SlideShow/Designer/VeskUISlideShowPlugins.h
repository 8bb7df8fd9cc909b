/*
 * Declares the object Qt Designer loads from the library to learn which custom widgets it offers.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::SlideShow {

// The slide show as Qt Designer offers it.
class VeskUISlideShowPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUISlideShowPlugins(QObject* parent = nullptr);
    ~VeskUISlideShowPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Filled in the constructor; the plugins are QObject children of the collection, so the list
    // itself deletes nothing.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::SlideShow
