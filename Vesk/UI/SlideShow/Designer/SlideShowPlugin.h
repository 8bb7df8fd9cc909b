#pragma once

#include "Vesk/UI/Core/Designer/DesignerSupport.h"

namespace Vesk::UI::SlideShow {

// The slide show; Designer offers it without a task menu of its own.
class SlideShowPlugin : public Core::Designer::WidgetPlugin
{
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit SlideShowPlugin(QObject* parent = nullptr);
    QWidget* createWidget(QWidget* parent) override;
};

} // namespace Vesk::UI::SlideShow
