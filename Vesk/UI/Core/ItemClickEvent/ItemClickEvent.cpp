/*
 * Splits a comma-separated click text into action and arguments, builds such texts, and runs the
 * handler registered for an action. Dispatching parses the payload first, then walks the entries
 * in the order of registration.
 */
#include "Vesk/UI/Core/ItemClickEvent/ItemClickEvent.h"

namespace Vesk::UI::Core {

ItemClickEvent::ItemClickEvent(const QVariant& data, bool keepEmptyParts)
{
    const QString text = data.toString();
    // Splitting an empty text with empty parts kept would yield one empty part, and isEmpty would
    // then be false.
    if (text.isEmpty())
        return;
    m_parts = text.split(QLatin1Char(','), keepEmptyParts ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
}

QString ItemClickEvent::make(const QString& action, const QStringList& arguments)
{
    // A comma inside would come back as an extra part when split.
    if (action.contains(QLatin1Char(',')))
        return QString();
    for (const QString& argument : arguments)
        if (argument.contains(QLatin1Char(',')))
            return QString();
    return (QStringList{action} + arguments).join(QLatin1Char(','));
}

void ItemClickDispatcher::on(const QString& action, int parts, Handler handler)
{
    m_entries.push_back({action, parts, false, std::move(handler)});
}

void ItemClickDispatcher::onAtLeast(const QString& action, int parts, Handler handler)
{
    m_entries.push_back({action, parts, true, std::move(handler)});
}

bool ItemClickDispatcher::dispatch(const QVariant& data) const
{
    const ItemClickEvent event(data, m_keepEmptyParts);
    if (event.isEmpty())
        return false;
    for (const Entry& entry : m_entries) {
        if (entry.action.compare(event.action(), m_sensitivity) != 0)
            continue;
        // The first entry with this action decides: if it wants exactly 2 parts, "A,1,2" with its
        // 3 is dropped and later entries are not tried.
        const bool fits = entry.atLeast ? event.partCount() >= entry.parts : event.partCount() == entry.parts;
        if (!fits || !entry.handler)
            return false;
        entry.handler(event.arguments());
        return true;
    }
    return false;
}

} // namespace Vesk::UI::Core
