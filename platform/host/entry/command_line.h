// The command line wWinMain receives: the program's arguments after its name,
// joined into one UTF-16 string that CommandLineToArgvW would split back into
// the same arguments.
#pragma once

#include <string>
#include <vector>

namespace platform {

std::u16string joinCommandLine(const std::vector<std::u16string>& arguments);

} // namespace platform
