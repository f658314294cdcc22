// Quoting follows the Win32 rules for splitting a command line: an argument with
// a space, a tab or a quote, or an empty one, is quoted; inside quotes a quote is
// written \" and backslashes are doubled only where they precede a quote.
#include "host/entry/command_line.h"

namespace platform {

namespace {

void appendArgument(std::u16string& line, const std::u16string& argument)
{
    if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string::npos) {
        line += argument;
        return;
    }
    line += u'"';
    std::size_t backslashes = 0;
    for (char16_t unit : argument) {
        if (unit == u'\\') {
            ++backslashes;
            continue;
        }
        if (unit == u'"')
            backslashes = backslashes * 2 + 1;
        line.append(backslashes, u'\\');
        backslashes = 0;
        line += unit;
    }
    line.append(backslashes * 2, u'\\');
    line += u'"';
}

} // namespace

std::u16string joinCommandLine(const std::vector<std::u16string>& arguments)
{
    std::u16string line;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            line += u' ';
        appendArgument(line, arguments[i]);
    }
    return line;
}

} // namespace platform
