// Opening, closing and the catalogue query. Every statement here is a SELECT; the
// statement is finalised on every path. A connection is set up as a reader of a file
// it cannot trust and must not change: untrusted-schema and defensive settings, the
// process's heap budget, a short wait for another program's lock that the progress
// watcher can end, and no checkpoint
// on close of anyone else's WAL frames.
#include "data/database_connection.h"

#include "data/text_converter.h"

#include <sqlite3.h>

#include <cstring>
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace {

constexpr char catalogueText[] = "SELECT name FROM sqlite_master \t\t\t\tWHERE type='table' \t\t\t\tORDER BY name";

// No memory map (SQLite's default, mmap_size 0): a COUNT or a deep OFFSET would run
// faster through one, but an I/O error on a mapped file is a signal that ends the
// program, and any other program that shortens the file while it is mapped causes one;
// and the mapped pages of a table walked to its end count as the program's own memory.
// Read through read(), such a file gives "error" like any failed read.

// The -wal file SQLite uses beside the database; empty when the database has no file.
std::string walPath(sqlite3* database)
{
    const char* name = sqlite3_db_filename(database, "main");
    return name && *name ? sqlite3_filename_wal(name) : std::string();
}

void applyReaderSettings(sqlite3* database)
{
    sqlite3_db_config(database, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(database, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // A sort's temporary rows in memory: the row cache moves a sort too big for the heap
    // budget to a temporary file for that statement alone.
    sqlite3_exec(database, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
}

// A -wal file that existed when the database was opened, or holds frames now, is
// someone else's: closing must neither checkpoint its frames into the main file nor
// delete it. An empty -wal that appeared because this connection read a WAL database
// is SQLite's own and goes again at close, with its -shm.
void closeReader(sqlite3* database, bool walExistedAtOpen)
{
    const std::string wal = walPath(database);
    std::error_code error;
    const bool walHoldsFrames = !wal.empty() && std::filesystem::file_size(wal, error) > 0 && !error;
    if (walExistedAtOpen || walHoldsFrames)
        sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(database);
}

int askProgressWatcher(void* watcher)
{
    return (*static_cast<DatabaseConnection::ProgressWatcher*>(watcher))() ? 1 : 0;
}

// One connection's waits for a lock: SQLite's busy handler, asked again after each sleep
// while the lock stays held (priorCalls counts the calls of the same wait).
struct LockWait {
    std::shared_ptr<DatabaseConnection::ProgressWatcher> watcher; // may be empty
    DatabaseConnection::LockWaitClock clock;
    std::chrono::microseconds started{};
};

DatabaseConnection::LockWaitClock steadyClock()
{
    return {[] {
                return std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now().time_since_epoch());
            },
            [](std::chrono::microseconds span) { std::this_thread::sleep_for(span); }};
}

// 1 to try the lock again after a sleep, 0 to give up: the wait has lasted its bound or
// the watcher asked to stop.
int waitForLock(void* context, int priorCalls)
{
    auto& wait = *static_cast<LockWait*>(context);
    const std::chrono::microseconds now = wait.clock.now();
    if (priorCalls == 0)
        wait.started = now;
    const std::chrono::microseconds left = DatabaseConnection::lockWait - (now - wait.started);
    if (left <= std::chrono::microseconds::zero())
        return 0;
    if (wait.watcher && (*wait.watcher)())
        return 0;
    wait.clock.sleep(std::min<std::chrono::microseconds>(DatabaseConnection::lockWaitStep, left));
    return 1;
}

// The watcher, when there is one, and the lock wait are kept by the share's closing:
// SQLite calls them until sqlite3_close.
ConnectionHandle share(sqlite3* database, std::shared_ptr<DatabaseConnection::ProgressWatcher> watcher,
                       const DatabaseConnection::LockWaitClock& clock)
{
    if (!database)
        return {};
    if (watcher)
        sqlite3_progress_handler(database, DatabaseConnection::progressInterval, askProgressWatcher, watcher.get());
    auto lockWait = std::make_shared<LockWait>(LockWait{watcher, clock.now && clock.sleep ? clock : steadyClock()});
    sqlite3_busy_handler(database, waitForLock, lockWait.get());
    const std::string wal = walPath(database);
    std::error_code error;
    const bool walExistedAtOpen = !wal.empty() && std::filesystem::exists(wal, error);
    return ConnectionHandle(database, [walExistedAtOpen, lockWait](sqlite3* held) {
        closeReader(held, walExistedAtOpen);
    });
}

} // namespace

bool DatabaseConnection::openFile(const char16_t* path)
{
    connection.reset();
    const std::optional<std::string> fileName = toUtf8(path);
    if (!fileName)
        return false;
    sqlite3_hard_heap_limit64(heapBudget);
    sqlite3* opened = nullptr;
    const int result = sqlite3_open(fileName->c_str(), &opened);
    if (result == SQLITE_OK)
        applyReaderSettings(opened);
    connection = share(opened, result == SQLITE_OK ? progressWatcher : nullptr, lockWaitClock);
    return result == SQLITE_OK;
}

void DatabaseConnection::setProgressWatcher(ProgressWatcher watcher)
{
    progressWatcher = watcher ? std::make_shared<ProgressWatcher>(std::move(watcher)) : nullptr;
}

void DatabaseConnection::setLockWaitClock(LockWaitClock clock)
{
    lockWaitClock = std::move(clock);
}

void DatabaseConnection::closeConnection()
{
    connection.reset();
}

DatabaseConnection::TableListing DatabaseConnection::readTableListing() const
{
    TableListing listing;
    if (!connection)
        return listing;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(connection.get(), catalogueText, static_cast<int>(sizeof catalogueText - 1), &statement,
                           &tail) == SQLITE_OK) {
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (name && std::strncmp(name, "sqlite", 6) != 0)
                listing.names.emplace_back(name);
        }
        listing.read = step == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return listing;
}
