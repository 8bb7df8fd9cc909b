#include "Vesk/UI/Core/PlayerControls/PlayerControlsWidget.h"

namespace Vesk::UI::Core {

PlayerControlsWidget::PlayerControlsWidget(QWidget* parent) : QWidget(parent) {}

PlayerControlsWidget::~PlayerControlsWidget() = default;

void PlayerControlsWidget::setSource(const QString&) {}
void PlayerControlsWidget::play() {}
void PlayerControlsWidget::seekTo(qint64) {}
void PlayerControlsWidget::stop() {}

} // namespace Vesk::UI::Core
