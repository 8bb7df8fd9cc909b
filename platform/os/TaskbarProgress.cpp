#include "platform/os/TaskbarProgress.h"

namespace Vesk::Os {

TaskbarProgress::TaskbarProgress(QObject* parent) : QObject(parent) {}

void TaskbarProgress::setWindow(QWindow* window)
{
    m_window = window;
    emit changed();
}

void TaskbarProgress::setVisible(bool visible)
{
    m_visible = visible;
    emit changed();
}

void TaskbarProgress::setMaximum(int maximum)
{
    m_maximum = maximum;
    emit changed();
}

void TaskbarProgress::setValue(int value)
{
    m_value = value;
    emit changed();
}

} // namespace Vesk::Os
