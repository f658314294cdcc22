// The barrier at every call from the core into a program's procedure (window, timer and
// hook procedures): no exception may unwind through the core's frames, whose state
// (sends in progress, the graveyard, a modal loop) would be left half changed. What
// escapes is reported on standard error with the edge and the message, then the program ends.
#pragma once

#include "win_types.h"

#include <utility>

namespace platform::core {

// Says which procedure let what through (the exception being handled), then aborts.
[[noreturn]] void endAfterEscapedException(const char* edge, UINT message) noexcept;
// The same for an edge that handles no message, named in full ("the GTK callback 'draw'").
[[noreturn]] void endAfterEscapedException(const char* edge) noexcept;

// Calls `call` behind the barrier; `edge` names the kind of procedure, `message` what it handled.
template <typename Call>
auto behindBarrier(const char* edge, UINT message, Call&& call) noexcept -> decltype(call())
{
    try {
        return std::forward<Call>(call)();
    } catch (...) {
        endAfterEscapedException(edge, message);
    }
}

} // namespace platform::core
