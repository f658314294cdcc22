// The barrier at every GTK callback of the host: no exception may unwind through
// GTK's C frames. A callback is connected as guarded<"name", handler>; what escapes
// the handler is reported on standard error with the callback's name and ends the
// program. Internal to the GTK host; names no GTK type.
#pragma once

#include "core/procedure_barrier.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

namespace platform::gtk {

// Says which callback let what through (the exception being handled), then aborts,
// through the core's one report of an escaped exception.
[[noreturn]] inline void endAfterEscapedException(const char* callback) noexcept
{
    char edge[160];
    std::snprintf(edge, sizeof edge, "the GTK callback '%s'", callback);
    platform::core::endAfterEscapedException(edge);
}

// A callback's name as a template argument.
template <std::size_t size>
struct CallbackName {
    char text[size];
    constexpr CallbackName(const char (&name)[size]) { std::copy_n(name, size, text); }
};

template <CallbackName name, auto handler>
struct Guarded;

template <CallbackName name, typename Result, typename... Arguments, Result (*handler)(Arguments...)>
struct Guarded<name, handler> {
    static Result call(Arguments... arguments) noexcept
    {
        try {
            return handler(arguments...);
        } catch (...) {
            endAfterEscapedException(name.text);
        }
    }
};

// The handler wrapped in the barrier, as a plain function for G_CALLBACK.
template <CallbackName name, auto handler>
constexpr auto guarded = &Guarded<name, handler>::call;

} // namespace platform::gtk
