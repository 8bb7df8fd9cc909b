/*
 * Turns Ctrl with the wheel and two-finger touches on the text view into single zoom steps sent to
 * the panels. A zooming wheel event is consumed, while touch events are reported as not taken even
 * when they zoomed.
 */
#include "Vesk/UI/Document/Document/ZoomInput.h"

#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include <QLineF>
#include <QTouchEvent>
#include <QWheelEvent>

namespace Vesk::UI::Document {

ZoomInput::ZoomInput(DocumentWidget& page, DocumentPanels& panels) : QObject(&page), m_panels(panels) {}

bool ZoomInput::filter(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        // The match is exact: Ctrl together with Shift does not zoom, and the event is left to the
        // view.
        if (wheel->modifiers() != Qt::ControlModifier)
            break;
        m_panels.zoom(wheel->angleDelta().y() > 0 ? 1 : -1, false);
        // Taken: no widget around the text scrolls with it.
        wheel->accept();
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        const auto points = static_cast<QTouchEvent*>(event)->touchPoints();
        if (points.size() != 2)
            break;
        // With the fingers 100 apart at the touch, an update at 111 steps up and one at 89 steps
        // down; from 90 to 110 nothing happens.
        const double distance = QLineF(points.at(0).pos(), points.at(1).pos()).length();
        if (event->type() == QEvent::TouchBegin)
            m_pinchStartDistance = distance;
        else if (distance - m_pinchStartDistance > 10)
            m_panels.zoom(1, false);
        else if (m_pinchStartDistance - distance > 10)
            m_panels.zoom(-1, false);
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace Vesk::UI::Document
