// The one open database and its list of tables. The connection is shared: the holder
// and every row cache lent it keep it open, and sqlite3_close runs when the last of
// them lets go, so no page ever reads through a closed connection.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

// A share of an SQLite connection; empty when there is none. Closed with sqlite3_close
// when the last share is released.
using ConnectionHandle = std::shared_ptr<sqlite3>;

class DatabaseConnection {
public:
    // The most SQLite may hold on the heap in this process (its hard heap limit). A
    // window of rows is held whole while the list shows a few hundred characters of
    // each cell, and an ordinary page needs a few MB (page cache 2 MB, a 41-row window
    // of 1 MB values about 90 MB with get_table's copies), so 256 MiB leaves room for
    // windows of large values while a file built to need more fails with "error".
    static constexpr std::int64_t heapBudget = std::int64_t{256} << 20;

    // Called every progressInterval steps of SQLite's virtual machine while a statement of
    // a connection opened afterwards runs; answering true interrupts the statement, which
    // then fails (SQLITE_INTERRUPT) as any failed statement does. The program keeps its
    // windows alive through it. The interval keeps the calls about a millisecond apart
    // or closer (a deep sort runs some 20 million steps a second) at a cost too small to
    // measure.
    using ProgressWatcher = std::function<bool()>;
    static constexpr int progressInterval = 10000;

    // How long a statement waits, in all, for a lock another program holds, and the sleeps
    // it waits in. A writer's commit holds its lock for a few milliseconds to a few tens
    // (two or three syncs, longer on slow disks); a quarter of a second waits that out
    // while a stall of the one UI thread stays short. Before each sleep the watcher is
    // asked as while a statement runs, so the windows stay alive through the wait, and its
    // true answer ends the wait: the statement then fails (SQLITE_BUSY) as after a lock
    // held longer than the wait, and shows "error".
    static constexpr std::chrono::milliseconds lockWait{250};
    static constexpr std::chrono::milliseconds lockWaitStep{5};

    // What a lock wait is timed by and sleeps on: the steady clock and a sleep of the
    // thread unless set otherwise (a test moves a clock of its own instead of sleeping).
    struct LockWaitClock {
        std::function<std::chrono::microseconds()> now;
        std::function<void(std::chrono::microseconds)> sleep;
    };

    DatabaseConnection() = default;
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // Lets go of the held connection, then opens the file at path (created empty when
    // it does not exist). True when sqlite3_open succeeded; after a failure the handle
    // is whatever sqlite3_open stored, and a path with an unpaired surrogate fails
    // before the disk is touched, leaving no handle.
    bool openFile(const char16_t* path);

    // The watcher of the connections openFile opens from now on; empty for none.
    void setProgressWatcher(ProgressWatcher watcher);

    // The clock of the lock waits of the connections openFile opens from now on.
    void setLockWaitClock(LockWaitClock clock);

    // Lets go of the held connection; the handle is empty afterwards.
    void closeConnection();

    // The held connection (empty when none), to be lent to each new row cache.
    ConnectionHandle handle() const { return connection; }

    // What the catalogue query gave: the main database's tables in byte order, without
    // those whose name begins with "sqlite".
    struct TableListing {
        std::vector<std::string> names; // the names read before a step error
        bool read = false;              // false when the query failed or no connection is held
    };
    TableListing readTableListing() const;

    // The names of readTableListing; none without a connection or when the catalogue
    // cannot be read, the names read before a step error.
    std::vector<std::string> listTables() const { return readTableListing().names; }

private:
    ConnectionHandle connection;
    // Shared with each connection's closing, so that it lives as long as the connection.
    std::shared_ptr<ProgressWatcher> progressWatcher;
    LockWaitClock lockWaitClock;
};
