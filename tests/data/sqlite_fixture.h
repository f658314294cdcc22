// Small SQLite fixtures for the data tests: a scratch folder removed afterwards,
// databases built from SQL, a log of the statements a connection runs, a lock held by
// another process, and what the process holds open.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& root() const { return folder; }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    // A database file named name holding what sql creates; returns its path.
    std::string database(const std::string& name, const std::string& sql) const;
    // A WAL-mode database whose changes from sql are still frames of its -wal file, not
    // yet checkpointed into the main file (as a writer leaves it that closes without a
    // checkpoint); returns its path.
    std::string walDatabase(const std::string& name, const std::string& sql) const;
    // Names of the entries in the folder, sorted.
    std::vector<std::string> entries() const;

private:
    std::string folder;
};

// The path as UTF-16, one unit per byte: for the ASCII paths of a scratch folder.
std::u16string widen(const std::string& ascii);

std::string readBytes(const std::string& path);

// A file's bytes and modification time, to show that something left it alone.
struct FileState {
    std::string bytes;
    std::filesystem::file_time_type modified;
    bool operator==(const FileState&) const = default;
};
FileState fileState(const std::string& path);
void writeBytes(const std::string& path, const std::string& bytes);

// Runs sql on the file at path through a connection of its own; fails the test on error.
void execute(const std::string& path, const std::string& sql);

// How many descriptors of this process are open on the file at path.
int openDescriptors(const std::string& path);

// The SQL text of every statement that runs on a connection while the log lives.
class StatementLog {
public:
    explicit StatementLog(sqlite3* connection);
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    // The texts logged since the last call.
    std::vector<std::string> take();

private:
    sqlite3* connection;
    std::vector<std::string> texts;
};

// Another process holding an exclusive lock on a database until destroyed.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& path);
    ~ForeignLock();
    ForeignLock(const ForeignLock&) = delete;
    ForeignLock& operator=(const ForeignLock&) = delete;

    bool held() const { return locked; }
    // Lets the other process end, which drops its lock; returns once it has ended.
    void release();

private:
    // A process id and pipe descriptor, or on Windows a process and pipe handle.
    std::intptr_t child = -1;
    std::intptr_t releasePipe = -1;
    bool locked = false;
};

// A thread that releases lock after a moment (50 ms, far below the connection's busy
// wait): join it before the lock goes.
std::thread releaseSoon(ForeignLock& lock);
