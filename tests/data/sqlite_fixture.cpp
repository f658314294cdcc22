// The data tests' fixtures: real files in a fresh temporary folder, nothing left behind.
#include "sqlite_fixture.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

// Builds throwaway SQLite files, watches what a connection runs and lets a second process hold a
// lock. A scratch folder owns its directory from constructor to destructor, and the database
// builders write into it through connections they close before returning the path. The log and the
// lock are tied to their own lifetimes too: one registers a trace hook on a connection it does not
// own, the other keeps a child process and the pipe that ends it. The connection must therefore
// outlive its log, and a thread from releaseSoon must be joined before its lock is destroyed.
ScratchFolder::ScratchFolder()
{
    std::string pattern = (fs::temp_directory_path() / "quorbelix-data-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer,
    // and afterwards pattern holds the real folder name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    folder = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

std::string ScratchFolder::database(const std::string& name, const std::string& sql) const
{
    const std::string file = path(name);
    execute(file, sql);
    return file;
}

std::string ScratchFolder::walDatabase(const std::string& name, const std::string& sql) const
{
    const std::string file = path(name);
    sqlite3* connection = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK) << file;
    // With automatic checkpoints off, no commit in sql can move frames into the main file, however
    // many pages it writes.
    const std::string script = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; " + sql;
    EXPECT_EQ(sqlite3_exec(connection, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    // Closing the last connection normally checkpoints and deletes the -wal file; this setting has
    // to be in place before the close to keep it.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(connection);
    return file;
}

std::vector<std::string> ScratchFolder::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::u16string widen(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

FileState fileState(const std::string& path)
{
    std::error_code ignored;
    return {readBytes(path), fs::last_write_time(path, ignored)};
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void execute(const std::string& path, const std::string& sql)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK) << path;
    char* message = nullptr;
    const int code = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message);
    // The message is copied before SQLite's buffer is freed, and the code is asserted only after
    // the close, because a failing ASSERT returns at once and would skip the cleanup.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(connection);
    ASSERT_EQ(code, SQLITE_OK) << text;
}

int openDescriptors(const std::string& path)
{
    // The links under /proc/self/fd show resolved paths, so a path through a symbolic link has to
    // be resolved before it can match.
    const fs::path target = fs::weakly_canonical(path);
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        // Sockets and pipes read as names that match no file, and a link that cannot be read
        // yields an empty path instead of an exception.
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == target)
            ++count;
    }
    return count;
}

StatementLog::StatementLog(sqlite3* connection) : connection(connection)
{
    sqlite3_trace_v2(
        connection, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* text) {
            // The text belongs to SQLite and is only good during the callback, so it is copied
            // into the log.
            static_cast<StatementLog*>(context)->texts.emplace_back(static_cast<const char*>(text));
            return 0;
        },
        this);
}

StatementLog::~StatementLog()
{
    sqlite3_trace_v2(connection, 0, nullptr, nullptr);
}

std::vector<std::string> StatementLog::take()
{
    return std::exchange(texts, {});
}

ForeignLock::ForeignLock(const std::string& path)
{
    // A fresh process, not a fork of this one: it must share no SQLite state with us.
    int ready[2];
    int hold[2];
    // A failed pipe leaves child and releasePipe at -1 and locked false, so held() reports false
    // and release() does nothing.
    if (pipe(ready) != 0)
        return;
    if (pipe(hold) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    child = fork();
    if (child == 0) {
        dup2(hold[0], STDIN_FILENO);
        dup2(ready[1], STDOUT_FILENO);
        // The child must drop its copy of hold[1]: while any write end is open, its standard input
        // never reaches end of file when the parent closes the pipe.
        for (const int descriptor : {ready[0], ready[1], hold[0], hold[1]})
            close(descriptor);
        execl(QUORBELIX_LOCK_HOLDER, QUORBELIX_LOCK_HOLDER, path.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit skips the exit handlers and stdio buffers inherited
        // from the test process.
        _exit(127);
    }
    close(ready[1]);
    close(hold[0]);
    releasePipe = hold[1];
    char answer = 0;
    // The read blocks until the child answers or ends. Since the parent has closed its own
    // ready[1], a child that dies early gives end of file, a read of 0 and locked false.
    locked = child > 0 && read(ready[0], &answer, 1) == 1 && answer == '1';
    close(ready[0]);
}

ForeignLock::~ForeignLock()
{
    release();
}

void ForeignLock::release()
{
    // The pipe is closed before the wait, as the child is waiting for that; the other order could
    // block forever. Resetting both members to -1 makes a second call, such as the destructor's,
    // harmless.
    if (releasePipe >= 0)
        close(releasePipe);
    releasePipe = -1;
    if (child > 0)
        waitpid(child, nullptr, 0);
    child = -1;
}

std::thread releaseSoon(ForeignLock& lock)
{
    return std::thread([&lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        lock.release();
    });
}
