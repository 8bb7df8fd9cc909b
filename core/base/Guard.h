#pragma once

#include "platform/os/Export.h"

#include <QString>

#include <functional>
#include <type_traits>

namespace Vesk {

// No exception may leave the top of a call the program does not control: an
// event, a thread's work, a call from a web page's script. There it is
// reported: logged, and told to the user by the handler the application
// object installs (without one it is only logged).
//
// What the user is told of an exception: that something failed, or that
// their data is held by another program (a database busy past its wait),
// which passes once that program lets go.
enum class UnexpectedError
{
    Failure,
    DataInUse
};

// Reports the exception being handled; call it only from a catch block.
VESK_EXPORT void reportCurrentException(const char* where);
VESK_EXPORT void
setUnexpectedErrorHandler(std::function<void(const QString& detail, UnexpectedError kind)> handler);

// Runs `call`; an exception it throws is reported, and a default value is
// returned in place of its result.
template <class Call> auto guarded(const char* where, Call&& call) -> decltype(call())
{
    using Result = decltype(call());
    try {
        return call();
    } catch (...) {
        reportCurrentException(where);
    }
    if constexpr (!std::is_void_v<Result>)
        return Result();
}

} // namespace Vesk
