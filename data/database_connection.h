// The one open database and its list of tables. The connection is shared: the holder
// and every row cache lent it keep it open, and sqlite3_close runs when the last of
// them lets go, so no page ever reads through a closed connection.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct sqlite3;

// A share of an SQLite connection; empty when there is none. Closed with sqlite3_close
// when the last share is released.
using ConnectionHandle = std::shared_ptr<sqlite3>;

class DatabaseConnection {
public:
    DatabaseConnection() = default;
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // Lets go of the held connection, then opens the file at path (created empty when
    // it does not exist). True when sqlite3_open succeeded; after a failure the handle
    // is whatever sqlite3_open stored, and a path with an unpaired surrogate fails
    // before the disk is touched, leaving no handle.
    bool openFile(const char16_t* path);

    // Lets go of the held connection; the handle is empty afterwards.
    void closeConnection();

    // The held connection (empty when none), to be lent to each new row cache.
    ConnectionHandle handle() const { return connection; }

    // Names of the main database's tables in byte order, without those whose name
    // begins with "sqlite". No names without a connection or when the catalogue
    // cannot be read; the names read before a step error.
    std::vector<std::string> listTables() const;

private:
    ConnectionHandle connection;
};
