// The SQL texts of a table page, byte for byte, and the one shared page string.
#include "data/table_query.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <string>

namespace {

// Compares the SQL that a TableQuery builds with literal expected texts, spaces included, so a
// change of a single blank fails. The helper fills in a query that selects all columns, and the
// cases vary table, filter, order and row range from there. No database is opened: the texts are
// checked as strings and never run. The last test depends on call order, because each page text
// replaces the one before it.
TableQuery tableQuery(std::string table, std::string filter = "", std::string orderColumn = "", bool ascending = true)
{
    return TableQuery{std::move(table), "*", std::move(filter), std::move(orderColumn), ascending};
}

TEST(TableQuery, QuotesIdentifiersDoublingQuotes)
{
    struct Case {
        std::string name;
        std::string quoted;
    };
    // Each inner quote is doubled and one more pair goes around the whole: two quotes become four,
    // then six with the outer pair. Other bytes, such as a space or UTF-8, pass unchanged.
    const Case cases[] = {
        {"", "\"\""},
        {"t", "\"t\""},
        {"a\"b", "\"a\"\"b\""},
        {"\"\"", "\"\"\"\"\"\""},
        {"my table", "\"my table\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableQuery::quoteIdentifier(c.name), c.quoted);
}

TEST(TableQuery, PageTextHasLimitAndOffsetOfTheRows)
{
    constexpr std::int32_t maxRow = std::numeric_limits<std::int32_t>::max();
    struct Case {
        TableQuery query;
        std::int32_t first;
        std::int32_t last;
        std::string text;
    };
    // Both rows are inclusive, so the limit is last - first + 1: rows 3 to 5 give 3, and 5 to 4
    // gives 0. Rows 0 to the largest int32 give 2147483648, which no longer fits 32 bits, so the
    // count needs a wider type.
    const Case cases[] = {
        {tableQuery("t"), 0, 20, "SELECT * FROM \"t\" LIMIT  21 OFFSET 0;"},
        {tableQuery("t"), 5, 4, "SELECT * FROM \"t\" LIMIT  0 OFFSET 5;"},
        {tableQuery("t"), 1000000, 1000040, "SELECT * FROM \"t\" LIMIT  41 OFFSET 1000000;"},
        {tableQuery("t"), -1, -1, "SELECT * FROM \"t\" LIMIT  1 OFFSET -1;"},
        {tableQuery("t"), 0, maxRow, "SELECT * FROM \"t\" LIMIT  2147483648 OFFSET 0;"},
        {tableQuery("t", "", "name", true), 0, 0, "SELECT * FROM \"t\" ORDER BY \"name\" ASC  LIMIT  1 OFFSET 0;"},
        {tableQuery("t", "", "name", false), 3, 5, "SELECT * FROM \"t\" ORDER BY \"name\" DESC  LIMIT  3 OFFSET 3;"},
        {tableQuery("t", "x > 1", "", false), 0, 1, "SELECT * FROM \"t\" WHERE x > 1 LIMIT  2 OFFSET 0;"},
        {tableQuery("t", "x > 1", "y", false), 0, 1,
         "SELECT * FROM \"t\" WHERE x > 1 ORDER BY \"y\" DESC  LIMIT  2 OFFSET 0;"},
        {tableQuery("a\"b", "", "c\"d", true), 0, 1,
         "SELECT * FROM \"a\"\"b\" ORDER BY \"c\"\"d\" ASC  LIMIT  2 OFFSET 0;"},
        {TableQuery{"t", "id, name", "", "", true}, 0, 1, "SELECT id, name FROM \"t\" LIMIT  2 OFFSET 0;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.query.pageText(c.first, c.last), c.text);
}

TEST(TableQuery, CountAndProbeIgnoreFilterAndOrder)
{
    // All four variants must give the same two texts, since neither the filter nor the order may
    // reach them.
    const TableQuery variants[] = {
        tableQuery("my \"t\""),
        tableQuery("my \"t\"", "x > 1"),
        tableQuery("my \"t\"", "", "c", true),
        tableQuery("my \"t\"", "x > 1", "c", false),
    };
    for (const TableQuery& query : variants) {
        EXPECT_EQ(query.countText(), "SELECT COUNT(*) FROM \"my \"\"t\"\"\";");
        EXPECT_EQ(query.columnProbeText(), "SELECT * FROM \"my \"\"t\"\"\" LIMIT 1");
    }
}

TEST(TableQuery, PageTextIsOneSharedString)
{
    const TableQuery one = tableQuery("one");
    const TableQuery two = tableQuery("two", "", "c", false);
    // These must be references: a copy of the first text would hide that the second call
    // overwrites it. Afterwards first reads as the text of table two, rows 5 to 9, hence a limit
    // of 5.
    const std::string& first = one.pageText(0, 20);
    const std::string& second = two.pageText(5, 9);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first, "SELECT * FROM \"two\" ORDER BY \"c\" DESC  LIMIT  5 OFFSET 5;");
}

} // namespace
