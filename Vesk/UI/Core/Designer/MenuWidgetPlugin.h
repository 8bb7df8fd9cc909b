#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::Core {

class MenuWidget;

// The button of commands on the selected text.
class MenuWidgetPlugin : public Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit MenuWidgetPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

} // namespace Vesk::UI::Core
