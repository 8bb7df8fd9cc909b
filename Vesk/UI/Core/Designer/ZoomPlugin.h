#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"
#include "Vesk/UI/Core/Zoom/ZoomWidget.h"

namespace Vesk::UI::Core {

// The zoom control, listed twice: once laid out horizontally, once
// vertically. Both entries name the same class.
class ZoomPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit ZoomPlugin(QObject* parent = nullptr,
                        ZoomWidget::Orientation orientation = ZoomWidget::Horizontal);
    QWidget* createWidget(QWidget* parent) override;

private:
    ZoomWidget::Orientation orientation;
};

} // namespace Vesk::UI::Core
