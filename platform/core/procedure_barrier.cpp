// The report of an exception that reached the procedure barrier (see procedure_barrier.h).
#include "core/procedure_barrier.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace platform::core {

void endAfterEscapedException(const char* edge, UINT message) noexcept
{
    const char* what = "an exception of unknown type";
    try {
        throw;
    } catch (const std::exception& exception) {
        what = exception.what();
    } catch (...) {
    }
    std::fprintf(stderr, "quorbelix: a %s let an exception through while handling message 0x%04X (%s); the program ends\n",
                 edge, message, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace platform::core
