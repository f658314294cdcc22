// The row cache on real tables: which windows it loads and with which statements, what
// each cell request answers, sorting, and every failure answered with 0 rows, no
// columns or "error", the file's bytes untouched.
#include "data/row_cache.h"

#include "data/database_connection.h"
#include "sqlite_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Names = std::vector<std::string>;
using Texts = std::vector<std::string>;
// Serves as a row near which adding a window's span would overflow, and as the value at which a
// count saturates.
constexpr std::int32_t maxRow = std::numeric_limits<std::int32_t>::max();

// id 0..99; name a permutation n00..n99 so that sorting by it reorders the rows;
// extra is id * 2, NULL at id 7.
constexpr char hundredRows[] = R"(
    CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, extra);
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99)
    INSERT INTO t SELECT i, printf('n%02d', i * 37 % 100), CASE WHEN i = 7 THEN NULL ELSE i * 2 END FROM n;)";

// Opens up the window bounds and the span, which RowCache keeps from its callers. Both bounds are
// inclusive, so a span of 20 means 21 rows; -1 and -1 mean that no window has been loaded.
class ObservedCache : public RowCache {
public:
    ObservedCache(ConnectionHandle connection, const char* table)
        : RowCache(std::move(connection), table, "*", "", "")
    {
    }
    std::pair<std::int32_t, std::int32_t> window() const { return {windowFirst, windowLast}; }
    std::int32_t span() const { return windowSpan; }
};

// An open database, a page on one of its tables and a log of the page's statements.
struct Page {
    // Declared first and so destroyed last, after the log and the cache that work on its
    // connection.
    DatabaseConnection database;
    std::unique_ptr<ObservedCache> cache;
    std::unique_ptr<StatementLog> log;

    Page(const std::string& file, const char* table)
    {
        // The result is ignored on purpose of the callers: pages on damaged files are built the
        // same way, and the tests look at what the cache answers.
        database.openFile(widen(file).c_str());
        cache = std::make_unique<ObservedCache>(database.handle(), table);
        // The log is attached after the cache is built, so it holds only statements run from here
        // on. With no connection there is nothing to attach to and log stays null.
        if (database.handle())
            log = std::make_unique<StatementLog>(database.handle().get());
    }
    ~Page()
    {
        // The log was given a bare pointer, not a share, so it has to go while the connection is
        // still open.
        log.reset();
        cache.reset();
    }
};

// Builds the exact text the cache must send, down to the two spaces after LIMIT, because the log
// is compared as text. The limit is last - first + 1, and order brings its own spaces on both
// sides.
std::string page(std::int32_t limit, std::int32_t offset, const std::string& order = "")
{
    return "SELECT * FROM \"t\"" + order + " LIMIT  " + std::to_string(limit) + " OFFSET " + std::to_string(offset) +
           ";";
}

const std::string countT = "SELECT COUNT(*) FROM \"t\";";

// Building a std::string from a null pointer is undefined, so an SQL NULL cell gets a visible text
// instead.
std::string textOf(const char* cell)
{
    return cell ? cell : "(null)";
}

TEST(RowCache, LoadsWindowsAroundRequestsAndHints)
{
    ScratchFolder scratch;
    Page view(scratch.database("t.db", hundredRows), "t");
    enum class Call { hint, cell };
    // For a hint a and b are the first and last visible row; for a cell they are the row and the
    // column. The steps share one cache, so each starts from the window, span and last row the
    // earlier ones left, and their order matters.
    struct Step {
        Call call;
        std::int32_t a;
        std::int32_t b;
        std::string answer; // "loaded"/"kept" for a hint, the text for a cell
        std::int32_t first;
        std::int32_t last;
        std::int32_t span;
        Texts statements;
    };
    // A window is at least 20 wide, so the hint 0 to 15 loads 0 to 20. Row 25 lies below the last
    // row asked for and loads 25 to 45; row 10 then lies above and would load -10 to 10, cut to 0
    // to 10. The hint 0 to 40 raises the span to 40, which stays for later loads: 60 to 100 is cut
    // at 99 and gives LIMIT 40. The count runs once, before the first window.
    const Step steps[] = {
        {Call::hint, 0, 15, "loaded", 0, 20, 20, {countT, page(21, 0)}},
        {Call::hint, 3, 18, "kept", 0, 20, 20, {}},
        {Call::cell, 25, 0, "25", 25, 45, 20, {page(21, 25)}},
        {Call::cell, 10, 0, "10", 0, 10, 20, {page(11, 0)}}, // backward, cut at row 0
        {Call::cell, 10, 2, "20", 0, 10, 20, {}},
        {Call::hint, 90, 99, "loaded", 90, 99, 20, {page(10, 90)}}, // cut at the last row
        {Call::hint, 0, 40, "loaded", 0, 40, 40, {page(41, 0)}},
        {Call::cell, 60, 0, "60", 60, 99, 40, {page(40, 60)}},
        {Call::cell, 99, 1, "n63", 60, 99, 40, {}},
        {Call::cell, 30, 0, "30", 0, 30, 40, {page(31, 0)}}, // moving up
        {Call::hint, 60, 70, "loaded", 60, 99, 40, {page(40, 60)}},
        {Call::cell, 30, 1, "n10", 0, 30, 40, {page(31, 0)}}, // the same row again loads upwards
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.a) + ", " + std::to_string(step.b));
        const std::string answer = step.call == Call::hint ? (view.cache->cacheHint(step.a, step.b) ? "loaded" : "kept")
                                                           : textOf(view.cache->cellText(step.a, step.b));
        EXPECT_EQ(answer, step.answer);
        EXPECT_EQ(view.cache->window(), std::make_pair(step.first, step.last));
        EXPECT_EQ(view.cache->span(), step.span);
        EXPECT_EQ(view.log->take(), step.statements);
    }
}

// What a view asks before it shows a wait cursor: whether rows are held, and whether
// the table has been counted. A held range is answered with no statement.
TEST(RowCache, HoldsTellsWhetherARangeIsAnsweredWithoutALoad)
{
    ScratchFolder scratch;
    Page view(scratch.database("t.db", hundredRows), "t");
    EXPECT_FALSE(view.cache->holds(0, 0)) << "nothing is held before the first load";
    EXPECT_FALSE(view.cache->rowsCounted());
    ASSERT_TRUE(view.cache->cacheHint(10, 15)); // holds 10..30
    EXPECT_TRUE(view.cache->rowsCounted());
    view.log->take();
    const struct {
        std::int32_t first;
        std::int32_t last;
        bool held;
    } ranges[] = {{10, 30, true},  {12, 12, true},  {30, 30, true},  {9, 12, false},
                  {25, 31, false}, {31, 40, false}, {-1, 5, false},  {0, maxRow, false}};
    for (const auto& range : ranges) {
        SCOPED_TRACE(std::to_string(range.first) + ".." + std::to_string(range.last));
        EXPECT_EQ(view.cache->holds(range.first, range.last), range.held);
        if (range.held) {
            EXPECT_FALSE(view.cache->cacheHint(range.first, range.last));
            EXPECT_EQ(view.log->take(), Texts{});
        }
    }
}

TEST(RowCache, AnswersErrorForCellsItCannotGive)
{
    ScratchFolder scratch;
    Page view(scratch.database("t.db", hundredRows), "t");
    ASSERT_TRUE(view.cache->cacheHint(0, 20));
    // The table has three columns and 100 rows, so column 3 and row 100 are the first ones
    // outside. From maxRow - 5 a window of 20 more rows would pass the 32-bit range, so the row
    // must be refused before its end is worked out.
    const std::pair<std::int32_t, std::int32_t> cells[] = {
        {-1, 0}, {0, -1}, {0, 3}, {5, maxRow}, {100, 0}, {maxRow, 0}, {maxRow - 5, 1}};
    for (const auto& [row, column] : cells) {
        SCOPED_TRACE(std::to_string(row) + ", " + std::to_string(column));
        EXPECT_STREQ(view.cache->cellText(row, column), "error");
    }
    // The first hint starts past the last row, and the second also ends before it starts. Neither
    // may load anything.
    EXPECT_FALSE(view.cache->cacheHint(maxRow - 5, maxRow));
    EXPECT_FALSE(view.cache->cacheHint(maxRow, 0));
}

TEST(RowCache, CellsKeepTheirValues)
{
    ScratchFolder scratch;
    // Row 5 builds the same text in SQL: 1500000 zero bytes become 3000000 hex digits, each
    // replaced by x, and END shows whether the tail survives.
    const std::string big = std::string(3000000, 'x') + "END";
    // The raw string is interrupted around the two bytes of the é because escapes are not read
    // inside raw strings.
    Page view(scratch.database("v.db", R"(
        CREATE TABLE t(id INTEGER PRIMARY KEY, value);
        INSERT INTO t VALUES (0, NULL), (1, X'41420043'), (2, 1.5), (3, 'caf)"
                                           "\xc3\xa9"
                                           R"('), (4, ''),
            (5, replace(hex(zeroblob(1500000)), '0', 'x') || 'END');)"),
              "t");
    EXPECT_EQ(view.cache->countRows(), 6);
    EXPECT_EQ(view.cache->columnNames(), (Names{"id", "value"}));
    // NULL is answered with a null pointer, which callers must tell apart from the empty text in
    // row 4 and from "error".
    EXPECT_EQ(view.cache->cellText(0, 1), nullptr);
    const std::pair<std::int32_t, std::string> cells[] = {
        {1, "AB"}, // a BLOB shows up to its first zero byte
        {2, "1.5"},
        {3, "caf\xc3\xa9"},
        {4, ""},
        {5, big},
    };
    for (const auto& [row, text] : cells) {
        SCOPED_TRACE(row);
        const char* cell = view.cache->cellText(row, 1);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(std::strlen(cell), text.size());
        // Comparing inside EXPECT_TRUE keeps three megabytes of text out of a failure message.
        EXPECT_TRUE(cell == text);
    }
}

TEST(RowCache, SortRefetchesTheSameBoundsInTheNewOrder)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", hundredRows);
    const std::string bytes = readBytes(file);
    {
        Page view(file, "t");
        EXPECT_EQ(view.cache->columnNames(), (Names{"id", "name", "extra"}));
        EXPECT_EQ(view.cache->countRows(), 100);
        // The hint spans 10 rows but the window is 20 wide, so it covers 10 to 30. The reloads
        // below must ask for just these 21 rows.
        ASSERT_TRUE(view.cache->cacheHint(10, 20));
        view.log->take();
        struct Case {
            const char* column;
            bool ascending;
            std::string order;
            std::string row10;
            std::string row30name;
        };
        // Names run from n00 to n99, so descending puts n89 at row 10 and n69 at row 30. Sorted by
        // id downwards, row 10 is id 89, and 89 * 37 % 100 gives n93.
        const Case cases[] = {
            {"name", false, " ORDER BY \"name\" DESC ", "n89", "n69"},
            {"name", true, " ORDER BY \"name\" ASC ", "n10", "n30"},
            {"id", false, " ORDER BY \"id\" DESC ", "n93", "n53"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.order);
            view.cache->setSort(c.column, c.ascending);
            EXPECT_EQ(view.cache->isAscending(), c.ascending);
            // setSort only records the order. Until reload runs, no statement is sent, and reload
            // then reads the page without counting again.
            EXPECT_TRUE(view.log->take().empty());
            EXPECT_TRUE(view.cache->reload());
            EXPECT_EQ(view.log->take(), Texts{page(21, 10, c.order)});
            EXPECT_EQ(view.cache->window(), std::make_pair(10, 30));
            EXPECT_EQ(textOf(view.cache->cellText(10, 1)), c.row10);
            EXPECT_EQ(textOf(view.cache->cellText(30, 1)), c.row30name);
            EXPECT_TRUE(view.log->take().empty());
        }
    }
    EXPECT_EQ(readBytes(file), bytes);
    EXPECT_EQ(scratch.entries(), Names{"t.db"});
}

// A sorted page keeps its rows being sorted in memory when they fit in half the heap
// budget, and in a temporary file for that statement alone when the file's size says
// they would not: the same rows either way.
TEST(RowCache, ASortTooBigForMemoryRunsWithATemporaryFileAlone)
{
    // 2000 rows; name a permutation n0000..n1999 of them.
    const std::string twoThousandRows = R"(
        CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);
        WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)
        INSERT INTO t SELECT i, printf('n%04d', i * 37 % 2000) FROM n;)";
    ScratchFolder scratch;
    const std::string small = scratch.database("small.db", twoThousandRows);
    const std::string large = scratch.database("large.db", twoThousandRows);
    // Bytes past the end that the database's header does not count: SQLite reads none of
    // them, but the file's size puts each row at a quarter of a MiB.
    std::filesystem::resize_file(large, std::uintmax_t{500} << 20);
    const std::string byName = " ORDER BY \"name\" DESC ";
    struct Case {
        std::string file;
        Texts statements;
    };
    const Case cases[] = {
        {small, {page(20, 1980, byName)}},
        {large, {"PRAGMA temp_store=FILE", page(20, 1980, byName), "PRAGMA temp_store=MEMORY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Page view(c.file, "t");
        ASSERT_TRUE(view.cache->cacheHint(1980, 1999));
        view.log->take();
        view.cache->setSort("name", false);
        EXPECT_TRUE(view.cache->reload()); // keeps all 2000 rows while it sorts
        EXPECT_EQ(view.log->take(), c.statements);
        EXPECT_STREQ(view.cache->cellText(1980, 1), "n0019");
        EXPECT_STREQ(view.cache->cellText(1999, 1), "n0000");
    }
}

// With no window yet there are no bounds to repeat, so reload counts the rows and fetches row 0
// alone.
TEST(RowCache, FirstReloadLoadsRowZero)
{
    ScratchFolder scratch;
    Page view(scratch.database("t.db", hundredRows), "t");
    view.cache->setSort("id", false);
    EXPECT_TRUE(view.cache->reload());
    EXPECT_EQ(view.log->take(), (Texts{countT, page(1, 0, " ORDER BY \"id\" DESC ")}));
    EXPECT_STREQ(view.cache->cellText(0, 0), "99");
}

TEST(RowCache, SmallAndMissingTables)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", R"(
        CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO t VALUES (4, 'only');
        CREATE TABLE bare(id INTEGER PRIMARY KEY, name TEXT);)");
    {
        Page view(file, "t");
        EXPECT_EQ(view.cache->countRows(), 1);
        view.log->take();
        EXPECT_TRUE(view.cache->cacheHint(0, 0));
        // The count appears again although countRows has just run: its answer is not kept for
        // loading windows. The one row cuts the window to LIMIT 1.
        EXPECT_EQ(view.log->take(), (Texts{countT, page(1, 0)}));
        EXPECT_STREQ(view.cache->cellText(0, 1), "only");
        EXPECT_STREQ(view.cache->cellText(1, 1), "error");
    }
    // A table with columns but no rows answers like one that does not exist: no column names, no
    // rows and "error". The file path serves as one more name that matches no table.
    for (const char* table : {"bare", "absent", file.c_str()}) {
        SCOPED_TRACE(table);
        Page view(file, table);
        EXPECT_EQ(view.cache->countRows(), 0);
        EXPECT_TRUE(view.cache->columnNames().empty());
        EXPECT_FALSE(view.cache->reload());
        EXPECT_STREQ(view.cache->cellText(0, 0), "error");
    }
}

TEST(RowCache, AnyTableNameAddressesExactlyThatTable)
{
    // Several names differ only by what careless quoting would change: cutting at the space turns
    // "my table" into "my", and stripping the quotes turns "quoted" with quotes into the one
    // without. The others are keywords, bytes that are not UTF-8, a very long name and one holding
    // a statement.
    const std::string names[] = {
        "my table", "my", "\"quoted\"", "quoted", "a\"\"b", "select", "order", std::string(200, 'n'),
        "caf\xc3\xa9", "na\xefve", "t; DROP TABLE t", "t",
    };
    ScratchFolder scratch;
    const std::string file = scratch.path("names.db");
    std::string script;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        // %w doubles the quotes inside a name so that it stays one identifier. The text belongs to
        // SQLite's allocator and has to be released with sqlite3_free.
        char* create = sqlite3_mprintf("CREATE TABLE \"%w\"(id INTEGER PRIMARY KEY, tag TEXT);", names[i].c_str());
        script += create;
        sqlite3_free(create);
        // Table i gets i + 1 rows tagged with i, so both the count and the tag tell which table
        // was really read. Row i is then its last one.
        for (std::size_t row = 0; row <= i; ++row) {
            char* insert = sqlite3_mprintf("INSERT INTO \"%w\"(tag) VALUES ('tag%d');", names[i].c_str(),
                                           static_cast<int>(i));
            script += insert;
            sqlite3_free(insert);
        }
    }
    execute(file, script);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        Page view(file, names[i].c_str());
        EXPECT_EQ(view.cache->countRows(), static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(view.cache->columnNames(), (Names{"id", "tag"}));
        view.cache->setSort("tag", false);
        EXPECT_TRUE(view.cache->reload());
        EXPECT_EQ(textOf(view.cache->cellText(static_cast<std::int32_t>(i), 1)), "tag" + std::to_string(i));
    }
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    // An equal number of tables shows that no name was run as a statement: nothing was dropped or
    // added.
    EXPECT_EQ(database.listTables().size(), std::size(names));
}

TEST(RowCache, RunsNoQueryWithoutAWorkingConnection)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path("folder.db"));
    DatabaseConnection failed;
    ASSERT_FALSE(failed.openFile(widen(scratch.path("folder.db")).c_str()));
    ASSERT_NE(failed.handle(), nullptr);
    // One handle is null and the other belongs to a failed open. The cache has to look beyond
    // null, since both must give the same answers and leave the window at -1, -1.
    for (const ConnectionHandle& handle : {ConnectionHandle{}, failed.handle()}) {
        ObservedCache cache(handle, "t");
        EXPECT_EQ(cache.countRows(), 0);
        EXPECT_TRUE(cache.columnNames().empty());
        EXPECT_FALSE(cache.cacheHint(0, 20));
        EXPECT_STREQ(cache.cellText(0, 0), "error");
        EXPECT_FALSE(cache.reload());
        EXPECT_EQ(cache.window(), std::make_pair(-1, -1));
    }
}

TEST(RowCache, PagesOfAnEarlierDatabaseGoOnWorking)
{
    ScratchFolder scratch;
    const std::string first = scratch.database("first.db", hundredRows);
    const std::string second = scratch.database("second.db", "CREATE TABLE t(x); INSERT INTO t VALUES ('other');");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(first).c_str()));
    // The cache keeps its own share of the first connection. Its answers go on coming from the 100
    // rows there, not from the single row of the second file, even after the database object is
    // closed.
    auto cache = std::make_unique<ObservedCache>(database.handle(), "t");
    ASSERT_TRUE(database.openFile(widen(second).c_str()));
    EXPECT_EQ(cache->countRows(), 100);
    EXPECT_STREQ(cache->cellText(50, 1), "n50");
    database.closeConnection();
    EXPECT_STREQ(cache->cellText(99, 1), "n63");
    EXPECT_EQ(openDescriptors(first), 1);
    cache.reset();
    EXPECT_EQ(openDescriptors(first), 0);
}

TEST(RowCache, FailedFetchAnswersErrorInsideTheOldBoundsWithoutQuerying)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", hundredRows);
    Page view(file, "t");
    ASSERT_TRUE(view.cache->cacheHint(0, 20));
    view.log->take();
    {
        ForeignLock lock(file);
        ASSERT_TRUE(lock.held());
        EXPECT_STREQ(view.cache->cellText(5, 1), "n85"); // the window is still held
        EXPECT_STREQ(view.cache->cellText(50, 1), "error");
        EXPECT_EQ(view.log->take(), Texts{page(21, 50)});
        // The failed fetch leaves the bounds at 0 to 20 but drops the rows in them. Row 5
        // therefore answers "error" with no query, while row 30 lies outside the bounds and tries
        // again.
        EXPECT_EQ(view.cache->window(), std::make_pair(0, 20));
        EXPECT_STREQ(view.cache->cellText(5, 1), "error");
        EXPECT_TRUE(view.log->take().empty());
        EXPECT_STREQ(view.cache->cellText(30, 1), "error");
        EXPECT_EQ(view.log->take(), Texts{page(21, 30)});
        // A failed load leaves lastRow at 5, so row 25 still counts as moving down.
        EXPECT_STREQ(view.cache->cellText(25, 1), "error");
        EXPECT_EQ(view.log->take(), Texts{page(21, 25)});
    }
    // Row 50 is outside the old bounds, so asking for it is what brings the cache back once the
    // lock is gone. A row from 0 to 20 would not have caused a fetch.
    EXPECT_STREQ(view.cache->cellText(50, 1), "n50");
    EXPECT_EQ(view.cache->window(), std::make_pair(50, 70));
}

TEST(RowCache, RowsLostAfterCountingAnswerError)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", hundredRows);
    Page view(file, "t");
    // This load fixes the row count at 100 for later windows, so the rows deleted next still seem
    // to exist.
    ASSERT_TRUE(view.cache->cacheHint(0, 20));
    execute(file, "DELETE FROM t WHERE id >= 50;");
    // The window 49 to 69 gets a single row back. That short result is kept and row 49 is
    // answered; the window from row 80 gets none, so it gives "error". Only countRows asks the
    // table again.
    EXPECT_STREQ(view.cache->cellText(49, 0), "49");
    EXPECT_STREQ(view.cache->cellText(80, 0), "error");
    EXPECT_EQ(view.cache->countRows(), 50);
}

TEST(RowCache, BadFilesGiveNoRowsNoColumnsAndError)
{
    ScratchFolder scratch;
    const std::string good = scratch.database("good.db", hundredRows);
    const std::string goodBytes = readBytes(good);
    // Makes sure that there is a second page of 4096 bytes to overwrite below.
    ASSERT_GE(goodBytes.size(), 8192u);
    std::string corrupt = goodBytes;
    corrupt.replace(4096, 4096, std::string(4096, '\x7f')); // the root page of t
    struct Case {
        const char* name;
        std::string bytes;
        Names tables;
    };
    // Overwriting the second page leaves the catalogue on the first one readable, so corrupt.db
    // still lists t while its rows fail. In truncated.db the first page is whole, but its header
    // records more pages than the file has, and SQLite rejects the file altogether.
    const Case cases[] = {
        {"text.db", "CREATE TABLE t(x);\n", {}},
        {"empty.db", "", {}},
        {"truncated.db", goodBytes.substr(0, 4096), {}},
        {"corrupt.db", corrupt, {"t"}},
        {"half-header.db", goodBytes.substr(0, 50), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = scratch.path(c.name);
        writeBytes(file, c.bytes);
        {
            Page view(file, "t");
            EXPECT_EQ(view.database.listTables(), c.tables);
            EXPECT_EQ(view.cache->countRows(), 0);
            EXPECT_TRUE(view.cache->columnNames().empty());
            view.cache->cacheHint(0, 20);
            EXPECT_STREQ(view.cache->cellText(0, 0), "error");
            // Row 30 lies outside the hinted range of 0 to 20, so the cache is asked beyond the
            // first window as well.
            EXPECT_STREQ(view.cache->cellText(30, 0), "error");
            EXPECT_FALSE(view.cache->reload());
        }
        EXPECT_EQ(readBytes(file), c.bytes);
    }
}

TEST(RowCache, LockedDatabaseGivesNoRowsUntilReleased)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", hundredRows);
    const std::string bytes = readBytes(file);
    Page view(file, "t");
    {
        ForeignLock lock(file);
        ASSERT_TRUE(lock.held());
        EXPECT_EQ(view.cache->countRows(), 0);
        EXPECT_TRUE(view.cache->columnNames().empty());
        EXPECT_STREQ(view.cache->cellText(0, 0), "error");
    }
    // The failures under the lock are not remembered: the same cache counts and names its columns
    // afresh after the release.
    EXPECT_EQ(view.cache->countRows(), 100);
    EXPECT_EQ(view.cache->columnNames(), (Names{"id", "name", "extra"}));
    EXPECT_EQ(readBytes(file), bytes);
}

// One step of a page's requests and what it must answer and run.
struct Request {
    enum Kind { hint, cells, reload } kind;
    std::int32_t first;
    std::int32_t last; // for cells: every column of the rows first to last
    std::string answer; // a hint: "loaded"/"kept"; cells: the text every cell gives, or
                        // "" for the table's own values; reload: "rows"/"no rows"
    Texts statements;
};

void play(ObservedCache& cache, StatementLog& log, const std::vector<Request>& requests)
{
    for (const Request& request : requests) {
        SCOPED_TRACE(std::to_string(request.kind) + ": " + std::to_string(request.first) + ", " +
                     std::to_string(request.last));
        if (request.kind == Request::hint) {
            EXPECT_EQ(cache.cacheHint(request.first, request.last) ? "loaded" : "kept", request.answer);
        } else if (request.kind == Request::reload) {
            EXPECT_EQ(cache.reload() ? "rows" : "no rows", request.answer);
        } else {
            for (std::int32_t row = request.first; row <= request.last; ++row)
                for (std::int32_t column = 0; column < 3; ++column) {
                    const std::string text = textOf(cache.cellText(row, column));
                    if (request.answer.empty())
                        EXPECT_NE(text, "error") << row << ", " << column;
                    else
                        EXPECT_EQ(text, request.answer) << row << ", " << column;
                }
        }
        EXPECT_EQ(log.take(), request.statements);
    }
}

// Regression: a load that failed while another program held a write lock was tried
// again by every cell outside the window, each waiting out the busy timeout, so a paint
// of 21 rows of 10 columns took as long as the lock; and a hint inside the window held
// before the failure answered "kept" without a query, so those rows stayed "error" after
// the lock went.
TEST(RowCacheRegression, ALockCostOneBusyWaitPerCellAndLeftRowsInError)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", hundredRows);
    Page view(file, "t");
    ASSERT_TRUE(view.cache->cacheHint(0, 15));
    view.log->take();
    const std::string byName = " ORDER BY \"name\" ASC ";
    {
        ForeignLock lock(file);
        ASSERT_TRUE(lock.held());
        play(*view.cache, *view.log,
             {
                 {Request::hint, 50, 60, "kept", {page(21, 50)}},  // one wait for the paint's rows
                 {Request::cells, 50, 70, "error", {}},            // its cells answer at once
                 {Request::cells, 0, 20, "error", {}},             // so do the rows of the dropped window
                 {Request::hint, 50, 60, "kept", {page(21, 50)}},  // a later paint tries again
                 {Request::cells, 80, 80, "error", {page(20, 80)}}, // as does a row never tried
                 {Request::hint, 0, 15, "kept", {page(21, 0)}},    // the old window is not held any more
                 {Request::hint, 50, 60, "kept", {page(21, 50)}},
             });
        view.cache->setSort("name", true);
        play(*view.cache, *view.log,
             {
                 {Request::reload, 0, 0, "rows", {page(21, 50, byName)}}, // the rows last asked for
                 {Request::hint, 50, 60, "kept", {}}, // the sort's own paint does not wait again
                 {Request::cells, 50, 70, "error", {}},
                 {Request::hint, 50, 60, "kept", {page(21, 50, byName)}}, // the next paint does
             });
    }
    play(*view.cache, *view.log,
         {
             {Request::hint, 50, 60, "loaded", {page(21, 50, byName)}}, // the first paint after the lock
             {Request::cells, 50, 70, "", {}},
         });
    EXPECT_STREQ(view.cache->cellText(50, 1), "n50");
}

TEST(RowCache, AnInterruptedLoadIsNotRunAgainUntilTheRowsOrTheOrderChange)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", hundredRows);
    Page view(file, "t");
    ASSERT_TRUE(view.cache->cacheHint(0, 15));
    view.log->take();
    sqlite3* connection = view.database.handle().get();
    const auto interrupting = [&](bool on) {
        int (*stop)(void*) = [](void*) { return 1; };
        sqlite3_progress_handler(connection, 1, on ? stop : nullptr, nullptr);
    };
    const std::string byId = " ORDER BY \"id\" DESC ";
    interrupting(true);
    play(*view.cache, *view.log, {{Request::hint, 50, 60, "kept", {page(21, 50)}}});
    interrupting(false);
    play(*view.cache, *view.log,
         {
             {Request::hint, 50, 60, "kept", {}}, // repaints of the interrupted rows
             {Request::hint, 52, 55, "kept", {}},
             {Request::cells, 50, 70, "error", {}},
             {Request::hint, 45, 60, "loaded", {page(21, 45)}}, // a scroll loads again
         });
    view.cache->setSort("id", false);
    interrupting(true);
    play(*view.cache, *view.log, {{Request::reload, 0, 0, "rows", {page(21, 45, byId)}}});
    interrupting(false);
    play(*view.cache, *view.log,
         {
             {Request::hint, 45, 60, "kept", {}},
             {Request::hint, 45, 60, "kept", {}},
             {Request::cells, 45, 65, "error", {}},
             {Request::reload, 0, 0, "rows", {page(21, 45, byId)}}, // sorting again loads again
             {Request::cells, 45, 65, "", {}},
         });
    EXPECT_STREQ(view.cache->cellText(45, 0), "54");
}

// Regression: a count that failed during a lock was stored as 0 rows by the first load,
// so a page whose first rows were asked for while another program held a write lock
// answered "error" for every cell for the rest of its life.
TEST(RowCacheRegression, AFailedFirstCountLeftThePageEmptyForGood)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", hundredRows);
    Page view(file, "t");
    ASSERT_EQ(view.cache->columnNames().size(), 3u); // as the page reads its headings first
    view.log->take();
    {
        ForeignLock lock(file);
        ASSERT_TRUE(lock.held());
        play(*view.cache, *view.log,
             {
                 {Request::hint, 0, 15, "kept", {countT}},
                 {Request::cells, 0, 15, "error", {}},
             });
    }
    play(*view.cache, *view.log,
         {
             {Request::hint, 0, 15, "loaded", {countT, page(21, 0)}},
             {Request::cells, 0, 20, "", {}},
         });
}

// Regression: the column probe was compiled with the legacy sqlite3_prepare, which does
// not recompile after SQLITE_SCHEMA, so a page opened after another program changed the
// schema got no columns.
TEST(RowCacheRegression, SchemaChangedByAnotherConnectionLeftThePageWithoutColumns)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", hundredRows);
    Page view(file, "t");
    // Makes the connection load the schema before the other one changes it; the next call then
    // meets an outdated schema.
    ASSERT_EQ(view.cache->columnNames(), (Names{"id", "name", "extra"}));
    execute(file, "ALTER TABLE t ADD COLUMN added DEFAULT 'new';");
    EXPECT_EQ(view.cache->columnNames(), (Names{"id", "name", "extra", "added"}));
    // The new column has index 3. SQLite does not rewrite existing rows for it but supplies the
    // default when they are read.
    EXPECT_STREQ(view.cache->cellText(0, 3), "new");
}

// Regression: with no busy wait, a write lock held for a moment by another program made
// the count and the page fail at once: the page showed no columns and no rows.
TEST(RowCacheRegression, LockHeldForAMomentShowedNoRows)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", hundredRows);
    Page view(file, "t");
    // Runs one read while the lock is held and about to be released. Each call takes a new lock,
    // so the column names, the count and the page each have to wait on their own. The join comes
    // before the lock is destroyed, as the thread works on it.
    const auto duringAMomentaryLock = [&](const auto& read) {
        ForeignLock lock(file);
        ASSERT_TRUE(lock.held());
        std::thread releaser = releaseSoon(lock);
        read();
        releaser.join();
    };
    duringAMomentaryLock([&] { EXPECT_EQ(view.cache->columnNames(), (Names{"id", "name", "extra"})); });
    duringAMomentaryLock([&] { EXPECT_EQ(view.cache->countRows(), 100); });
    duringAMomentaryLock([&] { EXPECT_STREQ(view.cache->cellText(40, 1), "n80"); });
}

// Regression: an 8 KB file whose table has three generated columns of
// zeroblob(500000000) took 1.4 GB to show its three rows, since every value of a row is
// held while the row is read. The window now fails within the heap budget and answers
// "error", and the connection goes on serving the file's other tables.
TEST(RowCacheRegression, GeneratedZeroblobColumnsExhaustedMemory)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("hostile.db", R"(
        CREATE TABLE t(id INTEGER PRIMARY KEY,
                       a AS (zeroblob(500000000)), b AS (zeroblob(500000000)), c AS (zeroblob(500000000)));
        INSERT INTO t(id) VALUES (1), (2), (3);
        CREATE TABLE ordinary(x); INSERT INTO ordinary VALUES ('still shown');)");
    // The generated columns are worked out on reading and not stored, so the file stays small
    // although one row comes to 1.5 billion bytes.
    ASSERT_LE(std::filesystem::file_size(file), 16384u);
    Page view(file, "t");
    // Resets SQLite's peak to the present use, so that earlier tests in the process do not count
    // towards the limit checked at the end.
    sqlite3_memory_highwater(1);
    EXPECT_EQ(view.cache->columnNames(), (Names{"id", "a", "b", "c"}));
    EXPECT_EQ(view.cache->countRows(), 3);
    view.cache->cacheHint(0, 2);
    // Even id, a plain integer, answers "error": the values of a row are read together, so one
    // column that does not fit loses the window. The names and the count need no such values and
    // still work.
    for (std::int32_t row = 0; row < 3; ++row)
        for (std::int32_t column = 0; column < 4; ++column)
            EXPECT_STREQ(view.cache->cellText(row, column), "error") << row << ", " << column;
    // Sorting makes SQLite handle the large values in another way, and this path must keep to the
    // budget too.
    for (const bool ascending : {true, false}) {
        view.cache->setSort("b", ascending);
        view.cache->reload();
        EXPECT_STREQ(view.cache->cellText(1, 2), "error");
    }
    EXPECT_LE(sqlite3_memory_highwater(0), DatabaseConnection::heapBudget);
    EXPECT_EQ(view.database.listTables(), (Names{"ordinary", "t"}));
    ObservedCache other(view.database.handle(), "ordinary");
    EXPECT_STREQ(other.cellText(0, 0), "still shown");
}

TEST(RowCache, CountReadsLeadingDigitsAndSaturates)
{
    struct Case {
        const char* text;
        std::int32_t count;
    };
    // Reading stops at the first character that is not a digit, so a minus sign gives 0 and
    // "12abc" gives 12. One more than the 32-bit maximum saturates, and the longest text would
    // overflow 64 bits too, so the limit has to apply while the digits are read.
    const Case cases[] = {
        {nullptr, 0}, {"", 0}, {"abc", 0}, {"-5", 0}, {"0", 0}, {"42", 42}, {"12abc", 12},
        {"2147483647", maxRow}, {"2147483648", maxRow}, {"99999999999999999999999", maxRow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leadingCount(c.text), c.count) << (c.text ? c.text : "null");
}

} // namespace
