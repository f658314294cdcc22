// The module's resource table and its string tables: blocks of 16, LoadStringW's
// buffer rules, FindResourceW/FindResourceExW language choice, stale handles, and
// GetModuleHandleW's one module.
#include "resource_script.h"
#include "resources/module.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using platform::StringScriptEntry;

namespace {

// Registers one set of strings for the whole suite and reads them back through the public loading
// calls. The ids are chosen around block edges: a string lives in block id / 16 + 1, so 128 to 143
// share block 9 and 144 opens block 10. Id 200 is stored but empty, which lets tests compare it
// with ids that were never given.
class StringTable : public ::testing::Test {
protected:
    // This runs once per suite, not per test. StringCut inherits it, so the same strings are added
    // again for that suite and must simply replace the earlier ones.
    static void SetUpTestSuite()
    {
        static const StringScriptEntry strings[] = {
            {128, u"quorbelix"},
            {129, u"Create a new document\nNew"},
            {143, u"last of its block"},
            {144, u"first of the next block"},
            {200, u""},
            {201, u"Caf\u00E9 \u20AC"},
            {57345, u"Open an sqlite3 file then choose a table in TreeView by double click"},
        };
        platform::addStringTable(nullptr, 0x0409, strings);
    }

    static std::u16string load(UINT id, int size)
    {
        // The buffer starts full of '#', so a terminator found after the call was written by the
        // call. At least one unit is allocated, which keeps the check of buffer[length] in range
        // when nothing is loaded.
        std::u16string buffer(static_cast<std::size_t>(size > 0 ? size : 1), u'#');
        int length = LoadStringW(nullptr, id, buffer.data(), size);
        EXPECT_EQ(buffer[static_cast<std::size_t>(length)], u'\0') << "always terminated";
        return buffer.substr(0, static_cast<std::size_t>(length));
    }
};

TEST_F(StringTable, LoadsStringsFromTheirBlocks)
{
    EXPECT_EQ(load(128, 64), u"quorbelix");
    EXPECT_EQ(load(129, 64), u"Create a new document\nNew");
    // Ids 143 and 144 are neighbours in different blocks: the first is entry 15 of block 9, the
    // second entry 0 of block 10. An off-by-one in the block or index arithmetic shows up here.
    EXPECT_EQ(load(143, 64), u"last of its block");
    EXPECT_EQ(load(144, 64), u"first of the next block");
    EXPECT_EQ(load(57345, 128), u"Open an sqlite3 file then choose a table in TreeView by double click");
    std::u16string viaModule(32, u'#');
    // The explicit module handle must reach the same table as null does in the calls above. The
    // result counts the 9 units of text without the terminator.
    EXPECT_EQ(LoadStringW(platform::programModule(), 128, viaModule.data(), 32), 9);
}

TEST_F(StringTable, LoadStringAGivesOneByteAUnitCutToTheBuffer)
{
    char buffer[16];
    std::memset(buffer, '#', sizeof(buffer));
    // The result counts bytes, one for each UTF-16 unit, so the six units of the string give 6
    // even though one of them cannot be represented.
    EXPECT_EQ(LoadStringA(nullptr, 201, buffer, 16), 6);
    EXPECT_EQ(std::string(buffer), "Caf\xE9 ?"); // Latin-1 kept, the euro sign above U+00FF as '?'
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(LoadStringA(nullptr, 128, buffer, 5), 4);
    EXPECT_EQ(std::string(buffer), "quor");
    // Size 0 yields nothing here, unlike LoadStringW, where it asks for a pointer into the
    // resource.
    EXPECT_EQ(LoadStringA(nullptr, 128, buffer, 0), 0);
    EXPECT_EQ(LoadStringA(nullptr, 128, nullptr, 16), 0);
    // A known character is planted first, so the check below proves that a failed load still
    // writes the terminator.
    buffer[0] = 'x';
    EXPECT_EQ(LoadStringA(nullptr, 130, buffer, 16), 0); // missing: empty and terminated
    EXPECT_EQ(buffer[0], '\0');
}

TEST_F(StringTable, MissingAndEmptyStringsLoadNothing)
{
    // Four ways to find nothing: 130 has no text although its block exists, 200 was stored empty,
    // 5000 falls in a block that was never added, and 65535 is the highest 16-bit id. The caller
    // cannot tell them apart.
    for (UINT id : {130u, 200u, 5000u, 65535u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(load(id, 16), u"");
    }
    EXPECT_EQ(LoadStringW(nullptr, 128, nullptr, 16), 0);
    WCHAR buffer[8];
    EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x7777)), 128, buffer, 8), 0)
        << "a forged module";
}

struct CutCase {
    int size;
    std::u16string expected;
};

// GoogleTest finds this overload by argument lookup and uses it to name the parameter in its
// messages, instead of dumping the struct's bytes.
void PrintTo(const CutCase& c, std::ostream* out) { *out << "buffer of " << c.size; }

class StringCut : public StringTable, public ::testing::WithParamInterface<CutCase> {};

TEST_P(StringCut, BufferTakesSizeMinusOneUnitsAndTheTerminator)
{
    EXPECT_EQ(load(128, GetParam().size), GetParam().expected);
}

// The text has nine units, so size 9 still loses the final x and size 10 is the first that holds
// everything. Size 1 has room for the terminator alone.
INSTANTIATE_TEST_SUITE_P(Sizes, StringCut,
                         ::testing::Values(CutCase{1, u""}, CutCase{2, u"q"}, CutCase{4, u"quo"}, CutCase{9, u"quorbeli"},
                                           CutCase{10, u"quorbelix"}, CutCase{100, u"quorbelix"}));

TEST_F(StringTable, SizeZeroGivesAReadOnlyPointerIntoTheResource)
{
    const WCHAR* text = nullptr;
    // The call bypasses load() because with size 0 the buffer argument means something else: it is
    // the address of a pointer that the call fills in.
    int length = LoadStringW(nullptr, 144, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 23);
    ASSERT_NE(text, nullptr);
    // Strings in a block are stored by count, with no terminator between them, so the length
    // returned has to bound the copy.
    EXPECT_EQ(std::u16string(text, static_cast<std::size_t>(length)), u"first of the next block");
    // 144 / 16 + 1 gives block 10, the resource that must contain the pointer.
    HRSRC block = FindResourceW(nullptr, MAKEINTRESOURCEW(144 / 16 + 1), RT_STRING);
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, block)));
    const auto* start = reinterpret_cast<const BYTE*>(text);
    EXPECT_GE(start, bytes);
    EXPECT_LT(start, bytes + SizeofResource(nullptr, block)) << "the pointer is into the block itself";
}

TEST(StringCompiler, BlocksHoldSixteenCountedStrings)
{
    // Id 1 appears twice, and the later text must win without leaving a second entry. Id 16 forces
    // a second block, since 16 / 16 + 1 is 2.
    const StringScriptEntry strings[] = {{1, u"ab"}, {15, u"z"}, {16, u"next"}, {1, u"replaced"}};
    auto blocks = platform::compileStringTable(strings);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].first, 1);
    EXPECT_EQ(blocks[1].first, 2);
    const std::vector<WORD>& first = blocks[0].second;
    // id 0: empty; id 1: "replaced" (8 units); ids 2..14 empty; id 15: "z"
    std::vector<WORD> expected{0, 8, 'r', 'e', 'p', 'l', 'a', 'c', 'e', 'd'};
    // Absent ids still take one zero count word each. The 13 zeros stand for ids 2 to 14 and keep
    // id 15 in its place.
    expected.insert(expected.end(), 13, 0);
    expected.insert(expected.end(), {1, 'z'});
    EXPECT_EQ(first, expected);
    // Sixteen count words plus the four units of "next"; a block is always filled up to sixteen
    // entries.
    EXPECT_EQ(blocks[1].second.size(), 16u + 4u);
}

TEST(ResourceTable, FindsByTypeIdAndLanguage)
{
    static const BYTE german[] = {'d', 'e'};
    static const BYTE swiss[] = {'c', 'h'};
    static const BYTE english[] = {'e', 'n'};
    const platform::ResourceEntry entries[] = {
        {10, 700, 0x0407, german, 2},
        {10, 700, 0x0409, english, 2},
        {10, 701, 0x0807, swiss, 2},
    };
    platform::addResources(nullptr, entries, 3);
    // A failed lookup comes out as an empty string, so a missing resource fails the comparison
    // instead of reading through null.
    auto bytesOf = [](HRSRC resource) {
        const auto* data = static_cast<const char*>(LockResource(LoadResource(nullptr, resource)));
        return data == nullptr ? std::string() : std::string(data, SizeofResource(nullptr, resource));
    };
    EXPECT_EQ(bytesOf(FindResourceW(nullptr, MAKEINTRESOURCEW(700), RT_RCDATA)), "en") << "US English before others";
    EXPECT_EQ(bytesOf(FindResourceW(nullptr, u"#700", RT_RCDATA)), "en");
    EXPECT_EQ(bytesOf(FindResourceW(nullptr, u"#700", u"#10")), "en");
    EXPECT_EQ(bytesOf(FindResourceExW(nullptr, RT_RCDATA, MAKEINTRESOURCEW(700), 0x0407)), "de");
    // The low ten bits of a language id are its primary language. 0x0C07 and 0x0407 both give 7,
    // so the German entry stands in when there is no exact match.
    EXPECT_EQ(bytesOf(FindResourceExW(nullptr, RT_RCDATA, MAKEINTRESOURCEW(700), 0x0C07)), "de")
        << "same primary language";
    EXPECT_EQ(FindResourceExW(nullptr, RT_RCDATA, MAKEINTRESOURCEW(700), 0x040C), nullptr)
        << "French: no match and no neutral entry";
    // FindResourceW names no language and so accepts whatever exists, while the explicit French
    // request above gets nothing.
    EXPECT_EQ(bytesOf(FindResourceW(nullptr, MAKEINTRESOURCEW(701), RT_RCDATA)), "ch") << "the only language";
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(702), RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, u"seven", RT_RCDATA), nullptr);
    // A '#' name must be a number to its end. Reading the leading digits and ignoring the x would
    // turn this into a lookup of id 70.
    EXPECT_EQ(FindResourceW(nullptr, u"#70x", RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(700), RT_BITMAP), nullptr);
}

TEST(ResourceTable, ReplacedEntriesLeaveStaleHandles)
{
    // The table hands out these very addresses, as the comparison with `after` below shows, so the
    // arrays are static to outlive the test.
    static const BYTE before[] = {1, 2, 3};
    static const BYTE after[] = {4, 5};
    platform::ResourceEntry entry{10, 710, 0, before, 3};
    platform::addResources(nullptr, &entry, 1);
    HRSRC old = FindResourceW(nullptr, MAKEINTRESOURCEW(710), RT_RCDATA);
    ASSERT_NE(old, nullptr);
    HGLOBAL oldData = LoadResource(nullptr, old);
    // Type, id and language are unchanged, so this replaces the entry rather than adding one. Both
    // the old resource handle and the data handle already loaded from it must stop working, and
    // not quietly lead to the new bytes.
    entry = platform::ResourceEntry{10, 710, 0, after, 2};
    platform::addResources(nullptr, &entry, 1);
    EXPECT_EQ(LockResource(oldData), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, old), 0u);
    EXPECT_EQ(LoadResource(nullptr, old), nullptr);
    HRSRC current = FindResourceW(nullptr, MAKEINTRESOURCEW(710), RT_RCDATA);
    EXPECT_NE(current, old);
    EXPECT_EQ(SizeofResource(nullptr, current), 2u);
    EXPECT_EQ(LockResource(LoadResource(nullptr, current)), static_cast<const void*>(after));
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(static_cast<ULONG_PTR>(0x1234))), nullptr);
}

TEST(Module, TheProgramIsTheOneModule)
{
    HMODULE module = GetModuleHandleW(nullptr);
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandleW(nullptr), module);
    EXPECT_EQ(GetModuleHandleW(u"user32.dll"), nullptr);
    // The error code is read straight after the failing lookup, before another call can change it.
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

} // namespace
