// The data layer's benchmark: for each table size, the row cache's operations timed
// side by side with the bare SQLite calls that run the same SQL texts, and the peak
// resident memory of each size measured in a fresh child process.
//
// Call flow: main -> ensureDatabase (build once, cached) -> for each size:
//   measure(operation) alternates ours/bare runs -> median, ratio
//   peakMemory -> fork + exec of this program with --child -> runSequence -> VmHWM
#include "data/database_connection.h"
#include "data/row_cache.h"
#include "data/table_query.h"
#include "bench_databases.h"

#include <sqlite3.h>


#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The bare side spells this name out in its SQL literals (pageSql, the probe, the count), so a new
// name has to go into those as well.
constexpr char tableName[] = "items";
// Both ends are inclusive: 0 to 20 is 21 rows, which pageSql turns into LIMIT 21 OFFSET 0.
constexpr std::int32_t hintFirst = 0;
constexpr std::int32_t hintLast = 20;

// ---- the two sides ------------------------------------------------------------------

std::u16string widen(const std::string& path)
{
    // Cache paths are taken as ASCII/UTF-8 bytes; widen byte by byte only when ASCII.
    for (const char byte : path)
        if (static_cast<unsigned char>(byte) > 127)
            bench::fail("the cache path must be ASCII: " + path);
    // The loop above hands any byte over 127 to bench::fail; below that, one byte is exactly one
    // UTF-16 unit, so a plain copy is a correct conversion.
    return std::u16string(path.begin(), path.end());
}

// Both row numbers are inclusive, so rows 50 to 70 become LIMIT 21 OFFSET 50. The order clause
// must bring its own leading space, because none stands between the table name and it. Spacing
// matters, down to the two blanks after LIMIT: main compares this text exactly with TableQuery's.
std::string pageSql(std::int32_t first, std::int32_t last, const char* order)
{
    char text[256];
    std::snprintf(text, sizeof text, "SELECT * FROM \"items\"%s LIMIT  %d OFFSET %d;", order, last - first + 1, first);
    return text;
}

// What a table page does: open, list, headings, item count, first hint.
struct OurPage {
    // Declared before the cache, so it is destroyed after it: the cache never outlives the
    // connection whose handle it was given.
    DatabaseConnection database;
    std::unique_ptr<RowCache> cache;
    std::int32_t rows = 0;

    // This whole constructor is the timed part of the opening operation and untimed set-up for the
    // others. A step added here needs its counterpart in BarePage, or the opening ratio compares
    // unequal work.
    explicit OurPage(const std::string& path)
    {
        database.openFile(widen(path).c_str());
        const std::vector<std::string> tables = database.listTables();
        if (std::find(tables.begin(), tables.end(), tableName) == tables.end())
            bench::fail("no table items in " + path);
        cache = std::make_unique<RowCache>(database.handle(), tableName, "*", "", "");
        const std::vector<std::string> headings = cache->columnNames();
        if (headings.size() != 4)
            bench::fail("unexpected columns in " + path);
        rows = cache->countRows();
        cache->cacheHint(hintFirst, hintLast);
    }
};

// The same SQL texts through the library directly.
struct BarePage {
    sqlite3* database = nullptr;
    // Result of the latest fetch, owned here. The pointer fetch returns points into it and dies
    // with the next fetch or with the page.
    char** window = nullptr;
    std::int32_t rows = 0;

    explicit BarePage(const std::string& path)
    {
        sqlite3_open(path.c_str(), &database);
        static const char catalogue[] = "SELECT name FROM sqlite_master \t\t\t\tWHERE type='table' \t\t\t\tORDER BY name";
        std::vector<std::string> tables;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare(database, catalogue, sizeof catalogue - 1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        // A failed prepare leaves the statement null, and finalizing null does nothing, so this
        // line serves both outcomes before the variable is reused.
        sqlite3_finalize(statement);
        // Headings are gathered only once a row has arrived, so an empty table yields none and
        // ends in the column check below.
        static const char probe[] = "SELECT * FROM \"items\" LIMIT 1";
        std::vector<std::string> headings;
        if (sqlite3_prepare(database, probe, sizeof probe - 1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                headings.emplace_back(sqlite3_column_name(statement, column));
        sqlite3_finalize(statement);
        if (tables.empty() || headings.size() != 4)
            bench::fail("unexpected catalogue in " + path);
        rows = count();
        count(); // the row cache counts again on its first load
        // Clipped to the last row: a table of 10 rows asks for rows 0 to 9, LIMIT 10, instead of
        // 21.
        fetch(pageSql(hintFirst, std::min(hintLast, rows - 1), ""));
    }
    ~BarePage()
    {
        // Frees the last window, or nothing if it is null. Every statement has been finalized by
        // now, which sqlite3_close requires before it will release the connection.
        sqlite3_free_table(window);
        sqlite3_close(database);
    }
    std::int32_t count()
    {
        char** table = nullptr;
        int rowCount = 0;
        int columnCount = 0;
        std::int32_t result = 0;
        // sqlite3_get_table returns one flat array with the headings first: table[0] is the
        // column's heading and table[1] the number. On failure the result stays 0.
        if (sqlite3_get_table(database, "SELECT COUNT(*) FROM \"items\";", &table, &rowCount, &columnCount,
                              nullptr) == SQLITE_OK &&
            rowCount == 1)
            result = static_cast<std::int32_t>(std::atoll(table[1]));
        sqlite3_free_table(table);
        return result;
    }
    // Runs the query and returns column 1 of its first row, the same cell the row cache is asked
    // for. With 4 columns, entries 0 to 3 are headings, 4 is the row's column 0 and 5 its column
    // 1. Returns null when the query fails or finds no row.
    const char* fetch(const std::string& text)
    {
        sqlite3_free_table(window);
        window = nullptr;
        int rowCount = 0;
        int columnCount = 0;
        if (sqlite3_get_table(database, text.c_str(), &window, &rowCount, &columnCount, nullptr) != SQLITE_OK ||
            rowCount < 1)
            return nullptr;
        return window[columnCount + 1];
    }
};

// ---- operations ---------------------------------------------------------------------

struct Operation {
    const char* name;
    // Each side: untimed set-up on a page, then the timed part.
    std::function<void(OurPage&)> ours;
    std::function<void(BarePage&)> bare;
    // When set, runOnce times the page's constructor and calls neither function.
    bool timesOpening = false;
};

// A write to a volatile cannot be optimized away, so the results stored here have to be produced.
volatile std::uintptr_t sink;

std::vector<Operation> operations()
{
    auto cellAt = [](bool last) {
        return Operation{
            last ? "cell at the last row" : "cell at the middle row",
            [last](OurPage& page) {
                const std::int32_t row = last ? page.rows - 1 : page.rows / 2;
                sink = reinterpret_cast<std::uintptr_t>(page.cache->cellText(row, 1));
            },
            [last](BarePage& page) {
                const std::int32_t row = last ? page.rows - 1 : page.rows / 2;
                // Fetches up to 21 rows starting at the wanted one. With 100000 rows the middle
                // gives LIMIT 21 OFFSET 50000, while the last row is clipped to LIMIT 1 OFFSET
                // 99999.
                sink = reinterpret_cast<std::uintptr_t>(page.fetch(pageSql(row, std::min(row + 20, page.rows - 1), "")));
            }};
    };
    // The column goes to the row cache and the order text to the bare side, so both must describe
    // the same sort. The check in main covers only the name column's text.
    auto sortBy = [](const char* column, const char* order, const char* name) {
        return Operation{
            name, [column](OurPage& page) {
                page.cache->setSort(column, false);
                sink = page.cache->reload();
            },
            [order](BarePage& page) {
                sink = reinterpret_cast<std::uintptr_t>(page.fetch(pageSql(hintFirst, hintLast, order)));
            }};
    };
    return {
        Operation{"open + list + columns + count + hint", [](OurPage&) {}, [](BarePage&) {}, true},
        cellAt(false),
        cellAt(true),
        sortBy("name", " ORDER BY \"name\" DESC ", "sort text column desc + reload"),
        sortBy("id", " ORDER BY \"id\" DESC ", "sort key desc + reload"),
    };
}

double elapsed(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

template <typename Page>
double runOnce(const std::string& path, const std::function<void(Page&)>& timed, bool timesOpening)
{
    if (timesOpening) {
        const auto start = std::chrono::steady_clock::now();
        double milliseconds = 0;
        {
            // The clock is read inside this scope, before the page is destroyed, so closing the
            // database is not counted.
            Page page(path);
            milliseconds = elapsed(start);
        }
        return milliseconds;
    }
    // A new page for each run, so no run profits from rows or a sort order left in an earlier
    // page.
    Page page(path);
    const auto start = std::chrono::steady_clock::now();
    timed(page);
    return elapsed(start);
}

// Takes a copy because it sorts. An even count averages the two middle values: 1, 2, 4, 9 gives 3.
// There must be at least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs ours and bare alternately after one warm-up each: at least minimumRuns pairs,
// more for quick operations while the whole loop, set-up included, stays under two
// seconds.
std::pair<double, double> measure(const std::string& path, const Operation& operation, int minimumRuns)
{
    runOnce<OurPage>(path, operation.ours, operation.timesOpening);
    runOnce<BarePage>(path, operation.bare, operation.timesOpening);
    std::vector<double> ours;
    std::vector<double> bare;
    const auto start = std::chrono::steady_clock::now();
    // The minimum wins over both limits: with 5, a slow operation still gets 5 pairs after two
    // seconds, and a quick one stops at 201. Pairing the sides lets a drift in the machine's speed
    // touch both alike.
    while (static_cast<int>(ours.size()) < minimumRuns || (elapsed(start) < 2000 && ours.size() < 201)) {
        ours.push_back(runOnce<OurPage>(path, operation.ours, operation.timesOpening));
        bare.push_back(runOnce<BarePage>(path, operation.bare, operation.timesOpening));
    }
    return {median(ours), median(bare)};
}

// ---- peak memory --------------------------------------------------------------------

// In the child: every operation once on one side, then the peak.
int runChild(const std::string& path, const std::string& side)
{
    for (const Operation& operation : operations()) {
        if (side == "ours")
            runOnce<OurPage>(path, operation.ours, operation.timesOpening);
        else
            runOnce<BarePage>(path, operation.bare, operation.timesOpening);
    }
    // peakMemoryKiB parses these two numbers from the start of the output, so nothing may be
    // printed before them.
    std::printf("%ld %ld\n", bench::residentPeakKiB(), bench::statusKiB("RssAnon"));
    return 0;
}

// The child's peak resident memory and its private memory at the end, KiB. The peak
// counts the pages of the memory-mapped database file the child read, which are the
// system's file cache; the private figure is what the child itself holds.
std::pair<long, long> peakMemoryKiB(const std::string& path, const char* side)
{
    // A process's peak never falls, so each figure needs a new process. The first argument fills
    // argv[0], which gives the child the four arguments main tests for.
    const std::string text = bench::outputOfProcess("/proc/self/exe", {"data_bench", "--child", path, side});
    // Stays at -1 for a figure that cannot be read from the child's output.
    std::pair<long, long> figures{-1, -1};
    std::sscanf(text.c_str(), "%ld %ld", &figures.first, &figures.second);
    return figures;
}

void usage()
{
    std::fprintf(stderr,
                 "usage: data_bench [--cache FOLDER] [--runs N] [--sizes N,N,...]\n"
                 "  FOLDER defaults to $XDG_CACHE_HOME/quorbelix-bench or ~/.cache/quorbelix-bench;\n"
                 "  sizes default to 100000,1000000,10000000; at least N runs per figure (default 5).\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the option loop, which would reject --child as unknown.
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argv[2], argv[3]);

    fs::path folder = bench::defaultCacheFolder();
    int runs = 5;
    std::vector<std::int64_t> sizes = {100000, 1000000, 10000000};
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            usage();
        const char* value = argv[++i];
        if (option == "--cache") {
            folder = value;
        } else if (option == "--runs") {
            // Text that is not a number reads as 0 and is raised to 1, so median always gets a
            // value.
            runs = std::max(1, std::atoi(value));
        } else if (option == "--sizes") {
            sizes.clear();
            for (const char* part = value; *part;) {
                char* end = nullptr;
                const long long size = std::strtoll(part, &end, 10);
                // The upper limit keeps row numbers, and the row + 20 of the cell operations,
                // within 32 bits.
                if (end == part || size < 1 || size > 2000000000)
                    usage();
                sizes.push_back(size);
                // Stray text is caught on the next turn: in "5x" the scan resumes at x, reads no
                // digits and ends in usage.
                part = *end == ',' ? end + 1 : end;
            }
        } else {
            usage();
        }
    }

    // Stops the run if TableQuery's wording has changed, since the ratios mean something only
    // while both sides execute the same text.
    const TableQuery sorted{tableName, "*", "", "name", false};
    if (sorted.pageText(hintFirst, hintLast) != pageSql(hintFirst, hintLast, " ORDER BY \"name\" DESC "))
        bench::fail("the bare calls no longer run the row cache's SQL text");

    std::printf("SQLite %s, cache %s, median of at least %d runs (ms)\n\n", sqlite3_libversion(), folder.c_str(),
                runs);
    std::vector<std::pair<std::int64_t, long>> peaks;
    double worstRatio = 0;
    for (const std::int64_t size : sizes) {
        const std::string path = fs::absolute(bench::ensureItemsDatabase(folder, size)).string();
        std::printf("%-" PRId64 " rows, %.0f MiB file\n", size, static_cast<double>(fs::file_size(path)) / 1048576.0);
        std::printf("  %-40s %12s %12s %7s\n", "operation", "row cache", "bare SQLite", "ratio");
        for (const Operation& operation : operations()) {
            const auto [ours, bare] = measure(path, operation, runs);
            // Above 1 the row cache is slower: 10.5 ms against 10 ms is 1.05, just at the goal.
            const double ratio = ours / bare;
            worstRatio = std::max(worstRatio, ratio);
            std::printf("  %-40s %12.3f %12.3f %7.3f\n", operation.name, ours, bare, ratio);
            std::fflush(stdout);
        }
        const auto [oursPeak, oursPrivate] = peakMemoryKiB(path, "ours");
        const auto [barePeak, barePrivate] = peakMemoryKiB(path, "bare");
        // Keeps the private figure, since the peak includes mapped file pages and so can grow with
        // the table.
        peaks.emplace_back(size, oursPrivate);
        std::printf("  %-40s %9.2f MiB %8.2f MiB\n", "peak resident memory (with mapped file)", oursPeak / 1024.0,
                    barePeak / 1024.0);
        std::printf("  %-40s %9.2f MiB %8.2f MiB\n\n", "private memory at the end", oursPrivate / 1024.0,
                    barePrivate / 1024.0);
        std::fflush(stdout);
    }
    std::printf("worst ratio %.3f (goal at most 1.05)\n", worstRatio);
    if (peaks.size() > 1) {
        // Despite their names, smallPeak and largePeak hold private memory. The sizes are the
        // first and last in the order given, not sorted.
        const auto [smallest, smallPeak] = peaks.front();
        const auto [largest, largePeak] = peaks.back();
        std::printf("private memory %" PRId64 " rows vs %" PRId64 " rows: %+.2f MiB (goal within 2 MiB)\n", largest,
                    smallest, (largePeak - smallPeak) / 1024.0);
    }
    // The goals are only printed; missing them does not change the exit code.
    return 0;
}
