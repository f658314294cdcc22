// Win32-style pattern lists for GTK file filters.
#include "host/gtk/text_conversion.h"

namespace platform::gtk {

// Scans the list once, gathering an entry in `current`; finish() trims and stores it at each
// semicolon and once more at the end, since the last entry may have none after it.
std::vector<std::string> caseInsensitivePatterns(const std::string& patternList)
{
    std::vector<std::string> patterns;
    std::string current;
    auto finish = [&] {
        std::size_t first = current.find_first_not_of(' ');
        if (first != std::string::npos)
            patterns.push_back(current.substr(first, current.find_last_not_of(' ') - first + 1));
        current.clear();
    };
    for (char c : patternList) {
        if (c == ';') {
            finish();
        } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // Bit 0x20 separates the ASCII cases: 'D' (0x44) and 'd' (0x64) both give "[dD]".
            char lower = static_cast<char>(c | 0x20);
            current += '[';
            current += lower;
            current += static_cast<char>(lower - 0x20);
            current += ']';
        } else {
            current += c;
        }
    }
    finish();
    return patterns;
}

} // namespace platform::gtk
