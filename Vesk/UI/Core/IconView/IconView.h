#pragma once

#include "Vesk/UI/Core/Global.h"

#include <QListView>

namespace Vesk::UI::Core {

// A list view for tiles. Ctrl with the vertical wheel zooms (zoomIn and
// zoomOut); plain wheel scrolling is scaled down when few rows of tiles fit,
// so that one notch never scrolls more than about half of what is visible.
class VESK_EXPORT IconView : public QListView
{
    Q_OBJECT
public:
    explicit IconView(QWidget* parent = nullptr);

signals:
    void zoomIn();
    void zoomOut();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace Vesk::UI::Core
