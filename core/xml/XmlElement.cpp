/*
 * Tests an element against a filter: names must be equal, and attributes the filter does not
 * mention are ignored.
 */
#include "core/xml/XmlElement.h"

namespace Vesk::Xml {

bool XmlElementFilter::matches(const XmlElement& element) const
{
    if (element.name != name)
        return false;
    for (auto it = attributes.constBegin(); it != attributes.constEnd(); ++it) {
        // The contains test matters because a missing attribute's null string would equal an empty
        // filter value.
        if (!element.attributes.contains(it.key()) || element.attributes.value(it.key()) != it.value())
            return false;
    }
    return true;
}

} // namespace Vesk::Xml
