// Text between the platform's UTF-16 and GTK's UTF-8 (platform/base's conversion),
// and the Open dialog's file patterns. Pure functions, no GTK.
#pragma once

#include "base/text_conversion.h"

#include <string>
#include <vector>

namespace platform::gtk {

using platform::utf16FromUtf8;
using platform::utf8FromUtf16;

// The patterns of a filter's pattern string ("*.db;*.sqlite"), each turned into a
// glob that matches letters in either case ("*.[dD][bB]"), as the Open dialog
// of Win32 matches file names. Spaces around entries and empty entries are dropped.
std::vector<std::string> caseInsensitivePatterns(const std::string& patternList);

} // namespace platform::gtk
