#pragma once

#include "platform/os/Export.h"

#include <QObject>
#include <QPointF>

class QGraphicsView;

namespace Vesk::UI::Core {

// Wheel zooming for any graphics view: with the modifiers held (Ctrl by
// default, exactly), the wheel scales the view about the point under the
// mouse, which stays under the mouse. A child of the view.
class VESK_EXPORT GraphicsViewZoom : public QObject
{
    Q_OBJECT
public:
    explicit GraphicsViewZoom(QGraphicsView* view);

    // Scales the view by the factor about the last mouse point.
    void gentleZoom(double factor);
    // An empty set zooms only while no modifier is held.
    void setModifiers(Qt::KeyboardModifiers modifiers);
    // The factor per unit of wheel angle (eighths of a degree).
    void setZoomFactorBase(double base);

public slots:
    void zoomIn();
    void zoomOut();
    // Back to the picture's own scale, then to 0.4 of it.
    void fitInCenter();

signals:
    // After every zoom, with the factor just applied.
    void zoomed(double factor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGraphicsView* m_view;
    Qt::KeyboardModifiers m_modifiers = Qt::ControlModifier;
    double m_base = 1.0015;
    QPointF m_targetScene;
    QPointF m_targetViewport;
};

} // namespace Vesk::UI::Core
