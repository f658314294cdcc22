// The data half of a table page: answers cell requests from one window of consecutive
// rows fetched with a single sqlite3_get_table call, replacing the window whenever a
// request falls outside it. Holds at most one window; holds a share of its connection.
// A load that fails (a writer's lock outlasting the busy wait, an interrupt, a bad file)
// is tried once for the rows asked: cell requests inside the failed rows answer "error"
// without a query until the next hint or reload tries again, so a lock of any length
// costs one busy wait per paint, not one per cell.
#pragma once

#include "data/database_connection.h"
#include "data/table_query.h"

#include <cstdint>
#include <string>
#include <vector>

class RowCache {
public:
    // Null texts are taken as empty. The table view passes "*", "" and "".
    RowCache(ConnectionHandle connection, const char* table, const char* columns, const char* filter,
             const char* sortColumn);
    virtual ~RowCache();
    RowCache(const RowCache&) = delete;
    RowCache& operator=(const RowCache&) = delete;

    // Rows in the table, counted afresh by every call; 0 when the count fails.
    std::int32_t countRows() const;

    // Names of the table's columns from a one-row probe; empty for a table without
    // rows or a failed probe. One list shared by every row cache, refilled by the
    // next call of any of them.
    const std::vector<std::string>& columnNames() const;

    // Loads a window covering first to last unless the current one already does;
    // true when a window was loaded. A hint inside the rows of a failed reload or of an
    // interrupted load does not try again: the paint that follows a failed sort, or an
    // interrupt the user asked for, shows "error" instead of running the statement again.
    bool cacheHint(std::int32_t first, std::int32_t last);

    // Whether a fetched window holds the rows first to last.
    bool holds(std::int32_t first, std::int32_t last) const;
    // Whether the table has been counted (the first successful load counts it).
    bool rowsCounted() const { return totalRows >= 0; }

    // The cell's text, null for SQL NULL, errorText for a cell that cannot be given.
    // Valid until the window is next dropped.
    const char* cellText(std::int32_t row, std::int32_t column);

    // Sets the order of later fetches; fetches nothing.
    void setSort(const char* column, bool ascending);
    bool isAscending() const { return query.ascending; }

    // Refetches the current bounds in the query's order (after a failed load, the rows that
    // load asked for); true when the table has rows.
    bool reload();

protected:
    // Header row of resultColumns names, then resultRows rows of resultColumns texts.
    char** result = nullptr;
    std::int32_t lastRow = -1; // row of the last cell request that passed the window check
    std::int32_t windowFirst = -1;
    std::int32_t windowLast = -1;  // windowFirst - 1 for an empty window
    std::int32_t windowSpan = 20;  // rows a new window reaches beyond its first; never shrinks
    std::int32_t resultRows = 0;
    std::int32_t totalRows = -1; // -1 until the first load counts the table
    std::int32_t resultColumns = 0;
    const char errorText[12] = "error";
    TableQuery query;
    ConnectionHandle connection;

private:
    // The rows of the last load that failed, answered "error" without a query until
    // the next hint or reload; empty (last below first) when there is none.
    struct FailedRows {
        std::int32_t first = 0;
        std::int32_t last = -1;
        // Carried over the next hints inside it: set by a failed reload (its paint
        // follows at once) and by an interrupt (the user asked the statement to stop).
        bool carried = false;
        bool interrupted = false;
        bool contains(std::int32_t from, std::int32_t to) const { return from >= first && to <= last; }
    };

    void dropWindow();
    bool loadWindow(std::int32_t lo, std::int32_t hi);
    // Counts the table into count (0 on failure); the count query's result code.
    int countTable(std::int32_t& count) const;
    static FailedRows failedRows(std::int32_t first, std::int32_t last, int code);

    FailedRows failed;
};

// sqlite3_get_table of a page text on connection, the library's error message freed
// unread; a sorted page (keeping keptRows of the table's totalRows while it sorts) with
// its temporary rows in memory when they fit in half the heap budget, else, and after
// running out of memory, in a temporary file for that statement alone. Between
// statements the connection keeps its temporary storage in memory. Its result code.
int runPageQuery(const ConnectionHandle& connection, const std::string& text, bool sorted, std::int32_t keptRows,
                 std::int32_t totalRows, char*** table, int* rows, int* columns);

// The leading decimal digits of text as a count. Saturates at INT32_MAX instead of
// overflowing; 0 when text is null or starts with no digit.
std::int32_t leadingCount(const char* text);
