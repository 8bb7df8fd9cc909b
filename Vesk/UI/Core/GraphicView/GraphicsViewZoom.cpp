/*
 * Watches the viewport of a graphics view and turns wheel turns into scaling. Mouse moves record a
 * target point in both viewport and scene coordinates; the wheel, the two zoom slots and
 * fitInCenter all end in gentleZoom, which scales about that point.
 */
#include "Vesk/UI/Core/GraphicView/GraphicsViewZoom.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtMath>

namespace Vesk::UI::Core {

GraphicsViewZoom::GraphicsViewZoom(QGraphicsView* view) : QObject(view), m_view(view)
{
    m_view->viewport()->installEventFilter(this);
    // Without tracking, moves would arrive only while a button is held and the target point would
    // go stale.
    m_view->setMouseTracking(true);
}

// Scaling moves the target, so it is first centred and then shifted back. In an 800 x 600 viewport
// with the mouse at (600, 300), delta is (200, 0); centring on viewport point (200, 300) puts the
// target at x = 600 again.
void GraphicsViewZoom::gentleZoom(double factor)
{
    m_view->scale(factor, factor);
    m_view->centerOn(m_targetScene);
    const QPointF delta = m_targetViewport - QPointF(m_view->viewport()->width() / 2.0,
                                                     m_view->viewport()->height() / 2.0);
    const QPointF center = m_view->mapFromScene(m_targetScene) - delta;
    m_view->centerOn(m_view->mapToScene(center.toPoint()));
    emit zoomed(factor);
}

void GraphicsViewZoom::setModifiers(Qt::KeyboardModifiers modifiers)
{
    m_modifiers = modifiers;
}

void GraphicsViewZoom::setZoomFactorBase(double base)
{
    m_base = base;
}

void GraphicsViewZoom::zoomIn()
{
    gentleZoom(m_base + double(0.1f));
}

void GraphicsViewZoom::zoomOut()
{
    gentleZoom(m_base - double(0.1f));
}

void GraphicsViewZoom::fitInCenter()
{
    m_view->resetTransform();
    gentleZoom(0.4);
}

bool GraphicsViewZoom::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const QPointF p = static_cast<QMouseEvent*>(event)->localPos();
        // Small moves keep the point: the picture does not drift while the
        // hand rests on the mouse.
        const QPointF moved = m_targetViewport - p;
        if (qAbs(moved.x()) > 5 || qAbs(moved.y()) > 5) {
            m_targetViewport = p;
            m_targetScene = m_view->mapToScene(p.toPoint());
        }
    } else if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint angle = wheel->angleDelta();
        const bool vertical = qAbs(angle.x()) <= qAbs(angle.y());
        if (QGuiApplication::keyboardModifiers() == m_modifiers && vertical) {
            // One wheel notch is 120 units: 1.0015 to the power 120 enlarges by about 1.197, and
            // -120 gives the inverse, about 0.835.
            gentleZoom(qPow(m_base, angle.y()));
            return true;
        }
    }
    return false;
}

} // namespace Vesk::UI::Core
