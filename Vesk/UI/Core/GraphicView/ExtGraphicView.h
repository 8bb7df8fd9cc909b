#pragma once

#include "platform/os/Export.h"

#include <QGraphicsView>

namespace Vesk::UI::Core {

// A graphics view that turns Ctrl with the vertical wheel into zoom
// requests instead of scrolling; it does not zoom by itself. Touch
// scrolling is on.
class VESK_EXPORT ExtGraphicView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ExtGraphicView(QWidget* parent = nullptr);

    // Where in the viewport the last zoom request was made.
    QPoint zoomPoint() const { return m_zoomPoint; }

signals:
    void zoomIn();
    void zoomOut();

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QPoint m_zoomPoint;
};

} // namespace Vesk::UI::Core
