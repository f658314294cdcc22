// Makes the sample database a first user opens with File > Open: a table of a million
// rows, one with NULLs, a table and a column whose names hold quotes, spaces and
// Latin-1 bytes, and an empty table. Run by tools/run-viewer.sh when the file is
// missing; the viewer itself writes no files. --rows gives the big table another
// size (the measurements open one of ten million rows); the rest stays as it is.
//   make_sample_database [--rows N] <path>   (refuses to touch an existing file)
#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Names are stored as the bytes the viewer shows one character each (ISO 8859-1):
// 0xE9 is é, 0xE8 è.
constexpr long long defaultRows = 1000000;
// The list view counts rows in an int.
constexpr long long mostRows = 2147483647;

constexpr const char* numbersScript =
    "BEGIN;"
    "CREATE TABLE numbers(id INTEGER PRIMARY KEY, name TEXT, square INTEGER, half REAL, parity TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %lld)"
    " INSERT INTO numbers SELECT i, printf('number %%07d', i), i * i, i / 2.0,"
    " CASE WHEN i %% 2 = 0 THEN 'even' ELSE 'odd' END FROM n;";

constexpr const char* otherTablesScript =
    "CREATE TABLE people(name TEXT, born INTEGER, city TEXT, email TEXT);"
    "INSERT INTO people VALUES ('Ada', 1815, 'London', NULL), ('Blaise', 1623, NULL, NULL),"
    " ('Grace', 1906, 'New York', 'grace@example.org'), ('Alan', 1912, 'London', NULL),"
    " (NULL, NULL, NULL, NULL), ('Edsger', 1930, 'Rotterdam', 'ewd@example.org');"
    "CREATE TABLE \"caf\xE9 \"\"menu\"\" items\"(\"pri\xE8re 'du jour'\" TEXT, \"price in \xA3\" REAL);"
    "INSERT INTO \"caf\xE9 \"\"menu\"\" items\" VALUES ('cr\xEApe', 3.5), ('g\xE2teau', 4.25), (NULL, 1);"
    "CREATE TABLE empty(note TEXT, amount INTEGER);"
    "COMMIT;";

// The row count of --rows: a whole number from 1 to mostRows, or 0 when it is not one.
long long parseRows(const char* text)
{
    errno = 0;
    char* end = nullptr;
    long long rows = std::strtoll(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || rows < 1 || rows > mostRows)
        return 0;
    return rows;
}

std::string scriptFor(long long rows)
{
    char numbers[512];
    std::snprintf(numbers, sizeof numbers, numbersScript, rows);
    return std::string(numbers) + otherTablesScript;
}

int usage()
{
    std::fprintf(stderr, "usage: make_sample_database [--rows N] <path>   (N from 1 to %lld)\n", mostRows);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    long long rows = defaultRows;
    if (argc == 4 && std::strcmp(argv[1], "--rows") == 0) {
        rows = parseRows(argv[2]);
        if (rows == 0)
            return usage();
        argv += 2;
        argc -= 2;
    }
    if (argc != 2)
        return usage();
    std::error_code error;
    if (std::filesystem::exists(argv[1], error)) {
        std::fprintf(stderr, "make_sample_database: %s exists already; left as it is\n", argv[1]);
        return 1;
    }
    sqlite3* database = nullptr;
    if (sqlite3_open(argv[1], &database) != SQLITE_OK) {
        std::fprintf(stderr, "make_sample_database: cannot create %s\n", argv[1]);
        sqlite3_close(database);
        return 1;
    }
    char* message = nullptr;
    int result = sqlite3_exec(database, scriptFor(rows).c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK)
        std::fprintf(stderr, "make_sample_database: %s\n", message != nullptr ? message : "failed");
    sqlite3_free(message);
    sqlite3_close(database);
    if (result != SQLITE_OK)
        std::filesystem::remove(argv[1], error);
    return result == SQLITE_OK ? 0 : 1;
}
