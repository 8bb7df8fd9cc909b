/*
 * Reports Ctrl with a purely vertical wheel turn as zoomIn or zoomOut and leaves other wheel
 * events to QGraphicsView.
 */
#include "Vesk/UI/Core/GraphicView/ExtGraphicView.h"

#include "Vesk/UI/Core/Utility/Utility.h"

#include <QWheelEvent>

namespace Vesk::UI::Core {

ExtGraphicView::ExtGraphicView(QWidget* parent) : QGraphicsView(parent)
{
    grabScrollerGesture(this);
}

void ExtGraphicView::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    if (event->modifiers() == Qt::ControlModifier && delta.y() != 0 && delta.x() == 0) {
        // Stored before the signal goes out, so that a connected slot already reads this request's
        // point from zoomPoint().
        m_zoomPoint = event->position().toPoint();
        if (delta.y() > 0)
            emit zoomIn();
        else
            emit zoomOut();
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

} // namespace Vesk::UI::Core
