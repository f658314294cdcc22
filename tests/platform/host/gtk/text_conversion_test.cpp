// The Open dialog's patterns (the text conversion is platform/base's, tested there).
#include "host/gtk/text_conversion.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gtk;

TEST(GtkOpenDialog, PatternsMatchEitherCaseLikeWin32)
{
    EXPECT_EQ(caseInsensitivePatterns("*.db"), (std::vector<std::string>{"*.[dD][bB]"}));
    EXPECT_EQ(caseInsensitivePatterns("*.db; *.sqlite3;;"),
              (std::vector<std::string>{"*.[dD][bB]", "*.[sS][qQ][lL][iI][tT][eE]3"}));
    EXPECT_EQ(caseInsensitivePatterns("*.*"), (std::vector<std::string>{"*.*"}));
    EXPECT_TRUE(caseInsensitivePatterns("").empty());
}

} // namespace
