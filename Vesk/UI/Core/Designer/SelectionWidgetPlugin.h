#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

// The select-all check box of a list.
class SelectionWidgetPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit SelectionWidgetPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

} // namespace Vesk::UI::Core
