// Database bytes through the table data: the bytes become a file in a scratch folder,
// which is opened, listed, and browsed as a table page browses it (columns, count,
// hints, cells, sorted both ways by each column). The file and its folder must be as
// they were afterwards; anything else aborts, as a fault of the viewer that promises
// to write nothing.
#include "data/database_connection.h"
#include "data/row_cache.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Bounds on the work one input may ask for, so one input stays quick. Values are
// limited to 1 MB: a value within the heap budget but hundreds of MB long (a
// generated zeroblob) takes seconds to fill with zeros, which is slow, not wrong; the
// budget itself is tested with such a file in the row cache's tests.
constexpr int valueLimit = 1 << 20;
constexpr std::size_t tablesBrowsed = 4;
constexpr std::size_t columnsSorted = 3;
constexpr std::int32_t rowsRead = 30;

// A folder of this process's own, removed when the process ends normally.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "quorbelix-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    const fs::path& path() const { return folder; }

private:
    fs::path folder;
};

const fs::path& scratchFolder()
{
    static const ScratchFolder folder;
    return folder.path();
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

[[noreturn]] void changed(const char* what)
{
    std::fprintf(stderr, "database_fuzz: browsing changed the %s\n", what);
    std::abort();
}

// What a table page does with its table, in the order the list view asks.
void browse(const ConnectionHandle& connection, const std::string& table)
{
    RowCache cache(connection, table.c_str(), "*", "", "");
    const std::vector<std::string> columns = cache.columnNames();
    const std::int32_t rows = cache.countRows();
    const auto readCells = [&](std::int32_t first) {
        cache.cacheHint(first, first + 15);
        for (std::int32_t row = first; row < std::min(rows, first + rowsRead); ++row)
            for (std::int32_t column = 0; column <= static_cast<std::int32_t>(columns.size()); ++column)
                static_cast<void>(cache.cellText(row, column));
    };
    readCells(0);
    readCells(std::max(0, rows - 10));
    for (std::size_t column = 0; column < std::min(columns.size(), columnsSorted); ++column)
        for (const bool ascending : {true, false}) {
            cache.setSort(columns[column].c_str(), ascending);
            cache.reload();
            readCells(0);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path file = scratchFolder() / "input.db";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const std::string before = contents(file);
    const std::vector<std::string> folderBefore = entries(scratchFolder());
    {
        DatabaseConnection database;
        const std::string name = file.string();
        const std::u16string path(name.begin(), name.end());
        database.openFile(path.c_str());
        if (database.handle())
            sqlite3_limit(database.handle().get(), SQLITE_LIMIT_LENGTH, valueLimit);
        const std::vector<std::string> tables = database.listTables();
        for (std::size_t i = 0; i < std::min(tables.size(), tablesBrowsed); ++i)
            browse(database.handle(), tables[i]);
    }
    if (contents(file) != before)
        changed("database file");
    if (entries(scratchFolder()) != folderBefore)
        changed("folder");
    fs::remove(file);
    return 0;
}
