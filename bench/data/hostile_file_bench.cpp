// Peak resident memory of showing a tiny hostile file: 8 KB holding three rows of a
// table whose three generated columns are each zeroblob(500000000). Builds the file in
// a scratch folder, runs what a table page runs (columns, count, hint, every cell),
// prints each answer and the process's peak RSS (VmHWM), and removes the folder.
#include "data/database_connection.h"
#include "data/row_cache.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr char hostileSchema[] = R"(
    CREATE TABLE t(id INTEGER PRIMARY KEY,
                   a AS (zeroblob(500000000)), b AS (zeroblob(500000000)), c AS (zeroblob(500000000)));
    INSERT INTO t(id) VALUES (1), (2), (3);)";

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "hostile_file_bench: %s\n", what);
    std::exit(2);
}

std::string peakResident()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return line.substr(6);
    return "unknown";
}

void build(const std::string& file)
{
    sqlite3* connection = nullptr;
    if (sqlite3_open(file.c_str(), &connection) != SQLITE_OK ||
        sqlite3_exec(connection, hostileSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(connection));
    sqlite3_close(connection);
}

} // namespace

int main()
{
    std::string pattern = (fs::temp_directory_path() / "quorbelix-hostile-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        fail("mkdtemp failed");
    const std::string file = pattern + "/hostile.db";
    build(file);
    std::printf("file: %ju bytes\n", static_cast<std::uintmax_t>(fs::file_size(file)));
    std::printf("peak RSS after building: %s\n", peakResident().c_str());
    {
        DatabaseConnection database;
        const std::u16string path(file.begin(), file.end());
        if (!database.openFile(path.c_str()))
            fail("open failed");
        RowCache cache(database.handle(), "t", "*", "", "");
        std::printf("columns: %zu, rows: %d, hint loaded: %d\n", cache.columnNames().size(), cache.countRows(),
                    cache.cacheHint(0, 2) ? 1 : 0);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) {
                const char* text = cache.cellText(row, column);
                std::printf("cell %d,%d: \"%s\"\n", row, column, text ? text : "(null)");
            }
    }
    std::printf("peak RSS: %s\n", peakResident().c_str());
    fs::remove_all(pattern);
    return 0;
}
