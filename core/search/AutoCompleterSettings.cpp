/*
 * Compares completer settings value by value, reserved included; a field added to the struct must
 * be added here too.
 */
#include "core/search/AutoCompleterSettings.h"

namespace Vesk {

bool AutoCompleterSettings::operator==(const AutoCompleterSettings& other) const
{
    return minimumPrefixLength == other.minimumPrefixLength && visibleRows == other.visibleRows &&
           delay == other.delay && caseSensitive == other.caseSensitive && filterMode == other.filterMode &&
           wordMode == other.wordMode && reserved == other.reserved;
}

} // namespace Vesk
