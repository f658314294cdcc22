// The report of an exception that reached the procedure barrier (see procedure_barrier.h).
#include "core/procedure_barrier.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace platform::core {

namespace {

// What the exception being handled says; it lives on while its handler runs.
const char* whatIsThrown() noexcept
{
    try {
        throw;
    } catch (const std::exception& exception) {
        return exception.what();
    } catch (...) {
    }
    return "an exception of unknown type";
}

} // namespace

void endAfterEscapedException(const char* edge, UINT message) noexcept
{
    std::fprintf(stderr, "quorbelix: a %s let an exception through while handling message 0x%04X (%s); the program ends\n",
                 edge, message, whatIsThrown());
    std::fflush(stderr);
    std::abort();
}

void endAfterEscapedException(const char* edge) noexcept
{
    std::fprintf(stderr, "quorbelix: %s let an exception through (%s); the program ends\n", edge, whatIsThrown());
    std::fflush(stderr);
    std::abort();
}

} // namespace platform::core
