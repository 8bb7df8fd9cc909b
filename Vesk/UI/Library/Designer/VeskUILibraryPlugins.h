/*
 * Declares the plugin object that Qt Designer loads and asks for custom widgets; the list is
 * filled once, in the constructor.
 */
#pragma once

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>

namespace Vesk::UI::Library {

// The library page as Qt Designer offers it.
class VeskUILibraryPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
public:
    explicit VeskUILibraryPlugins(QObject* parent = nullptr);
    ~VeskUILibraryPlugins() override;

    QList<QDesignerCustomWidgetInterface*> customWidgets() const override;

private:
    // Holds plain pointers: the entries are freed as QObject children, not by the list.
    QList<QDesignerCustomWidgetInterface*> widgets;
};

} // namespace Vesk::UI::Library
