#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class ScrollContainerWidget;

// The scroll container; it takes one scroll area as its child.
class ScrollContainerPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit ScrollContainerPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

} // namespace Vesk::UI::Core
