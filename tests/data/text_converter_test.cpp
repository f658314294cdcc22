// The shared converter: unit for byte in both directions, cut inside its buffers, two
// independent results; and the UTF-8 form of file names.
#include "data/text_converter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the one textConverter object that all these tests share, then the separate toUtf8
// function. The converter hands out pointers into buffers that its next call in the same direction
// overwrites, so the two helpers copy each result into a string at once. Tests that use the raw
// pointers do so to show that reuse. Inputs are passed as zero-terminated text, so no case holds a
// zero unit inside.
std::string narrowOf(const std::u16string& text)
{
    return textConverter.toNarrow(text.c_str());
}

std::u16string wideOf(const std::string& text)
{
    return textConverter.toWide(text.c_str());
}

TEST(TextConverter, NullConvertsToTheEmptyText)
{
    // Both buffers are filled first, so an empty result for null cannot be just their initial
    // state.
    textConverter.toNarrow(u"earlier");
    textConverter.toWide("earlier");
    EXPECT_STREQ(textConverter.toNarrow(nullptr), "");
    EXPECT_EQ(std::u16string(textConverter.toWide(nullptr)), u"");
}

TEST(TextConverter, ConvertsUnitForByte)
{
    struct Case {
        std::u16string wide;
        std::string narrow;
    };
    const Case cases[] = {
        {u"plain ASCII", "plain ASCII"},
        {u"\u00e9", "\xe9"},
        {u"\u00c3\u00a9", "\xc3\xa9"}, // UTF-8 bytes of é stay two characters
        {u"\u0080\u00ff", "\x80\xff"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(narrowOf(c.wide), c.narrow);
        EXPECT_EQ(wideOf(c.narrow), c.wide);
    }
}

// Each UTF-16 unit is judged alone: U+0100 and the euro sign give one mark each, and the emoji,
// being a surrogate pair, gives two.
TEST(TextConverter, UnitsWithoutAByteBecomeQuestionMarks)
{
    // U+0100 would otherwise truncate to a zero byte and end the text early.
    EXPECT_EQ(narrowOf(u"a\u0100b\u20ac\U0001F600"), "a?b???");
}

TEST(TextConverter, EveryByteSurvivesTheRoundTrip)
{
    std::string bytes;
    // Counting starts at 1 because a zero byte would end the text; the 255 others must come back
    // unchanged.
    for (int value = 1; value < 256; ++value)
        bytes += static_cast<char>(value);
    EXPECT_EQ(std::string(textConverter.toNarrow(textConverter.toWide(bytes.c_str()))), bytes);
}

TEST(TextConverter, LongTextsAreCutToTheirFirst1499Units)
{
    for (const std::size_t length : {std::size_t{1498}, std::size_t{1499}, std::size_t{1500}, std::size_t{2000}}) {
        SCOPED_TRACE(length);
        std::string narrow;
        // The running alphabet makes a shifted or repeated unit visible, which a single repeated
        // letter would not.
        for (std::size_t i = 0; i < length; ++i)
            narrow += static_cast<char>('a' + i % 26);
        // Lengths 1498 and 1499 come back whole, while 1500 and 2000 both come back as 1499 units.
        const std::size_t kept = std::min<std::size_t>(length, 1499);
        EXPECT_EQ(wideOf(narrow), std::u16string(narrow.begin(), narrow.begin() + kept));
        EXPECT_EQ(narrowOf(std::u16string(narrow.begin(), narrow.end())), narrow.substr(0, kept));
    }
}

TEST(TextConverter, EachDirectionKeepsItsOwnResult)
{
    const char16_t* first = textConverter.toWide("first");
    const char* narrow = textConverter.toNarrow(u"narrow");
    EXPECT_EQ(std::u16string(first), u"first");
    const char16_t* second = textConverter.toWide("second");
    // The same address comes back, so first now reads "second", while the narrow result made in
    // between is untouched.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::u16string(first), u"second");
    EXPECT_STREQ(narrow, "narrow");
}

TEST(Utf8, EncodesEveryCodePoint)
{
    struct Case {
        std::u16string text;
        std::string utf8;
    };
    // The cases sit on the length limits: U+07FF is the last code point of two bytes, U+0800 the
    // first of three, U+FFFF the last of three, and U+10FFFF the last of all, with four.
    const Case cases[] = {
        {u"", ""},
        {u"/tmp/a.db", "/tmp/a.db"},
        {u"caf\u00e9", "caf\xc3\xa9"},
        {u"\u07ff\u0800", "\xdf\xbf\xe0\xa0\x80"},
        {u"\u20ac\uffff", "\xe2\x82\xac\xef\xbf\xbf"},
        {u"\U0001F600", "\xf0\x9f\x98\x80"},
        {u"\U0010FFFF", "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(toUtf8(c.text.c_str()), c.utf8);
    EXPECT_EQ(toUtf8(nullptr), "");
}

TEST(Utf8, RefusesUnpairedSurrogates)
{
    // Refusal is nullopt, distinct from the empty string that null or empty input gives. In the
    // third case the valid pair at the end does not rescue the stray half before it.
    const std::u16string cases[] = {
        std::u16string(1, u'\xd83d'),                      // high at the end
        std::u16string{u'a', u'\xd83d', u'b'},             // high before a non-surrogate
        std::u16string{u'\xd83d', u'\xd83d', u'\xde00'},   // high before a high
        std::u16string{u'\xde00', u'a'},                   // low alone
    };
    for (const std::u16string& text : cases)
        EXPECT_EQ(toUtf8(text.c_str()), std::nullopt);
}

} // namespace
