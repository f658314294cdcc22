// Text between the platform's UTF-16 and GTK's UTF-8, and the Open dialog's
// file patterns. Pure functions, no GTK.
#pragma once

#include <string>
#include <vector>

namespace platform::gtk {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8FromUtf16(const std::u16string& text);

// UTF-8 to UTF-16; a byte that does not start a valid sequence becomes U+FFFD.
std::u16string utf16FromUtf8(const std::string& text);

// The patterns of a filter's pattern string ("*.db;*.sqlite"), each turned into a
// glob that matches letters in either case ("*.[dD][bB]"), as the Open dialog
// of Win32 matches file names. Spaces around entries and empty entries are dropped.
std::vector<std::string> caseInsensitivePatterns(const std::string& patternList);

} // namespace platform::gtk
