#pragma once

#include "platform/os/Export.h"

#include <QByteArray>
#include <QMap>

#include <utility>

namespace Reader {

// The name of a command-line option by its number; empty when no name, or
// more than one name, carries that number.
VESK_EXPORT QByteArray optionName(int number);

namespace detail {
using OptionEntry = std::pair<int, const char*>;
// A map from name to number: a name with "::" is entered by the part after
// its first "::"; a name already there keeps its first number.
VESK_EXPORT QMap<QByteArray, int> buildOptionMap(const OptionEntry* begin, const OptionEntry* end);
// The first name, in name order, that carries the number; empty when there
// is none or a second one.
VESK_EXPORT QByteArray nameOf(const QMap<QByteArray, int>& map, int number);
} // namespace detail

} // namespace Reader
