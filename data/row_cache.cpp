// Window loading and cell lookup. Invariant: result is null or holds the rows
// windowFirst..windowLast of the page order, (resultRows + 1) * resultColumns entries.
// Row arithmetic that could pass INT32_MAX is widened and saturated.
#include "data/row_cache.h"

#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

namespace {

constexpr std::int32_t maxRow = std::numeric_limits<std::int32_t>::max();

// Adds in 64 bits and clamps, so a request near the top of the range stays positive: 2147483640 +
// 20 gives 2147483647 instead of wrapping to a negative row.
std::int32_t saturatedSum(std::int32_t a, std::int32_t b)
{
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), maxRow));
}

// sqlite3_get_table on connection, or a failure without a query when there is none.
// The library's error message is freed unread.
int getTable(const ConnectionHandle& connection, const std::string& text, char*** table, int* rows, int* columns)
{
    *table = nullptr;
    *rows = 0;
    *columns = 0;
    // The outputs are already null and zero here, so a caller may free or test them without
    // looking at the code first.
    if (!connection)
        return SQLITE_MISUSE;
    char* message = nullptr;
    const int code = sqlite3_get_table(connection.get(), text.c_str(), table, rows, columns, &message);
    sqlite3_free(message);
    return code;
}

// A sorted page keeps its offset plus its limit rows, whole, in a temporary b-tree
// while it sorts. Connections hold that b-tree in memory, about twice as fast as in a
// temporary file with SQLite's small cache for it; a sort whose rows would not fit in
// half the heap budget runs with a temporary file instead (a deep sort of a big table
// needs more than the whole budget), and so does a retry of one that ran out of memory.
constexpr std::int64_t sortInMemoryBytes = DatabaseConnection::heapBudget / 2;
// So few rows fit unless each is huge, which the retry in a file is there for; the sort
// near the top of a table is not slowed by looking at the file's size.
constexpr std::int32_t rowsAlwaysSortedInMemory = 1000;

// The rows' size as a temporary b-tree holds them, from the file's bytes per row: a
// record of every column and the sort key, measured at about 1.3 times the file's share.
bool sortFitsInMemory(sqlite3* database, std::int32_t keptRows, std::int32_t totalRows)
{
    const char* name = sqlite3_db_filename(database, "main");
    if (!name || !*name || totalRows <= 0)
        return true;
    std::error_code error;
    std::uintmax_t bytes = std::filesystem::file_size(name, error);
    if (error)
        return false;
    const std::uintmax_t walBytes = std::filesystem::file_size(sqlite3_filename_wal(name), error);
    if (!error)
        bytes += walBytes;
    const double perRow = static_cast<double>(bytes) / totalRows * 1.5 + 16;
    return perRow * keptRows <= static_cast<double>(sortInMemoryBytes);
}

void setTemporaryStorageInFile(sqlite3* database, bool inFile)
{
    sqlite3_exec(database, inFile ? "PRAGMA temp_store=FILE" : "PRAGMA temp_store=MEMORY", nullptr, nullptr,
                 nullptr);
}

} // namespace

int runPageQuery(const ConnectionHandle& connection, const std::string& text, bool sorted, std::int32_t keptRows,
                 std::int32_t totalRows, char*** table, int* rows, int* columns)
{
    if (!connection || !sorted)
        return getTable(connection, text, table, rows, columns);
    if (keptRows <= rowsAlwaysSortedInMemory || sortFitsInMemory(connection.get(), keptRows, totalRows)) {
        const int code = getTable(connection, text, table, rows, columns);
        if (code != SQLITE_NOMEM)
            return code;
    }
    setTemporaryStorageInFile(connection.get(), true);
    const int code = getTable(connection, text, table, rows, columns);
    setTemporaryStorageInFile(connection.get(), false);
    return code;
}

// An interrupt stays in force over later hints inside its rows; any other failure is
// tried again by the next hint.
RowCache::FailedRows RowCache::failedRows(std::int32_t first, std::int32_t last, int code)
{
    const bool interrupted = code == SQLITE_INTERRUPT;
    return FailedRows{first, last, interrupted, interrupted};
}

std::int32_t leadingCount(const char* text)
{
    std::int64_t count = 0;
    for (; text && *text >= '0' && *text <= '9'; ++text) {
        count = count * 10 + (*text - '0');
        // Tested after every digit, so count is below INT32_MAX before each multiplication and the
        // 64-bit product cannot overflow. "42 rows" gives 42 and "-5" gives 0.
        if (count >= maxRow)
            return maxRow;
    }
    return static_cast<std::int32_t>(count);
}

RowCache::RowCache(ConnectionHandle connection, const char* table, const char* columns, const char* filter,
                   const char* sortColumn)
    : query{table ? table : "", columns ? columns : "", filter ? filter : "", sortColumn ? sortColumn : "", true},
      connection(std::move(connection))
{
}

RowCache::~RowCache()
{
    dropWindow();
}

int RowCache::countTable(std::int32_t& count) const
{
    char** table = nullptr;
    int rows = 0;
    int columns = 0;
    const int code = getTable(connection, query.countText(), &table, &rows, &columns);
    count = code == SQLITE_OK && rows == 1 && columns >= 1 && table[1] ? leadingCount(table[1]) : 0;
    sqlite3_free_table(table);
    return code;
}

std::int32_t RowCache::countRows() const
{
    std::int32_t count = 0;
    countTable(count);
    return count;
}

const std::vector<std::string>& RowCache::columnNames() const
{
    static std::vector<std::string> names;
    names.clear();
    if (!connection)
        return names;
    const std::string text = query.columnProbeText();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    // The step must yield a row before the names are read, which is why a table without rows gives
    // an empty list.
    if (sqlite3_prepare_v2(connection.get(), text.c_str(), static_cast<int>(text.size()), &statement, &tail) ==
            SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const int count = sqlite3_column_count(statement);
        for (int index = 0; index < count; ++index) {
            const char* name = sqlite3_column_name(statement, index);
            // Copied because the name belongs to the statement and dies with sqlite3_finalize.
            names.emplace_back(name ? name : "");
        }
    }
    sqlite3_finalize(statement);
    return names;
}

// Leaves windowFirst and windowLast as they were, so after a failed load a row can pass the window
// check while result is null; cellText tests for that.
void RowCache::dropWindow()
{
    if (result)
        sqlite3_free_table(result);
    result = nullptr;
    resultRows = 0;
    resultColumns = 0;
}

// A count that fails is not stored: the next load counts again, so a table first loaded
// during a writer's lock shows its rows once the lock goes.
bool RowCache::loadWindow(std::int32_t lo, std::int32_t hi)
{
    dropWindow();
    failed = {};
    lo = std::max(lo, 0);
    hi = std::max(hi, 0);
    if (totalRows < 0) {
        std::int32_t count = 0;
        if (const int code = countTable(count); code != SQLITE_OK) {
            failed = failedRows(lo, hi, code);
            return false;
        }
        totalRows = count;
    }
    if (hi < lo || lo > totalRows)
        return false;
    if (hi >= totalRows)
        hi = totalRows - 1;
    windowSpan = std::max(windowSpan, hi - lo);
    int rows = 0;
    int columns = 0;
    const int code =
        runPageQuery(connection, query.pageText(lo, hi), !query.orderColumn.empty(), hi + 1, totalRows, &result, &rows,
                     &columns);
    if (code != SQLITE_OK) {
        assert(!result);
        failed = failedRows(lo, hi, code);
        return false;
    }
    resultRows = rows;
    resultColumns = columns;
    windowFirst = lo;
    windowLast = hi;
    return true;
}

bool RowCache::holds(std::int32_t first, std::int32_t last) const
{
    return result != nullptr && first >= windowFirst && last <= windowLast;
}

bool RowCache::cacheHint(std::int32_t first, std::int32_t last)
{
    if (holds(first, last))
        return false;
    if (failed.carried && failed.contains(first, last)) {
        failed.carried = failed.interrupted;
        return false;
    }
    last = std::max(last, saturatedSum(first, windowSpan));
    return loadWindow(first, last);
}

const char* RowCache::cellText(std::int32_t row, std::int32_t column)
{
    if (row < 0 || column < 0)
        return errorText;
    if (row < windowFirst || row > windowLast) {
        if (failed.contains(row, row))
            return errorText;
        const bool loaded = row > lastRow ? loadWindow(row, saturatedSum(row, windowSpan))
                                          : loadWindow(row - windowSpan, row);
        if (!loaded)
            return errorText;
    }
    lastRow = row;
    const std::int32_t k = row - windowFirst + 1;
    if (!result || k > resultRows || column >= resultColumns)
        return errorText;
    return result[static_cast<std::size_t>(k) * static_cast<std::size_t>(resultColumns) +
                  static_cast<std::size_t>(column)];
}

void RowCache::setSort(const char* column, bool ascending)
{
    query.orderColumn = column ? column : "";
    query.ascending = ascending;
}

// After a failed load the rows asked for last are reloaded, not the window held before
// it: those are the rows on screen, which the paint after the sort asks for again.
bool RowCache::reload()
{
    const bool afterFailure = failed.last >= failed.first;
    if (!loadWindow(afterFailure ? failed.first : windowFirst, afterFailure ? failed.last : windowLast))
        failed.carried = true;
    return totalRows > 0; // a count that failed is no rows, as countRows answers
}
