/*
 * Declares the collection object Qt Designer loads from this library, which fills its list once in
 * the constructor and hands out copies of it.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::SimpleTextView {

// The text-browser text view as Qt Designer offers it.
class VeskUISimpleTextViewPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUISimpleTextViewPlugins(QObject* parent = nullptr);
    ~VeskUISimpleTextViewPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // The plugins are created with this object as parent, so the list only refers to them.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::SimpleTextView
