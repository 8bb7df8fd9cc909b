/*
 * Declares the object that Qt Designer loads from the plugin library and asks for its custom
 * widgets.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::SubjectTree {

// The subject-tree page as Qt Designer offers it.
class VeskUISubjectTreePlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUISubjectTreePlugins(QObject* parent = nullptr);
    ~VeskUISubjectTreePlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Filled in the constructor; the plugins belong to this object as QObject children, not to the
    // list.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::SubjectTree
