// Opening, closing and the catalogue query. Every statement here is a SELECT; the
// statement is finalised on every path.
#include "data/database_connection.h"

#include "data/text_converter.h"

#include <sqlite3.h>

#include <cstring>

namespace {

constexpr char catalogueText[] = "SELECT name FROM sqlite_master \t\t\t\tWHERE type='table' \t\t\t\tORDER BY name";

ConnectionHandle share(sqlite3* database)
{
    if (!database)
        return {};
    return ConnectionHandle(database, [](sqlite3* held) { sqlite3_close(held); });
}

} // namespace

bool DatabaseConnection::openFile(const char16_t* path)
{
    connection.reset();
    const std::optional<std::string> fileName = toUtf8(path);
    if (!fileName)
        return false;
    sqlite3* opened = nullptr;
    const int result = sqlite3_open(fileName->c_str(), &opened);
    connection = share(opened);
    return result == SQLITE_OK;
}

void DatabaseConnection::closeConnection()
{
    connection.reset();
}

std::vector<std::string> DatabaseConnection::listTables() const
{
    std::vector<std::string> names;
    if (!connection)
        return names;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare(connection.get(), catalogueText, static_cast<int>(sizeof catalogueText - 1), &statement,
                        &tail) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (name && std::strncmp(name, "sqlite", 6) != 0)
                names.emplace_back(name);
        }
    }
    sqlite3_finalize(statement);
    return names;
}
