/*
 * Declares the collection object that Qt's plugin loader finds through the interface id in its
 * metadata and that Designer asks for its widgets.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::Subject {

// The subject page as Qt Designer offers it.
class VeskUISubjectPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUISubjectPlugins(QObject* parent = nullptr);
    ~VeskUISubjectPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Filled once in the constructor; customWidgets returns a copy of the list.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::Subject
