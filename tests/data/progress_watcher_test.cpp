// The connection's progress watcher: SQLite asks it while a statement runs, an answer
// of true fails that statement as any failure fails (the page shows "error"), and the
// next statement runs again; the watcher lives as long as each connection it was given.
#include "data/database_connection.h"
#include "data/row_cache.h"

#include "sqlite_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Sorting 20000 rows runs some hundreds of thousands of steps: tens of watcher calls.
constexpr char sortableRows[] = R"(
    CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 19999)
    INSERT INTO t SELECT i, printf('n%05d', i * 7919 % 20000) FROM n;)";

std::string textOf(const char* cell) { return cell ? cell : "(null)"; }

TEST(DatabaseConnectionProgress, AWatcherAskingToStopFailsTheStatementAndTheNextOneRunsAgain)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", sortableRows);
    struct Case {
        bool stop;
        const char* firstSortedName;
    } cases[] = {{false, "n00000"}, {true, "error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stop ? "stopping" : "letting it run");
        int calls = 0;
        bool stop = c.stop;
        DatabaseConnection database;
        database.setProgressWatcher([&] {
            ++calls;
            return stop;
        });
        ASSERT_TRUE(database.openFile(widen(file).c_str()));
        RowCache page(database.handle(), "t", "*", "", "");
        ASSERT_EQ(textOf(page.cellText(0, 1)), "n00000"); // the unsorted first row: too short to be asked
        page.setSort("name", false);
        calls = 0;
        page.reload();
        EXPECT_GT(calls, 0) << "the sort asked the watcher while it ran";
        EXPECT_EQ(textOf(page.cellText(19999, 1)), c.firstSortedName) << "the last row of the descending order";
        stop = false;
        page.setSort("name", true);
        page.reload();
        EXPECT_EQ(textOf(page.cellText(0, 1)), "n00000") << "the next sort loads again";
    }
}

TEST(DatabaseConnectionProgress, EachConnectionKeepsTheWatcherItWasOpenedWith)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", sortableRows);
    int firstCalls = 0;
    int laterCalls = 0;
    auto database = std::make_unique<DatabaseConnection>();
    database->setProgressWatcher([&] {
        ++firstCalls;
        return false;
    });
    ASSERT_TRUE(database->openFile(widen(file).c_str()));
    RowCache page(database->handle(), "t", "*", "", "name");
    database->setProgressWatcher([&] {
        ++laterCalls;
        return true;
    });
    database.reset(); // the page's share keeps the connection, and with it its watcher
    EXPECT_EQ(textOf(page.cellText(0, 1)), "n00000");
    EXPECT_GT(firstCalls, 0);
    EXPECT_EQ(laterCalls, 0) << "a watcher set later is for connections opened later";

    DatabaseConnection unwatched;
    unwatched.setProgressWatcher(nullptr);
    ASSERT_TRUE(unwatched.openFile(widen(file).c_str()));
    RowCache sorted(unwatched.handle(), "t", "*", "", "name");
    EXPECT_EQ(textOf(sorted.cellText(0, 1)), "n00000");
}

} // namespace
