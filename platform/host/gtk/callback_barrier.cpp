// The report of an exception that reached a GTK callback's barrier: one line on
// standard error naming the program, the callback and what was thrown, then abort().
#include "host/gtk/callback_barrier.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <glib.h>

namespace platform::gtk {

void endAfterEscapedException(const char* callback) noexcept
{
    const char* program = g_get_prgname() != nullptr ? g_get_prgname() : "program";
    const char* what = "an exception of unknown type";
    try {
        throw;
    } catch (const std::exception& exception) {
        what = exception.what();
    } catch (...) {
    }
    std::fprintf(stderr, "%s: the GTK callback '%s' let an exception through (%s); the program ends\n", program,
                 callback, what);
    std::fflush(stderr);
    std::abort();
}

} // namespace platform::gtk
