// The Open dialog's filter-list parser: pairs in order, patterns split and trimmed,
// and lists cut short or malformed, each read within exactly its own units (a buffer
// of that size, so a read past it is caught by the address sanitizer).
#include "dialogs/file_filter_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialogtest {
namespace {

using platform::FileTypeFilter;
using platform::dialogs::filterListLength;
using platform::dialogs::parseFilterList;

struct FilterCase {
    const char* name;
    std::u16string list; // exactly the units given: no terminator is added
    std::vector<std::pair<std::u16string, std::vector<std::u16string>>> expected;
};

class FilterList : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterList, ParsesWithinItsUnits)
{
    const FilterCase& c = GetParam();
    std::vector<WCHAR> exact(c.list.begin(), c.list.end());
    std::vector<FileTypeFilter> filters = parseFilterList(std::u16string_view(exact.data(), exact.size()));
    ASSERT_EQ(filters.size(), c.expected.size());
    for (std::size_t i = 0; i < filters.size(); ++i) {
        EXPECT_EQ(filters[i].name, c.expected[i].first) << i;
        EXPECT_EQ(filters[i].patterns, c.expected[i].second) << i;
    }
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Lists, FilterList,
    ::testing::Values(
        FilterCase{"OneEntry", u"db files (*.db)\0*.db\0\0"s, {{u"db files (*.db)", {u"*.db"}}}},
        FilterCase{"SeveralInOrder",
                   u"Databases\0*.db;*.sqlite\0Text\0*.txt\0All\0*.*\0\0"s,
                   {{u"Databases", {u"*.db", u"*.sqlite"}}, {u"Text", {u"*.txt"}}, {u"All", {u"*.*"}}}},
        FilterCase{"PatternsTrimmedAndEmptyOnesDropped", u"Mixed\0 *.a ; ;*.b;\0\0"s, {{u"Mixed", {u"*.a", u"*.b"}}}},
        FilterCase{"MissingTheDoubleZero", u"db files\0*.db\0"s, {{u"db files", {u"*.db"}}}},
        FilterCase{"CutInsideAPattern", u"db files\0*.db\0Text\0*.t"s, {{u"db files", {u"*.db"}}, {u"Text", {u"*.t"}}}},
        FilterCase{"ANameWithoutPatternsEndsTheList", u"db files\0*.db\0Orphan\0\0Later\0*.l\0\0"s,
                   {{u"db files", {u"*.db"}}}},
        FilterCase{"ANameCutShort", u"db files\0*.db\0Orph"s, {{u"db files", {u"*.db"}}}},
        FilterCase{"OnlyBlankPatternsAreDropped", u"Blank\0 ; \0Real\0*.r\0\0"s, {{u"Real", {u"*.r"}}}},
        FilterCase{"EmptyList", u"\0\0"s, {}},
        FilterCase{"NoUnitsAtAll", u""s, {}},
        FilterCase{"NoTerminatorAnywhere", u"just a name"s, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterListLength, CountsUpToTheDoubleZeroAndNeverPastItsLimit)
{
    const std::u16string two = u"a\0*.a\0b\0*.b\0\0"s;
    EXPECT_EQ(filterListLength(two.data()), two.size());
    const std::u16string empty = u"\0"s;
    EXPECT_EQ(filterListLength(empty.data()), 1u);
    EXPECT_EQ(filterListLength(nullptr), 0u);
    std::vector<WCHAR> endless(40, u'x');
    EXPECT_EQ(filterListLength(endless.data(), endless.size()), endless.size());
    endless[10] = 0; // one zero is not the end
    EXPECT_EQ(filterListLength(endless.data(), endless.size()), endless.size());
}

} // namespace
} // namespace dialogtest
