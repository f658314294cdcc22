// Opening and closing the shared connection and reading the table catalogue, on real
// files in a scratch folder.
#include "data/database_connection.h"
#include "data/row_cache.h"
#include "data/text_converter.h"

#include "sqlite_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Names that begin with lower-case "sqlite" are left out, with or without an underscore: sqlitex
// goes, and so does the sqlite_sequence table that AUTOINCREMENT adds. The match is on case and on
// the start of the name, so Sqlite2, my_sqlite and sqlit stay. Byte order puts A (41) and S (53)
// before b (62). The view and the index are not tables and do not show.
TEST(DatabaseConnection, ListsTablesInByteOrderHidingTheLibrarysOwn)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", R"(
        CREATE TABLE b(x); CREATE TABLE A(x); CREATE TABLE sqlitex(x); CREATE TABLE Sqlite2(x);
        CREATE TABLE my_sqlite(x); CREATE TABLE sqlit(x);
        CREATE TABLE counted(id INTEGER PRIMARY KEY AUTOINCREMENT);
        CREATE VIEW a_view AS SELECT * FROM b; CREATE INDEX an_index ON b(x);)");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    EXPECT_EQ(database.listTables(), (Names{"A", "Sqlite2", "b", "counted", "my_sqlite", "sqlit"}));
}

// A table name is raw bytes to SQLite and need not be valid UTF-8. In the second name EF would
// begin a three-byte sequence, but the v after it cannot continue one.
TEST(DatabaseConnection, TableNamesKeepTheirBytes)
{
    ScratchFolder scratch;
    const std::string utf8 = "caf\xc3\xa9";
    const std::string latin1 = "na\xefve";
    const std::string file =
        scratch.database("t.db", "CREATE TABLE \"" + utf8 + "\"(x); CREATE TABLE \"" + latin1 + "\"(x);");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    const Names names = database.listTables();
    ASSERT_EQ(names, (Names{utf8, latin1}));
    // The way to wide text and back has to lose nothing, even for the invalid name, or a name
    // shown to the user could no longer address its table.
    for (const std::string& name : names)
        EXPECT_EQ(textConverter.toNarrow(textConverter.toWide(name.c_str())), name);
}

// Both reasons for an empty list are covered: no connection at all, where handle() is null, and a
// real database file whose catalogue has become empty again after the DROP.
TEST(DatabaseConnection, NoNamesWithoutTablesOrWithoutAConnection)
{
    ScratchFolder scratch;
    DatabaseConnection database;
    EXPECT_EQ(database.handle(), nullptr);
    EXPECT_TRUE(database.listTables().empty());
    ASSERT_TRUE(database.openFile(widen(scratch.database("empty.db", "CREATE TABLE t(x); DROP TABLE t;")).c_str()));
    EXPECT_TRUE(database.listTables().empty());
}

// SQLite creates the file on open but writes its header only with the first change. Listing only
// reads, so the size must still be 0 afterwards.
TEST(DatabaseConnection, MissingFileIsCreatedEmpty)
{
    ScratchFolder scratch;
    const std::string file = scratch.path("new.db");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    EXPECT_TRUE(database.listTables().empty());
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST(DatabaseConnection, OpensTheFileTheUserChoseWhateverItsName)
{
    // The path reaches SQLite as UTF-8: é as C3 A9, an astral character as four bytes.
    struct Case {
        std::u16string wideName;
        std::string fileName;
    };
    // U+1F600 is the surrogate pair D83D DE00 in UTF-16 and F0 9F 98 80 in UTF-8. Converting the
    // two units one by one would give six bytes and so a different file name.
    const Case cases[] = {
        {u"caf\u00e9.db", "caf\xc3\xa9.db"},
        {u"\u65e5\u672c.db", "\xe6\x97\xa5\xe6\x9c\xac.db"},
        {u"smile\U0001F600.db", "smile\xf0\x9f\x98\x80.db"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        ScratchFolder scratch;
        scratch.database(c.fileName, "CREATE TABLE chosen(x);");
        DatabaseConnection database;
        // Only the folder goes through widen; the name under test is joined on as UTF-16, so
        // openFile alone has to convert it.
        ASSERT_TRUE(database.openFile((widen(scratch.root() + "/") + c.wideName).c_str()));
        // A wrongly converted name would not fail to open, since a missing file is created. It
        // would show as an empty listing here and as a second entry in the folder below.
        EXPECT_EQ(database.listTables(), Names{"chosen"});
        EXPECT_EQ(scratch.entries(), Names{c.fileName});
    }
}

// A good file is opened first, so the test also shows that a failed open gives up the previous
// connection instead of keeping it.
TEST(DatabaseConnection, UnpairedSurrogateFailsWithoutTouchingTheDisk)
{
    ScratchFolder scratch;
    const std::string first = scratch.database("first.db", "CREATE TABLE t(x);");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(first).c_str()));
    // D800 is the first half of a surrogate pair, but a full stop follows it, so the path has no
    // UTF-8 form and must be refused before SQLite could create a file.
    const std::u16string broken = widen(scratch.root() + "/bad") + u'\xd800' + u".db";
    EXPECT_FALSE(database.openFile(broken.c_str()));
    // No connection was attempted for this path, so the handle is null, unlike the failed open of
    // a directory, which leaves a handle behind.
    EXPECT_EQ(database.handle(), nullptr);
    EXPECT_EQ(openDescriptors(first), 0);
    EXPECT_EQ(scratch.entries(), Names{"first.db"});
}

// Opening again, even the same file, replaces the connection: one descriptor remains, not two.
// Closing twice is allowed, and afterwards the object answers as if nothing had been opened.
TEST(DatabaseConnection, HoldsOneConnectionAtATime)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", "CREATE TABLE t(x);");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    EXPECT_EQ(openDescriptors(file), 1);
    EXPECT_EQ(database.listTables(), Names{"t"});
    database.closeConnection();
    EXPECT_EQ(database.handle(), nullptr);
    EXPECT_EQ(openDescriptors(file), 0);
    database.closeConnection();
    EXPECT_EQ(database.handle(), nullptr);
    EXPECT_TRUE(database.listTables().empty());
}

TEST(DatabaseConnection, ConnectionStaysOpenWhileAShareIsHeld)
{
    ScratchFolder scratch;
    const std::string first = scratch.database("first.db", "CREATE TABLE one(x);");
    const std::string second = scratch.database("second.db", "CREATE TABLE two(x);");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(first).c_str()));
    // handle() lends a share of the ownership. Opening another file drops only the database's own
    // share, so the first file stays open until this one is reset.
    ConnectionHandle share = database.handle();
    ASSERT_TRUE(database.openFile(widen(second).c_str()));
    EXPECT_EQ(openDescriptors(first), 1);
    EXPECT_NE(share, database.handle());
    EXPECT_EQ(database.listTables(), Names{"two"});
    share.reset();
    EXPECT_EQ(openDescriptors(first), 0);
}

TEST(DatabaseConnection, BadFilesGiveNoTables)
{
    // The file is opened (SQLite reads it only when a statement runs), but the
    // catalogue query fails; the file itself is left as it was.
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"text.db", "this is not a database\n"},
        {"empty.db", ""},
        {"garbage.db", std::string(4096, '\x5a')},
        {"header-only.db", std::string("SQLite format 3\0", 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder scratch;
        const std::string file = scratch.path(c.name);
        writeBytes(file, c.bytes);
        DatabaseConnection database;
        EXPECT_TRUE(database.openFile(widen(file).c_str()));
        EXPECT_TRUE(database.listTables().empty());
        EXPECT_EQ(database.readTableListing().read, c.bytes.empty()) << "an empty file is an empty database";
        database.closeConnection();
        EXPECT_EQ(readBytes(file), c.bytes);
        EXPECT_EQ(scratch.entries(), Names{c.name});
    }
}

// SQLite hands out a connection object even when opening fails, and it still has to be closed. It
// is kept and lent like a working one, so a handle that is not null does not prove that the
// database is usable.
TEST(DatabaseConnection, DirectoryFailsToOpenAndLendsTheFailedHandle)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path("folder.db"));
    DatabaseConnection database;
    EXPECT_FALSE(database.openFile(widen(scratch.path("folder.db")).c_str()));
    EXPECT_NE(database.handle(), nullptr);
    EXPECT_TRUE(database.listTables().empty());
}

TEST(DatabaseConnection, LockedDatabaseGivesNoTables)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", "CREATE TABLE t(x);");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    {
        ForeignLock lock(file);
        ASSERT_TRUE(lock.held());
        EXPECT_TRUE(database.listTables().empty());
        EXPECT_FALSE(database.readTableListing().read);
    }
    EXPECT_EQ(database.listTables(), Names{"t"});
    EXPECT_TRUE(database.readTableListing().read);
}

// While another program holds the lock, a statement waits for it in short sleeps, asking
// the progress watcher before each one, for at most the connection's lock wait in all; a
// true answer ends the wait at once and the statement fails as after the whole wait. On a
// clock of the test's own: "a" is an ask of the watcher, "s" a sleep.
TEST(DatabaseConnectionLockWait, WaitsInShortSleepsAskingTheWatcherWhichCanEndIt)
{
    using std::chrono::microseconds;
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", "CREATE TABLE t(x); INSERT INTO t VALUES (7);");
    const int sleepsInAWait = static_cast<int>(DatabaseConnection::lockWait / DatabaseConnection::lockWaitStep);
    std::string fullWait;
    for (int i = 0; i < sleepsInAWait; ++i)
        fullWait += "as";
    struct Case {
        const char* name;
        bool watched;
        int stopAtAsk; // 0: never
        std::string trace;
        microseconds waited;
    };
    const Case cases[] = {
        {"watched, never stopped", true, 0, fullWait, DatabaseConnection::lockWait},
        {"unwatched", false, 0, std::string(static_cast<std::size_t>(sleepsInAWait), 's'), DatabaseConnection::lockWait},
        {"stopped at the first ask", true, 1, "a", microseconds{0}},
        {"stopped at the third ask", true, 3, "asasa", 2 * DatabaseConnection::lockWaitStep},
    };
    struct Statement {
        const char* name;
        std::function<bool(DatabaseConnection&)> reads;
    } statements[] = {
        {"catalogue", [](DatabaseConnection& database) { return database.readTableListing().read; }},
        {"page",
         [](DatabaseConnection& database) {
             RowCache page(database.handle(), "t", "*", "", "");
             return std::string(page.cellText(0, 0)) == "7";
         }},
    };
    ForeignLock lock(file);
    ASSERT_TRUE(lock.held());
    for (const Statement& statement : statements)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(statement.name) + ", " + c.name);
            std::string trace;
            microseconds now{1000000};
            const microseconds start = now;
            int asks = 0;
            bool longSleep = false;
            DatabaseConnection database;
            if (c.watched)
                database.setProgressWatcher([&] {
                    trace += 'a';
                    return ++asks == c.stopAtAsk;
                });
            database.setLockWaitClock({[&] { return now; },
                                       [&](microseconds span) {
                                           trace += 's';
                                           longSleep = longSleep || span > DatabaseConnection::lockWaitStep;
                                           now += span;
                                       }});
            ASSERT_TRUE(database.openFile(widen(file).c_str()));
            EXPECT_FALSE(statement.reads(database)) << "the lock is held throughout";
            EXPECT_EQ(trace, c.trace);
            EXPECT_EQ((now - start).count(), c.waited.count());
            EXPECT_FALSE(longSleep);
        }
    lock.release();
    DatabaseConnection database;
    database.setProgressWatcher([] { return true; });
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    for (const Statement& statement : statements)
        EXPECT_TRUE(statement.reads(database)) << statement.name << ": no lock, no wait to end";
}

// On the real clock: the watcher is asked while the lock is waited for, and its true
// answer ends the wait well before its bound.
TEST(DatabaseConnectionLockWait, TheWatcherEndsARealWaitEarly)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", "CREATE TABLE t(x);");
    ForeignLock lock(file);
    ASSERT_TRUE(lock.held());
    int asks = 0;
    DatabaseConnection database;
    database.setProgressWatcher([&] { return ++asks == 2; });
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(database.readTableListing().read);
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(asks, 2);
    EXPECT_LT(waited, DatabaseConnection::lockWait / 2);
}

// Regression: a catalogue query that failed gave the same empty list as a database
// without tables, so a locked file or one that is no database opened as an empty one.
TEST(DatabaseConnectionRegression, AFailedListingLookedLikeADatabaseWithoutTables)
{
    ScratchFolder scratch;
    const std::string locked = scratch.database("locked.db", "CREATE TABLE t(x);");
    writeBytes(scratch.path("text.db"), "this is not a database\n");
    struct Case {
        std::string path;
        bool read;
        Names names;
    };
    const Case cases[] = {
        {scratch.database("tables.db", "CREATE TABLE t(x);"), true, {"t"}},
        {scratch.database("none.db", "CREATE TABLE t(x); DROP TABLE t;"), true, {}},
        {scratch.path("missing.db"), true, {}},
        {scratch.path("text.db"), false, {}},
        {locked, false, {}},
    };
    ForeignLock lock(locked);
    ASSERT_TRUE(lock.held());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DatabaseConnection database;
        ASSERT_TRUE(database.openFile(widen(c.path).c_str()));
        const DatabaseConnection::TableListing listing = database.readTableListing();
        EXPECT_EQ(listing.read, c.read);
        EXPECT_EQ(listing.names, c.names);
    }
    EXPECT_FALSE(DatabaseConnection().readTableListing().read) << "no connection, no listing";
}

// Regression: when the viewer's connection was the last one to a WAL database with frames
// not yet checkpointed, closing it copied the frames into the main file (new bytes, new
// mtime) and deleted the -wal and -shm files.
TEST(DatabaseConnectionRegression, ClosingAWalDatabaseCheckpointedItsFrames)
{
    ScratchFolder scratch;
    const std::string file =
        scratch.walDatabase("live.db", "CREATE TABLE t(x); INSERT INTO t VALUES ('only in the wal');");
    // Without frames waiting in the -wal file, closing would have nothing to copy and the test
    // would prove nothing.
    ASSERT_GT(std::filesystem::file_size(file + "-wal"), 0u);
    const FileState main = fileState(file);
    const FileState wal = fileState(file + "-wal");
    const Names entries = scratch.entries();
    ASSERT_EQ(entries, (Names{"live.db", "live.db-shm", "live.db-wal"}));
    {
        // The cache and the database both hold the connection, so it closes at the end of this
        // block, before the file states are compared.
        DatabaseConnection database;
        ASSERT_TRUE(database.openFile(widen(file).c_str()));
        EXPECT_EQ(database.listTables(), Names{"t"});
        RowCache cache(database.handle(), "t", "*", "", "");
        EXPECT_EQ(cache.countRows(), 1);
        EXPECT_STREQ(cache.cellText(0, 0), "only in the wal");
        cache.setSort("x", false);
        EXPECT_TRUE(cache.reload());
    }
    EXPECT_TRUE(fileState(file) == main);
    EXPECT_TRUE(fileState(file + "-wal") == wal);
    // The -shm file is checked only for being there, since SQLite readers may update its contents.
    EXPECT_EQ(scratch.entries(), entries);
}

TEST(DatabaseConnection, BrowsingACleanlyClosedWalDatabaseLeavesNoFilesBehind)
{
    // Reading a WAL database makes SQLite create an empty -wal and a -shm; with no frames
    // of anyone else's in them they go again when the connection closes.
    ScratchFolder scratch;
    const std::string file = scratch.database("clean.db", "PRAGMA journal_mode=WAL; CREATE TABLE t(x);"
                                                          "INSERT INTO t VALUES (1);");
    // The WAL mode is stored in the main file, while the clean close has already removed the -wal
    // and -shm files.
    ASSERT_EQ(scratch.entries(), Names{"clean.db"});
    const FileState main = fileState(file);
    {
        DatabaseConnection database;
        ASSERT_TRUE(database.openFile(widen(file).c_str()));
        EXPECT_EQ(database.listTables(), Names{"t"});
        RowCache cache(database.handle(), "t", "*", "", "");
        EXPECT_STREQ(cache.cellText(0, 0), "1");
    }
    EXPECT_TRUE(fileState(file) == main);
    EXPECT_EQ(scratch.entries(), Names{"clean.db"});
}

// Regression: the catalogue query was compiled with the legacy sqlite3_prepare, which
// does not recompile after SQLITE_SCHEMA, so the listing after another program changed
// the schema came back empty.
TEST(DatabaseConnectionRegression, SchemaChangedByAnotherConnectionEmptiedTheNextListing)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", "CREATE TABLE t(x);");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    // This first listing loads the schema into the connection. Without it the connection would
    // have no outdated schema when the other one changes the file.
    ASSERT_EQ(database.listTables(), Names{"t"});
    execute(file, "CREATE TABLE u(x);");
    EXPECT_EQ(database.listTables(), (Names{"t", "u"}));
    execute(file, "DROP TABLE t;");
    EXPECT_EQ(database.listTables(), Names{"u"});
}

// Regression: with no busy wait, a write lock that another program held for a moment
// made the catalogue fail at once, and the tree showed the file without its tables.
TEST(DatabaseConnectionRegression, LockHeldForAMomentListedNoTables)
{
    ScratchFolder scratch;
    const std::string file = scratch.database("t.db", "CREATE TABLE t(x);");
    DatabaseConnection database;
    ASSERT_TRUE(database.openFile(widen(file).c_str()));
    ForeignLock lock(file);
    ASSERT_TRUE(lock.held());
    // The listing starts under the lock and has to wait until the thread lets go. The thread works
    // on lock, so it must be joined before lock goes out of scope; destroying it unjoined would
    // also end the program.
    std::thread releaser = releaseSoon(lock);
    EXPECT_EQ(database.listTables(), Names{"t"});
    releaser.join();
}

} // namespace
