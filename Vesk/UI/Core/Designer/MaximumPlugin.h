#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class MaximumWidget;

// The full-screen button of a panel.
class MaximumPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit MaximumPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

} // namespace Vesk::UI::Core
