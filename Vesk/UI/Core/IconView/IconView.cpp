/*
 * Turns wheel input on a tile list into zoom signals or damped scrolling, and starts drags through
 * a shared helper.
 */
#include "Vesk/UI/Core/IconView/IconView.h"

#include "Vesk/UI/Core/HighlightDelegate/HighlightDelegate.h"
#include "Vesk/UI/Core/Utility/Utility.h"

#include <QApplication>
#include <QScroller>
#include <QWheelEvent>

namespace Vesk::UI::Core {

IconView::IconView(QWidget* parent) : QListView(parent)
{
    QScroller::grabGesture(this, QScroller::TouchGesture);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragDropMode(QAbstractItemView::DragOnly);
}

// The offered drop actions are left unused; the helper gets only the view and its selection model.
void IconView::startDrag(Qt::DropActions)
{
    startDragImageHelper(this, selectionModel());
}

void IconView::wheelEvent(QWheelEvent* event)
{
    const bool vertical = qAbs(event->angleDelta().y()) >= qAbs(event->angleDelta().x());
    // Ctrl must be the sole modifier, so Ctrl with Shift scrolls.
    if (event->modifiers() == Qt::ControlModifier && vertical) {
        if (event->angleDelta().y() > 0)
            emit zoomIn();
        else
            emit zoomOut();
        event->accept();
        return;
    }
    const int itemHeight = HighlightDelegate::size(this).height();
    const int lines = QApplication::wheelScrollLines();
    if (itemHeight <= 0 || lines <= 0) {
        // Without an item size the rows that fit are unknown.
        QListView::wheelEvent(event);
        return;
    }
    const int visibleRows = height() / itemHeight;
    QPoint delta = event->angleDelta();
    // With three lines per notch and four visible rows, the factor is 2 and a delta of 120 becomes
    // 80; from six rows on it stays 120.
    if (visibleRows < 2 * lines) {
        const int factor = qMax(visibleRows / 2, 1);
        delta = QPoint(delta.x() * factor / lines, delta.y() * factor / lines);
    }
    QWheelEvent scaled(event->position(), event->globalPosition(), event->pixelDelta(), delta,
                       event->buttons(), event->modifiers(), event->phase(), event->inverted(),
                       event->source());
    QListView::wheelEvent(&scaled);
    // The base class judged only the copy; its verdict goes back so that an unused event can still
    // reach the parent.
    event->setAccepted(scaled.isAccepted());
}

} // namespace Vesk::UI::Core
