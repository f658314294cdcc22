// What SQLite's own settings give the statements a table page runs on a big table, side
// by side in one run: bare SQLite at its defaults, the program's connection as it opens
// it, and the program's connection with one setting changed. Each figure is one
// statement in a fresh process (SQLite's caches cold, the file warm in the operating
// system's cache after a warm-up run), the variants taking turns run after run. The
// program's variants run a page as its row cache does (runPageQuery).
//
// Call flow: main -> ensureItemsDatabase -> for each statement, each run, each variant:
//   runChild (fork + exec --child) -> childMain: open the variant's connection, run the
//   statement with sqlite3_get_table, print its time, result code and SQLite's peak heap
//   -> print min / median / max and the median's ratio to bare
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
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char tableName[] = "items";

volatile std::int64_t progressLook = 0; // what the progress handler variant reads, kept

// ---- connections ----------------------------------------------------------------------

struct Variant {
    const char* name;
    bool program; // opened by DatabaseConnection::openFile, else sqlite3_open_v2 read-only
    const char* setting; // a PRAGMA run after opening, or null
    bool noHeapLimit = false;
    bool noMutex = false;          // bare only: SQLITE_OPEN_NOMUTEX
    bool noMemoryStatistics = false; // SQLITE_CONFIG_MEMSTATUS 0 before SQLite starts
    bool progressHandler = false;  // a handler every 1000 instructions that reads the clock
};

const std::vector<Variant>& variants()
{
    static const std::vector<Variant> all = {
        {"bare SQLite, defaults", false, nullptr},
        {"program", true, nullptr},
        {"program, mmap_size=0", true, "PRAGMA mmap_size=0"},
        {"program, no heap limit", true, nullptr, true},
        {"program + threads=4", true, "PRAGMA threads=4"},
        {"program + cache_size 64 MiB", true, "PRAGMA cache_size=-65536"},
        {"program + temp_store=FILE", true, "PRAGMA temp_store=FILE"},
        {"bare, SQLITE_OPEN_NOMUTEX", false, nullptr, false, true},
        {"bare, memory statistics off", false, nullptr, false, false, true},
        {"program + progress handler/1000", true, nullptr, false, false, false, true},
    };
    return all;
}

// The text of one statement kind for a table of `rows` rows, as the row cache builds it.
std::string statementText(const std::string& kind, std::int64_t rows)
{
    const auto total = static_cast<std::int32_t>(rows);
    TableQuery query{tableName, "*", "", "", true};
    if (kind == "count")
        return query.countText();
    if (kind == "end")
        return query.pageText(total - 21, total - 1);
    query.orderColumn = "name";
    if (kind == "sort")
        return query.pageText(total / 2, total / 2 + 20);
    if (kind == "sort-end")
        return query.pageText(total - 21, total - 1);
    bench::fail("unknown statement " + kind);
}

const char* describe(const std::string& kind)
{
    if (kind == "count")
        return "COUNT(*)";
    if (kind == "end")
        return "End: the last 21 rows";
    if (kind == "sort")
        return "sort by name, 21 rows at the middle";
    return "End after the sort: the last 21 rows by name";
}

int childMain(const std::string& path, std::size_t variantIndex, const std::string& kind, std::int64_t tableRows)
{
    const std::string text = statementText(kind, tableRows);
    const Variant& variant = variants().at(variantIndex);
    if (variant.noMemoryStatistics)
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    DatabaseConnection program;
    sqlite3* bare = nullptr;
    sqlite3* connection = nullptr;
    if (variant.program) {
        const std::u16string wide(path.begin(), path.end());
        if (!program.openFile(wide.c_str()))
            bench::fail("cannot open " + path);
        connection = program.handle().get();
        if (variant.noHeapLimit) {
            sqlite3_hard_heap_limit64(0);
            sqlite3_soft_heap_limit64(0);
        }
    } else {
        if (sqlite3_open_v2(path.c_str(), &bare, SQLITE_OPEN_READONLY | (variant.noMutex ? SQLITE_OPEN_NOMUTEX : 0),
                            nullptr) != SQLITE_OK)
            bench::fail("cannot open " + path);
        connection = bare;
    }
    if (variant.setting)
        sqlite3_exec(connection, variant.setting, nullptr, nullptr, nullptr);
    if (variant.progressHandler)
        sqlite3_progress_handler(
            connection, 1000,
            [](void*) {
                progressLook = std::chrono::steady_clock::now().time_since_epoch().count();
                return 0;
            },
            nullptr);
    const auto start = std::chrono::steady_clock::now();
    char** table = nullptr;
    int rows = 0;
    int columns = 0;
    // The program runs a page as its row cache does (a sort's temporary rows in memory or
    // in a file); bare SQLite as sqlite3_get_table alone.
    const bool sorted = kind == "sort" || kind == "sort-end";
    const auto total = static_cast<std::int32_t>(tableRows);
    const std::int32_t kept = kind == "sort" ? total / 2 + 21 : total;
    const int code = variant.program && kind != "count"
                         ? runPageQuery(program.handle(), text, sorted, kept, total, &table, &rows, &columns)
                         : sqlite3_get_table(connection, text.c_str(), &table, &rows, &columns, nullptr);
    const double milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    sqlite3_free_table(table);
    std::printf("%.3f %d %lld\n", milliseconds, code, static_cast<long long>(sqlite3_memory_highwater(0)));
    sqlite3_close(bare);
    return 0;
}

struct Sample {
    double milliseconds = 0;
    int code = 0;
    long long heapPeak = 0;
};

Sample runChild(const char* self, const std::string& path, std::size_t variant, const std::string& kind,
                std::int64_t rows)
{
    const std::string text = bench::outputOfProcess(
        self, {self, "--child", path, std::to_string(variant), kind, std::to_string(rows)});
    Sample sample;
    if (std::sscanf(text.c_str(), "%lf %d %lld", &sample.milliseconds, &sample.code, &sample.heapPeak) != 3)
        bench::fail("a measuring process failed");
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::vector<std::string> split(const char* list)
{
    std::vector<std::string> parts;
    for (const char* part = list; *part;) {
        const char* comma = std::strchr(part, ',');
        parts.emplace_back(part, comma ? comma : part + std::strlen(part));
        part = comma ? comma + 1 : part + std::strlen(part);
    }
    return parts;
}

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: settings_bench [--cache FOLDER] [--rows N] [--runs N] [--statements LIST] [--variants LIST]\n"
                 "  rows default 10000000; runs default 3; statements from count,end,sort,sort-end (default all);\n"
                 "  variants are indexes into the list printed at the start (default all; 0 is bare SQLite).\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 6 && std::strcmp(argv[1], "--child") == 0)
        return childMain(argv[2], std::strtoul(argv[3], nullptr, 10), argv[4], std::strtoll(argv[5], nullptr, 10));
    fs::path folder = bench::defaultCacheFolder();
    std::int64_t rows = 10000000;
    int runs = 3;
    std::vector<std::string> kinds = {"count", "end", "sort", "sort-end"};
    std::vector<std::size_t> chosen;
    for (std::size_t index = 0; index < variants().size(); ++index)
        chosen.push_back(index);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            usage();
        const char* value = argv[++i];
        if (option == "--cache")
            folder = value;
        else if (option == "--rows")
            rows = std::max<std::int64_t>(100, std::strtoll(value, nullptr, 10));
        else if (option == "--runs")
            runs = std::max(1, std::atoi(value));
        else if (option == "--statements")
            kinds = split(value);
        else if (option == "--variants") {
            chosen.clear();
            for (const std::string& index : split(value))
                if (std::strtoul(index.c_str(), nullptr, 10) < variants().size())
                    chosen.push_back(std::strtoul(index.c_str(), nullptr, 10));
        } else
            usage();
    }
    if (std::find(chosen.begin(), chosen.end(), 0) == chosen.end())
        chosen.insert(chosen.begin(), 0); // every ratio is to bare SQLite
    const std::string path = fs::absolute(bench::ensureItemsDatabase(folder, rows)).string();
    std::printf("settings bench: SQLite %s, %" PRId64 " rows (%.0f MiB), %d runs per figure, each a fresh process\n",
                sqlite3_libversion(), rows, static_cast<double>(fs::file_size(path)) / 1048576.0, runs);
    for (std::size_t index : chosen)
        std::printf("  variant %zu: %s\n", index, variants()[index].name);
    for (const std::string& kind : kinds) {
        const std::string text = statementText(kind, rows);
        std::printf("\n%s\n  %s\n", describe(kind), text.c_str());
        std::printf("  %-30s %10s %10s %10s %7s %10s  %s\n", "variant", "min ms", "median", "max", "ratio",
                    "heap MiB", "result");
        std::fflush(stdout);
        runChild(argv[0], path, 1, kind, rows); // warms the operating system's cache
        std::vector<std::vector<Sample>> samples(variants().size());
        for (int run = 0; run < runs; ++run)
            for (std::size_t index : chosen)
                samples[index].push_back(runChild(argv[0], path, index, kind, rows));
        std::vector<double> bare;
        for (const Sample& sample : samples[0])
            bare.push_back(sample.milliseconds);
        for (std::size_t index : chosen) {
            std::vector<double> times;
            long long heapPeak = 0;
            int failures = 0;
            int code = SQLITE_OK;
            for (const Sample& sample : samples[index]) {
                times.push_back(sample.milliseconds);
                heapPeak = std::max(heapPeak, sample.heapPeak);
                if (sample.code != SQLITE_OK) {
                    ++failures;
                    code = sample.code;
                }
            }
            const auto [least, most] = std::minmax_element(times.begin(), times.end());
            std::printf("  %-30s %10.1f %10.1f %10.1f %7.3f %10.1f  %s\n", variants()[index].name, *least,
                        median(times), *most, median(times) / median(bare), static_cast<double>(heapPeak) / 1048576.0,
                        failures ? sqlite3_errstr(code) : "ok");
            std::fflush(stdout);
        }
    }
    return 0;
}
