/*
 * Sets a tree view up for touch and pixel scrolling, and hands each drag with the current
 * selection to startDragImageHelper; the offered drop actions are not passed on.
 */
#include "Vesk/UI/Core/GridView/GridView.h"

#include "Vesk/UI/Core/Utility/Utility.h"

#include <QScroller>

namespace Vesk::UI::Core {

GridView::GridView(QWidget* parent) : QTreeView(parent)
{
    QScroller::grabGesture(this, QScroller::TouchGesture);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragDropMode(QAbstractItemView::DragOnly);
}

void GridView::startDrag(Qt::DropActions)
{
    startDragImageHelper(this, selectionModel());
}

} // namespace Vesk::UI::Core
