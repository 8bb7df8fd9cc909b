/*
 * Declares the object that Qt Designer loads to learn of the book view's widgets; the interface id
 * in its metadata tells Designer what kind of plugin it is.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::Document {

// The book view's widgets as Qt Designer offers them.
class VeskUIDocumentPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUIDocumentPlugins(QObject* parent = nullptr);
    ~VeskUIDocumentPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Plain pointers: the plugins belong to this object as its QObject children.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::Document
