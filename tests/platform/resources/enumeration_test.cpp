// EnumResourceTypesW, EnumResourceNamesW and EnumResourceLanguagesW over the module's
// table: ascending ids at every level, a procedure's FALSE stops the walk with its
// own error, nothing to enumerate and bad arguments fail, and a procedure that adds
// to the module does not disturb the walk it is called from.
#include "resource_table.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr WORD firstType = 0x7F01; // types no other test of this program registers
constexpr WORD secondType = 0x7F02;
const BYTE bytes[] = {1, 2, 3, 4};

class ResourceEnumeration : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so these entries are registered a single time and
    // shared by the tests.
    static void SetUpTestSuite()
    {
        // Listed out of order at each level (secondType first, name 30 before 2, language 0 last),
        // so an ascending walk cannot come from mere insertion order. Being static, the array
        // stays valid after this function returns.
        static const platform::ResourceEntry entries[] = {
            {secondType, 7, 0x0409, bytes, 4}, {firstType, 30, 0x0409, bytes, 4}, {firstType, 2, 0x0407, bytes, 2},
            {firstType, 2, 0x0409, bytes, 3},  {firstType, 2, 0, bytes, 1},
        };
        platform::addResources(nullptr, entries, std::size(entries));
    }
};

// Travels through the enumeration as the LONG_PTR parameter, so it must outlive the call; the
// tests keep it as a local.
struct Seen {
    std::vector<WORD> ids;
    int stopAfter = -1; // the procedure answers FALSE on this call (0 = first)
};

// Valid for integer ids only, which are stored in the pointer value itself; for a string name this
// would yield the low bits of its address.
WORD idOf(LPCWSTR value) { return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value)); }

BOOL CALLBACK recordType(HMODULE, LPWSTR type, LONG_PTR param)
{
    auto& seen = *reinterpret_cast<Seen*>(param);
    seen.ids.push_back(idOf(type));
    // The size less one is the zero-based index of this call. With stopAfter 1, the first call
    // compares 0 and goes on, the second compares 1 and answers FALSE, leaving two ids recorded.
    // The default -1 matches no call.
    return static_cast<int>(seen.ids.size()) - 1 != seen.stopAfter;
}

BOOL CALLBACK recordName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    auto& seen = *reinterpret_cast<Seen*>(param);
    seen.ids.push_back(idOf(name));
    return static_cast<int>(seen.ids.size()) - 1 != seen.stopAfter;
}

// A language arrives as a plain WORD, so it needs no idOf.
BOOL CALLBACK recordLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param)
{
    auto& seen = *reinterpret_cast<Seen*>(param);
    seen.ids.push_back(language);
    return static_cast<int>(seen.ids.size()) - 1 != seen.stopAfter;
}

BOOL CALLBACK addAnotherName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param)
{
    // Ids 1 and 31 lie on either side of the registered 2 and 30, so a walk reading the live table
    // could pick up a new name at its end. Each call adds the same two entries again, yet a later
    // walk must list each name once.
    static const platform::ResourceEntry added[] = {{firstType, 1, 0x0409, bytes, 4}, {firstType, 31, 0x0409, bytes, 4}};
    platform::addResources(module, added, std::size(added));
    return recordName(module, type, name, param);
}

TEST_F(ResourceEnumeration, EachLevelComesInAscendingOrder)
{
    Seen types;
    EXPECT_TRUE(EnumResourceTypesW(nullptr, recordType, reinterpret_cast<LONG_PTR>(&types)));
    std::vector<WORD> ours;
    // Other code in the program may register types too, so the exact comparison is limited to this
    // suite's two, while the sortedness check below covers the whole list.
    for (WORD type : types.ids)
        if (type == firstType || type == secondType)
            ours.push_back(type);
    EXPECT_EQ(ours, (std::vector<WORD>{firstType, secondType}));
    EXPECT_TRUE(std::is_sorted(types.ids.begin(), types.ids.end()));

    Seen names;
    EXPECT_TRUE(EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(secondType), recordName, reinterpret_cast<LONG_PTR>(&names)));
    EXPECT_EQ(names.ids, (std::vector<WORD>{7}));

    Seen languages;
    // Passes the module's real handle where the entries were added with null: both must reach the
    // same table.
    EXPECT_TRUE(EnumResourceLanguagesW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(firstType), MAKEINTRESOURCEW(2),
                                       recordLanguage, reinterpret_cast<LONG_PTR>(&languages)));
    EXPECT_EQ(languages.ids, (std::vector<WORD>{0, 0x0407, 0x0409}));
}

TEST_F(ResourceEnumeration, AProcedureAnsweringFalseStopsTheWalk)
{
    Seen languages{{}, 1};
    // Cleared first, so that the code read below must come from the enumeration.
    SetLastError(0);
    EXPECT_FALSE(EnumResourceLanguagesW(nullptr, MAKEINTRESOURCEW(firstType), MAKEINTRESOURCEW(2), recordLanguage,
                                        reinterpret_cast<LONG_PTR>(&languages)));
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_ENUM_USER_STOP);
    // The id handed to the refusing call is included, because the procedure records before it
    // answers.
    EXPECT_EQ(languages.ids, (std::vector<WORD>{0, 0x0407}));
}

TEST_F(ResourceEnumeration, NothingToEnumerateAndBadArgumentsFail)
{
    Seen seen;
    auto param = reinterpret_cast<LONG_PTR>(&seen);
    // Reads the error straight after the call, before the next case can overwrite it.
    const auto call = [&](auto enumerate) {
        SetLastError(0);
        BOOL result = enumerate();
        return std::pair{result, GetLastError()};
    };
    // The calls run while this array is being initialised, in the order written. Type 0x7F03 and
    // name 3 of firstType have no entries, so they reach the two not-found errors.
    const std::pair<const char*, std::pair<BOOL, DWORD>> cases[] = {
        {"a type without names", call([&] { return EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(0x7F03), recordName, param); })},
        {"a name without languages",
         call([&] { return EnumResourceLanguagesW(nullptr, MAKEINTRESOURCEW(firstType), MAKEINTRESOURCEW(3), recordLanguage, param); })},
        {"a forged module", call([&] { return EnumResourceTypesW(reinterpret_cast<HMODULE>(0x5A5A), recordType, param); })},
        {"no procedure", call([&] { return EnumResourceTypesW(nullptr, nullptr, param); })},
    };
    // Matched to cases by index, so both arrays must keep the same order and length.
    const std::pair<BOOL, DWORD> expected[] = {{FALSE, ERROR_RESOURCE_TYPE_NOT_FOUND},
                                               {FALSE, ERROR_RESOURCE_NAME_NOT_FOUND},
                                               {FALSE, ERROR_MOD_NOT_FOUND},
                                               {FALSE, ERROR_INVALID_PARAMETER}};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].second, expected[i]) << cases[i].first;
    // All the cases share one record, so an empty list proves that no procedure was called in any
    // of them.
    EXPECT_TRUE(seen.ids.empty());
}

TEST_F(ResourceEnumeration, NamesAddedByTheProcedureAreNotPartOfTheWalkRunning)
{
    Seen names;
    // Expects 1 and 31 to be absent at the start, so nothing may add them earlier. They stay
    // registered afterwards, which does not disturb the other tests here, as none of them lists
    // the names of firstType.
    EXPECT_TRUE(EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(firstType), addAnotherName, reinterpret_cast<LONG_PTR>(&names)));
    EXPECT_EQ(names.ids, (std::vector<WORD>{2, 30}));
    Seen after;
    EXPECT_TRUE(EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(firstType), recordName, reinterpret_cast<LONG_PTR>(&after)));
    EXPECT_EQ(after.ids, (std::vector<WORD>{1, 2, 30, 31}));
}

} // namespace
