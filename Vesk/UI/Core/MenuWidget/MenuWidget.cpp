#include "Vesk/UI/Core/MenuWidget/MenuWidget.h"

#include "Vesk/UI/Core/Container/ContainerWidget.h"

#include <QEvent>

namespace Vesk::UI::Core {

MenuWidget::MenuWidget(QWidget* parent) : QWidget(parent)
{
    hide();
    if (auto* container = qobject_cast<ContainerWidget*>(parent))
        container->installEventFilter(this);
}

MenuWidget::~MenuWidget() = default;

void MenuWidget::takeBuddy()
{
    auto* container = qobject_cast<ContainerWidget*>(parentWidget());
    if (container && container->buddy())
        m_buddy = container->buddy();
}

bool MenuWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched == parentWidget())
        takeBuddy();
    return QWidget::eventFilter(watched, event);
}

} // namespace Vesk::UI::Core
