// The benchmarks' shared table files and memory reading; see bench_databases.h.
#include "bench_databases.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace bench {

// Exits with status 2. When this happens inside a measuring process, that nonzero status makes
// outputOfProcess fail in the parent too.
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(2);
}

// ---- databases ----------------------------------------------------------------------

fs::path defaultCacheFolder()
{
    // A variable that is set but empty counts as unset, so the next choice is tried.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        return fs::path(cache) / "quorbelix-bench";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".cache" / "quorbelix-bench";
    return fs::temp_directory_path() / "quorbelix-bench";
}

namespace {

// A xorshift generator: the same starting state gives the same sequence on every run. The state
// must not be zero, because shifts and XORs of zero stay zero.
struct Random {
    std::uint64_t state;
    std::uint64_t next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    std::string letters(std::size_t count)
    {
        std::string text(count, 'a');
        for (char& letter : text)
            letter = static_cast<char>('a' + next() % 26);
        return text;
    }
};

// SQLITE_DONE passes as well, since that is what stepping a finished INSERT returns.
void check(int code, sqlite3* database, const char* what)
{
    if (code != SQLITE_OK && code != SQLITE_DONE)
        fail(std::string(what) + ": " + sqlite3_errmsg(database));
}

} // namespace


// items(id INTEGER PRIMARY KEY, name 8-20 letters, price REAL, note 40 letters), built
// in one transaction through one prepared insert, then renamed into place so that an
// interrupted build is never taken for a finished one.
fs::path ensureItemsDatabase(const fs::path& folder, std::int64_t rows)
{
    // The row count is part of the name, so each size has its own file. An existing file is
    // returned without looking inside, so a change to the table's contents needs a new name.
    const fs::path file = folder / ("items-v1-" + std::to_string(rows) + ".db");
    if (fs::exists(file))
        return file;
    fs::create_directories(folder);
    const fs::path partial = file.string() + ".partial";
    // A partial file left by an interrupted build already holds the table, and CREATE TABLE would
    // fail on it.
    fs::remove(partial);
    std::fprintf(stderr, "building %s ...\n", file.c_str());
    sqlite3* database = nullptr;
    check(sqlite3_open(partial.c_str(), &database), database, "open");
    check(sqlite3_exec(database,
                       "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                       "CREATE TABLE items(id INTEGER PRIMARY KEY, name TEXT, price REAL, note TEXT);"
                       "BEGIN;",
                       nullptr, nullptr, nullptr),
          database, "create");
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(database, "INSERT INTO items VALUES (?, ?, ?, ?)", -1, &insert, nullptr), database,
          "prepare");
    // Seeded from the row count, so rebuilding a size gives the same rows. The order of the draws
    // below is part of that result.
    Random random{0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(rows)};
    for (std::int64_t id = 0; id < rows; ++id) {
        // The remainder is 0 to 12, which gives lengths of 8 to 20.
        const std::string name = random.letters(8 + random.next() % 13);
        const std::string note = random.letters(40);
        sqlite3_bind_int64(insert, 1, id);
        sqlite3_bind_text(insert, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        // Whole cents: a remainder of 123456 becomes 1234.56, and the largest price is 9999.99.
        sqlite3_bind_double(insert, 3, static_cast<double>(random.next() % 1000000) / 100.0);
        sqlite3_bind_text(insert, 4, note.c_str(), static_cast<int>(note.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(insert), database, "insert");
        // SQLite refuses new bindings on a stepped statement until it is reset.
        sqlite3_reset(insert);
    }
    // An unfinalised statement would make sqlite3_close return busy and leave the file open.
    sqlite3_finalize(insert);
    check(sqlite3_exec(database, "COMMIT;", nullptr, nullptr, nullptr), database, "commit");
    sqlite3_close(database);
    fs::rename(partial, file);
    return file;
}

long statusKiB(const char* field)
{
    // The colon makes the whole field name match. strtol then skips the blanks and stops at the
    // unit, so "VmHWM:   5120 kB" gives 5120.
    const std::string prefix = std::string(field) + ":";
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

long residentPeakKiB() { return statusKiB("VmHWM"); }


std::string outputOfProcess(const char* program, const std::vector<std::string>& arguments)
{
    int output[2];
    if (pipe(output) != 0)
        fail("pipe");
    // These pointers borrow the strings in arguments, and execv needs the null at the end.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child < 0)
        fail("fork");
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execv(program, argv.data());
        // Reached only if execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the parent, and 127 is reported as a failure below.
        _exit(127);
    }
    // While the parent held this write end open, read would never see the end of the output.
    close(output[1]);
    std::string text;
    char buffer[128];
    ssize_t got = 0;
    // Reading to the end comes before waitpid, because a child blocked on a full pipe would never
    // exit.
    while ((got = read(output[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(std::string("a measuring process failed: ") + program);
    return text;
}

} // namespace bench
