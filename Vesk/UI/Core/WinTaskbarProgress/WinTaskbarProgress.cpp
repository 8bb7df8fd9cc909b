/*
 * Ties one task-bar progress object to the native window that holds a widget. If the widget has a
 * window handle at construction, it is attached at once; otherwise an event filter waits for the
 * first paint and searches again. m_progress points to the same object as m_button but stays null
 * until attached, which is what the setters test.
 */
#include "Vesk/UI/Core/WinTaskbarProgress/WinTaskbarProgress.h"

#include "platform/os/TaskbarProgress.h"

#include <QEvent>
#include <QWidget>

namespace Vesk::Extras::Windows {

WinTaskbarProgress::WinTaskbarProgress(QWidget* widget)
    : QObject(widget), m_widget(widget), m_button(new Os::TaskbarProgress(widget))
{
    attachToWindow(widget);
}

void WinTaskbarProgress::setVisible(bool visible)
{
    if (m_progress)
        m_progress->setVisible(visible);
    m_visible = visible;
}

void WinTaskbarProgress::setMaximum(int maximum)
{
    if (m_progress)
        m_progress->setMaximum(maximum);
    m_maximum = maximum;
}

void WinTaskbarProgress::setValue(int value)
{
    if (m_progress)
        m_progress->setValue(value);
}

bool WinTaskbarProgress::isVisible() const
{
    return m_visible;
}

void WinTaskbarProgress::attachToWindow(QWidget* widget)
{
    if (widget && widget->windowHandle()) {
        m_button->setWindow(widget->windowHandle());
        m_progress = m_button;
        m_progress->setVisible(m_visible);
        m_progress->setMaximum(m_maximum);
    } else if (widget) {
        widget->installEventFilter(this);
    }
}

bool WinTaskbarProgress::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_progress && event->type() == QEvent::Paint) {
        if (m_widget)
            m_widget->removeEventFilter(this);
        // A child widget usually has no native window of its own, so the search climbs to the
        // nearest ancestor with one.
        QWidget* widget = m_widget;
        while (widget && !widget->windowHandle())
            widget = widget->parentWidget();
        m_widget = widget;
        attachToWindow(widget);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Vesk::Extras::Windows
