/*
 * Makes the book view's three Designer plugins once, in the constructor, and returns that same
 * list on every request.
 */
#include "Vesk/UI/Document/Designer/VeskUIDocumentPlugins.h"

#include "Vesk/UI/Document/Designer/DocumentPlugin.h"
#include "Vesk/UI/Document/Designer/DocumentTabPlugin.h"
#include "Vesk/UI/Document/Designer/RelationDocumentTabPlugin.h"

namespace Vesk::UI::Document {

VeskUIDocumentPlugins::VeskUIDocumentPlugins(QObject* parent) : QObject(parent)
{
    // The collection is the parent of each plugin, so Qt deletes them with it.
    widgets = {new DocumentPlugin(this), new DocumentTabPlugin(this), new RelationDocumentTabPlugin(this)};
}

VeskUIDocumentPlugins::~VeskUIDocumentPlugins() = default;

QList<QDesignerCustomWidgetInterface*> VeskUIDocumentPlugins::customWidgets() const
{
    return widgets;
}

} // namespace Vesk::UI::Document
