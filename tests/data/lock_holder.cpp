// A process of its own that holds an exclusive lock on a database: opens argv[1], takes
// the lock, writes "1" (or "0" when it could not) and keeps the lock until its standard
// input closes.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char** argv)
{
    sqlite3* connection = nullptr;
    const bool locked = argc == 2 && sqlite3_open(argv[1], &connection) == SQLITE_OK &&
                        sqlite3_exec(connection, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    std::fputs(locked ? "1" : "0", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    sqlite3_close(connection);
    return locked ? 0 : 1;
}
