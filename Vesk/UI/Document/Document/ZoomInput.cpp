#include "Vesk/UI/Document/Document/ZoomInput.h"

#include "Vesk/UI/Core/Zoom/ZoomWidget.h"
#include "Vesk/UI/Document/Document/DocumentPanels.h"
#include "Vesk/UI/Document/Document/DocumentWidget.h"

#include <QLineF>
#include <QTouchEvent>
#include <QWheelEvent>

namespace Vesk::UI::Document {

ZoomInput::ZoomInput(DocumentWidget& page, const RelatedWidgets& widgets) : QObject(&page), m_widgets(widgets) {}

bool ZoomInput::filter(QEvent* event)
{
    Core::ZoomWidget* zoom = m_widgets.zoomWidget;
    switch (event->type()) {
    case QEvent::Wheel: {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() != Qt::ControlModifier)
            break;
        if (zoom) {
            if (wheel->angleDelta().y() > 0)
                zoom->onZoomIn();
            else
                zoom->onZoomOut();
        }
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: {
        const auto points = static_cast<QTouchEvent*>(event)->touchPoints();
        if (points.size() != 2)
            break;
        const double distance = QLineF(points.at(0).pos(), points.at(1).pos()).length();
        if (event->type() == QEvent::TouchBegin)
            m_pinchStartDistance = distance;
        else if (zoom && distance - m_pinchStartDistance > 10)
            zoom->onZoomIn();
        else if (zoom && m_pinchStartDistance - distance > 10)
            zoom->onZoomOut();
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace Vesk::UI::Document
