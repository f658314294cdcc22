// The data tests' fixtures: real files in a fresh temporary folder, nothing left behind.
#include "sqlite_fixture.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder()
{
    std::random_device random;
    // Up to 100 random names are tried. The loop stops as soon as folder is set, so an empty
    // folder afterwards means that every attempt failed.
    for (int attempt = 0; attempt < 100 && folder.empty(); ++attempt) {
        fs::path candidate = fs::temp_directory_path() / ("quorbelix-data-" + std::to_string(random()));
        std::error_code error;
        // create_directory returns true only when it made the directory itself. A name that
        // already exists gives false without an error, so another run's folder is not adopted and
        // later deleted by the destructor.
        if (fs::create_directory(candidate, error))
            folder = candidate.generic_string();
    }
    if (folder.empty())
        throw std::runtime_error("no scratch folder could be made");
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload reports a failed removal here instead of throwing filesystem_error
    // out of a destructor.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// The assertions in execute return from execute alone, so the path comes back even when sql
// failed; the test is then already marked as failed.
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
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
    // return the path.
    EXPECT_EQ(sqlite3_open(file.c_str(), &connection), SQLITE_OK) << file;
    const std::string script = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; " + sql;
    EXPECT_EQ(sqlite3_exec(connection, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(connection);
    // Closing the last connection normally checkpoints and deletes the -wal file. This switch must
    // be set before the close to keep the frames there.
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(connection);
    return file;
}

std::vector<std::string> ScratchFolder::entries() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator yields entries in no specified order, so sorting lets a test compare the
    // whole list.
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
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

FileState fileState(const std::string& path)
{
    std::error_code ignored;
    // On failure last_write_time returns the smallest time value instead of throwing.
    return {readBytes(path), fs::last_write_time(path, ignored)};
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the bytes can be
    // read back straight after the call.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void execute(const std::string& path, const std::string& sql)
{
    sqlite3* connection = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &connection), SQLITE_OK) << path;
    char* message = nullptr;
    const int code = sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, &message);
    // message stays null on success. The text is copied before sqlite3_free releases it.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(connection);
    // Checked last, because a failing ASSERT returns at once and would skip the free and the close
    // above.
    ASSERT_EQ(code, SQLITE_OK) << text;
}

#ifdef _WIN32
// Windows cannot list a process's handles to a file; a file some handle keeps open
// refuses to be opened without sharing, which tells 0 from at least 1.
int openDescriptors(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return 0;
    }
    // Any other error, such as a missing file, counts as not open.
    return GetLastError() == ERROR_SHARING_VIOLATION ? 1 : 0;
}
#else
int openDescriptors(const std::string& path)
{
    // The links under /proc/self/fd name resolved paths, so symbolic links in path have to be
    // resolved before comparing.
    const fs::path target = fs::weakly_canonical(path);
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // If the link cannot be read, the result is an empty path, which does not match. Pipes and
        // sockets have link texts that are no file's path.
        if (fs::read_symlink(entry.path(), error) == target)
            ++count;
    }
    return count;
}
#endif

StatementLog::StatementLog(sqlite3* connection) : connection(connection)
{
    // SQLite keeps the address of this log as the callback's context, which is why the class
    // cannot be copied. A connection has one trace callback, so a second log on it would replace
    // the first.
    sqlite3_trace_v2(
        connection, SQLITE_TRACE_STMT,
        [](unsigned, void* context, void*, void* text) {
            static_cast<StatementLog*>(context)->texts.emplace_back(static_cast<const char*>(text));
            return 0;
        },
        this);
}

StatementLog::~StatementLog()
{
    // An empty mask and a null callback end the tracing before texts is destroyed. The connection
    // must still be open here.
    sqlite3_trace_v2(connection, 0, nullptr, nullptr);
}

std::vector<std::string> StatementLog::take()
{
    return std::exchange(texts, {});
}

#ifdef _WIN32
ForeignLock::ForeignLock(const std::string& path)
{
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readyRead = nullptr, readyWrite = nullptr, holdRead = nullptr, holdWrite = nullptr;
    if (!CreatePipe(&readyRead, &readyWrite, &inherited, 0))
        return;
    if (!CreatePipe(&holdRead, &holdWrite, &inherited, 0)) {
        CloseHandle(readyRead);
        CloseHandle(readyWrite);
        return;
    }
    // Our two ends must not be inherited. If the child held a copy of holdWrite, closing ours
    // would not bring its standard input to an end.
    SetHandleInformation(readyRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(holdWrite, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = holdRead;
    startup.hStdOutput = readyWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    std::string command = "\"" QUORBELIX_LOCK_HOLDER "\" \"" + path + "\"";
    bool started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // The child has its own copies by now. Keeping readyWrite open here would leave the read below
    // waiting forever if the child ended without answering.
    CloseHandle(readyWrite);
    CloseHandle(holdRead);
    releasePipe = reinterpret_cast<std::intptr_t>(holdWrite);
    if (started) {
        CloseHandle(process.hThread);
        child = reinterpret_cast<std::intptr_t>(process.hProcess);
    }
    char answer = 0;
    DWORD read = 0;
    // Blocks until the child writes a byte or its end of the pipe closes. Only the byte '1' counts
    // as a lock obtained.
    locked = started && ReadFile(readyRead, &answer, 1, &read, nullptr) && read == 1 && answer == '1';
    CloseHandle(readyRead);
}

ForeignLock::~ForeignLock()
{
    release();
}

void ForeignLock::release()
{
    // The pipe is closed before the wait, since its end is the child's signal to finish. The -1
    // values make a second call, such as the destructor's, do nothing.
    if (releasePipe != -1)
        CloseHandle(reinterpret_cast<HANDLE>(releasePipe));
    releasePipe = -1;
    if (child != -1) {
        WaitForSingleObject(reinterpret_cast<HANDLE>(child), INFINITE);
        CloseHandle(reinterpret_cast<HANDLE>(child));
    }
    child = -1;
}
#else
ForeignLock::ForeignLock(const std::string& path)
{
    // A fresh process, not a fork of this one: it must share no SQLite state with us.
    int ready[2];
    int hold[2];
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
        // Standard input and output now hold the needed ends. A copy of hold[1] left in the child
        // would keep its own input from ever ending.
        for (const int descriptor : {ready[0], ready[1], hold[0], hold[1]})
            close(descriptor);
        execl(QUORBELIX_LOCK_HOLDER, QUORBELIX_LOCK_HOLDER, path.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and stream buffers copied
        // from the parent, and the parent's read then sees the end of the pipe.
        _exit(127);
    }
    close(ready[1]);
    close(hold[0]);
    releasePipe = hold[1];
    char answer = 0;
    // After a failed fork child is -1, and the read is not tried.
    locked = child > 0 && read(ready[0], &answer, 1) == 1 && answer == '1';
    close(ready[0]);
}

ForeignLock::~ForeignLock()
{
    release();
}

void ForeignLock::release()
{
    if (releasePipe >= 0)
        close(static_cast<int>(releasePipe));
    releasePipe = -1;
    // The guard matters, as waitpid with -1 would wait for whichever child of the test process
    // ends.
    if (child > 0)
        waitpid(static_cast<pid_t>(child), nullptr, 0);
    child = -1;
}
#endif

// The thread uses lock by reference and release has no locking of its own, so the caller must not
// call release until it has joined the thread.
std::thread releaseSoon(ForeignLock& lock)
{
    return std::thread([&lock] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        lock.release();
    });
}
