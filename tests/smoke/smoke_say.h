// How the smoke programs talk to their scripts: one line on standard output per
// event, flushed at once, so that a script polling the output sees it in time.
#pragma once

#include <cstdarg>
#include <cstdio>

namespace smoke {

[[gnu::format(printf, 1, 2)]] inline void say(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::putchar('\n');
    std::fflush(stdout);
}

} // namespace smoke
