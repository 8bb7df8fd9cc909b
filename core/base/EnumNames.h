#pragma once

#include "platform/os/Export.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>

// Process-wide tables from a name to an enumeration value.
//
// A table is filled on its first use by the enumeration's owner: declare, in
// the enumeration's namespace, `void veskInitEnumNames(E)` that registers the
// names with registerEnumName(). Names compare without regard to the case of
// ASCII letters; a literal is stored by the text after its first "::"; the
// first registration of a name wins.
namespace Vesk {

namespace detail {
using EnumInit = void (*)();
VESK_EXPORT void registerEnumName(const char* typeKey, EnumInit init, int value, const char* literal);
VESK_EXPORT bool enumValue(const char* typeKey, EnumInit init, const std::string& name, int* value);
VESK_EXPORT std::string enumName(const char* typeKey, EnumInit init, int value);
VESK_EXPORT int enumNameCount(const char* typeKey, EnumInit init);

template <class E, class = void> struct EnumInitOf
{
    static void init() {}
};
template <class E> struct EnumInitOf<E, std::void_t<decltype(veskInitEnumNames(std::declval<E>()))>>
{
    static void init() { veskInitEnumNames(E{}); }
};
} // namespace detail

template <class E> void registerEnumName(E value, const char* literal)
{
    static_assert(std::is_enum_v<E>);
    detail::registerEnumName(typeid(E).name(), &detail::EnumInitOf<E>::init, static_cast<int>(value),
                             literal);
}

// Form one: the value named, or `fallback` when no name matches.
template <class E> E enumFromName(const std::string& name, E fallback)
{
    int v = 0;
    return detail::enumValue(typeid(E).name(), &detail::EnumInitOf<E>::init, name, &v) ? static_cast<E>(v)
                                                                                       : fallback;
}

// Form two: the value named; throws when no name matches.
template <class E> E enumFromName(const std::string& name)
{
    int v = 0;
    if (!detail::enumValue(typeid(E).name(), &detail::EnumInitOf<E>::init, name, &v))
        throw std::runtime_error("the conversion failed");
    return static_cast<E>(v);
}

// The first name registered for a value; empty when it has none.
template <class E> std::string enumToName(E value)
{
    return detail::enumName(typeid(E).name(), &detail::EnumInitOf<E>::init, static_cast<int>(value));
}

template <class E> int enumNameCount()
{
    return detail::enumNameCount(typeid(E).name(), &detail::EnumInitOf<E>::init);
}

} // namespace Vesk
