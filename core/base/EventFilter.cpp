/*
 * Hands events of the chosen type to a stored function, whose true result stops the event, and
 * leaves others to QObject.
 */
#include "core/base/EventFilter.h"

namespace Vesk {

EventFilter::EventFilter(QEvent::Type type, Function function, QObject* parent)
    : QObject(parent), m_type(type), m_function(std::move(function))
{}

bool EventFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == m_type && m_function)
        return m_function(watched, event);
    return QObject::eventFilter(watched, event);
}

} // namespace Vesk
