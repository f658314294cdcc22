// UTF-16/UTF-8 conversion of the GTK host and the Open dialog's patterns.
#include "host/gtk/text_conversion.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gtk;

TEST(GtkText, ConvertsEveryPlaneBothWays)
{
    const std::u16string text = u"db \u00e9\u4e2d \U0001F600/x";
    const std::string utf8 = "db \xc3\xa9\xe4\xb8\xad \xf0\x9f\x98\x80/x";
    EXPECT_EQ(utf8FromUtf16(text), utf8);
    EXPECT_EQ(utf16FromUtf8(utf8), text);
}

TEST(GtkText, UnpairedSurrogatesBecomeReplacementCharacters)
{
    EXPECT_EQ(utf8FromUtf16(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xef\xbf\xbd" "b");
    EXPECT_EQ(utf8FromUtf16(std::u16string{char16_t(0xDC00), char16_t(0xD800)}), "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(GtkText, InvalidUtf8BytesBecomeReplacementCharacters)
{
    struct Case {
        std::string utf8;
        std::u16string text;
        const char* name;
    };
    const Case cases[] = {
        {"a\xff" "b", u"a\ufffdb", "a byte that starts nothing"},
        {"\xc3", u"\ufffd", "a sequence cut short"},
        {"\xc3(", u"\ufffd(", "a lead byte without its continuation"},
        {"\xc0\xaf", u"\ufffd\ufffd", "an overlong slash"},
        {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd", "an encoded surrogate"},
        {"\xf4\x90\x80\x80", u"\ufffd\ufffd\ufffd\ufffd", "past U+10FFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf16FromUtf8(c.utf8), c.text) << c.name;
}

TEST(GtkOpenDialog, PatternsMatchEitherCaseLikeWin32)
{
    EXPECT_EQ(caseInsensitivePatterns("*.db"), (std::vector<std::string>{"*.[dD][bB]"}));
    EXPECT_EQ(caseInsensitivePatterns("*.db; *.sqlite3;;"),
              (std::vector<std::string>{"*.[dD][bB]", "*.[sS][qQ][lL][iI][tT][eE]3"}));
    EXPECT_EQ(caseInsensitivePatterns("*.*"), (std::vector<std::string>{"*.*"}));
    EXPECT_TRUE(caseInsensitivePatterns("").empty());
}

} // namespace
