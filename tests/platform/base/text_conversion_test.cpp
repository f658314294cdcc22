// The one UTF-16/UTF-8 conversion of the platform: every plane both ways, byte
// offsets for pango, and U+FFFD for whatever is not text.
#include "base/text_conversion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::utf16FromUtf8;
using platform::utf8FromUtf16;

// Checks UTF-16 and UTF-8 conversion in both directions, with byte offsets, and the small
// character tests beside it. Malformed input never fails a conversion: each bad unit or byte turns
// into U+FFFD and reading goes on with the next one. The expected bytes are written as escapes,
// and some literals are split in two because a following letter such as b would otherwise be read
// as part of the hex escape.
TEST(TextConversion, ConvertsEveryPlaneBothWays)
{
    const std::u16string text = u"db \u00e9\u4e2d \U0001F600/x";
    const std::string utf8 = "db \xc3\xa9\xe4\xb8\xad \xf0\x9f\x98\x80/x";
    EXPECT_EQ(utf8FromUtf16(text), utf8);
    EXPECT_EQ(utf16FromUtf8(utf8), text);
}

TEST(TextConversion, UnpairedSurrogatesBecomeReplacementCharacters)
{
    EXPECT_EQ(utf8FromUtf16(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xef\xbf\xbd" "b");
    // Both halves are present but in the wrong order, so they form no pair and each is replaced
    // alone.
    EXPECT_EQ(utf8FromUtf16(std::u16string{char16_t(0xDC00), char16_t(0xD800)}), "\xef\xbf\xbd\xef\xbf\xbd");
}

TEST(TextConversion, InvalidUtf8BytesBecomeReplacementCharacters)
{
    struct Case {
        std::string utf8;
        std::u16string text;
        const char* name;
    };
    // Every rejected byte costs one U+FFFD, so the two-byte overlong slash gives two and the four
    // bytes past the limit give four. In the third case the bracket is no continuation byte and is
    // kept as itself.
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

TEST(TextConversion, OffsetsGiveTheByteWhereEachUnitStarts)
{
    const std::u16string text = u"a\u00e9\U0001F600b";
    std::vector<int> offsets;
    EXPECT_EQ(utf8FromUtf16(text, &offsets), "a\xc3\xa9\xf0\x9f\x98\x80" "b");
    // a, e-acute (2 bytes), the pair (4 bytes: both units start at its first byte), b, end.
    EXPECT_EQ(offsets, (std::vector<int>{0, 1, 3, 3, 7, 8}));
    // The vector still holds six offsets from the call above; it must be replaced, not appended
    // to. Even empty text yields the end offset, so there is always one more entry than units.
    utf8FromUtf16(u"", &offsets);
    EXPECT_EQ(offsets, (std::vector<int>{0}));
}

TEST(TextConversion, AReplacementCharacterInTheInputIsKeptAndWhatFollowsIsReadAfresh)
{
    // These three bytes are a valid encoding of U+FFFD, so they give one unit; a decoder that took
    // that value as its error sign would give three.
    EXPECT_EQ(utf16FromUtf8("\xef\xbf\xbd" "a"), u"\ufffda");
    EXPECT_EQ(utf16FromUtf8("\xe4\xb8" "a"), u"\ufffd\ufffda") << "a cut sequence costs one unit a byte";
    // The explicit length 3 keeps the zero and the b, which a plain literal would lose.
    EXPECT_EQ(utf16FromUtf8(std::string("a\0b", 3)), std::u16string(u"a\0b", 3)) << "NUL is a character";
}

TEST(TextConversion, LowerAsciiFoldsOnlyAToZ)
{
    EXPECT_EQ(platform::lowerAscii(u'A'), u'a');
    EXPECT_EQ(platform::lowerAscii(u'Z'), u'z');
    // The at sign and the bracket are the neighbours just below A and just above Z, so they catch
    // a range that is one too wide.
    EXPECT_EQ(platform::lowerAscii(u'@'), u'@');
    EXPECT_EQ(platform::lowerAscii(u'['), u'[');
    EXPECT_EQ(platform::lowerAscii(u'\u00c9'), u'\u00c9') << "letters outside ASCII stay";
}

TEST(TextConversion, SurrogateHalvesAreToldApartAtTheirBounds)
{
    // High halves run from D800 to DBFF and low ones from DC00 to DFFF; each bound is tested with
    // its neighbour outside.
    struct Case {
        char32_t unit;
        bool high, low;
    } cases[] = {{0xD7FF, false, false}, {0xD800, true, false}, {0xDBFF, true, false},
                 {0xDC00, false, true},  {0xDFFF, false, true}, {0xE000, false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::isHighSurrogate(c.unit), c.high) << std::hex << static_cast<unsigned>(c.unit);
        EXPECT_EQ(platform::isLowSurrogate(c.unit), c.low) << std::hex << static_cast<unsigned>(c.unit);
    }
}

} // namespace
