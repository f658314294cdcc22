// The cost and the answer of keeping the windows alive while a statement works: the
// table page's statements with the program's progress watcher (KeepWindowsAliveWhileBusy
// on the headless host, asked every DatabaseConnection::progressInterval steps) side by
// side with the same statements without one, A B A B; the watcher's calls per statement
// and the cost of one call; and the time from an Esc taken during a deep sort to the
// interrupted statement returning, at several points of the sort.
// The picture's return after an expose during the sort is measured on a real display:
// tests/smoke/run-busy-sort-smoke.sh.
//
// Call flow: main -> ensureItemsDatabase -> for each statement: timed(watched), timed(plain)
//   alternately -> min/median/max and the median ratio; callCost; escapeToReturn ->
//   busy steps that press Esc once the sort has run a given time
#include "data/database_connection.h"
#include "data/row_cache.h"
#include "bench_databases.h"
#include "busy_thread.h"
#include "host/headless/headless_host.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Spread {
    double min, median, max;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {values.front(), median, values.back()};
}

std::u16string widen(const std::string& path) { return std::u16string(path.begin(), path.end()); }

int watcherCalls = 0;

bool programWatcher()
{
    ++watcherCalls;
    return KeepWindowsAliveWhileBusy() != FALSE;
}

// A page on items, its connection opened with the program's watcher or with none.
struct Page {
    DatabaseConnection database;
    std::unique_ptr<RowCache> cache;
    std::int32_t rows = 0;

    Page(const std::string& path, bool watched)
    {
        if (watched)
            database.setProgressWatcher(programWatcher);
        if (!database.openFile(widen(path).c_str()))
            bench::fail("cannot open " + path);
        cache = std::make_unique<RowCache>(database.handle(), "items", "*", "", "");
        rows = cache->countRows();
        cache->cacheHint(0, 20);
    }
};

struct Statement {
    const char* name;
    std::function<void(Page&)> run;
};

volatile std::uintptr_t sink;

std::vector<Statement> statements()
{
    return {
        {"count", [](Page& page) { sink = static_cast<std::uintptr_t>(page.cache->countRows()); }},
        {"window at the last row",
         [](Page& page) { sink = reinterpret_cast<std::uintptr_t>(page.cache->cellText(page.rows - 1, 1)); }},
        {"sort by name, window at the middle",
         [](Page& page) {
             page.cache->cacheHint(page.rows / 2, page.rows / 2 + 20);
             page.cache->setSort("name", false);
             sink = page.cache->reload();
         }},
    };
}

double timed(const std::string& path, bool watched, const Statement& statement)
{
    Page page(path, watched);
    const auto start = Clock::now();
    statement.run(page);
    return millisecondsSince(start);
}

void compare(const std::string& path, int runs)
{
    std::printf("  %-36s %-26s %-26s %s\n", "statement (ms: min median max)", "with the watcher", "without",
                "ratio of medians, calls");
    for (const Statement& statement : statements()) {
        timed(path, true, statement);
        timed(path, false, statement);
        std::vector<double> watched;
        std::vector<double> plain;
        int calls = 0;
        for (int run = 0; run < runs; ++run) {
            watcherCalls = 0;
            watched.push_back(timed(path, true, statement));
            calls = watcherCalls;
            plain.push_back(timed(path, false, statement));
        }
        const Spread a = spreadOf(watched);
        const Spread b = spreadOf(plain);
        std::printf("  %-36s %8.2f %8.2f %8.2f  %8.2f %8.2f %8.2f  %.4f, %d\n", statement.name, a.min, a.median, a.max,
                    b.min, b.median, b.max, a.median / b.median, calls);
        std::fflush(stdout);
    }
}

// One call of the watcher while nothing is due (the thread polled a moment ago): what
// every call but one in ten milliseconds costs.
void callCost()
{
    constexpr int calls = 10000000;
    std::vector<double> perCall;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            sink = static_cast<std::uintptr_t>(programWatcher());
        perCall.push_back(millisecondsSince(start) * 1e6 / calls);
    }
    const Spread cost = spreadOf(perCall);
    std::vector<double> clockReads;
    for (int round = 0; round < 5; ++round) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            sink = static_cast<std::uintptr_t>(Clock::now().time_since_epoch().count());
        clockReads.push_back(millisecondsSince(start) * 1e6 / calls);
    }
    const Spread clock = spreadOf(clockReads);
    std::printf("  one watcher call on the headless host: min %.1f median %.1f max %.1f ns; the GTK host reads "
                "the monotonic clock as well: min %.1f median %.1f max %.1f ns a read\n",
                cost.min, cost.median, cost.max, clock.min, clock.median, clock.max);
}

// Esc once the sort has run `after` ms: from the busy step that presses it to the
// statement's return, in ms.
double escapeToReturn(platform::headless::HeadlessHost& host, const std::string& path, double after)
{
    Page page(path, true);
    page.cache->cacheHint(page.rows / 2, page.rows / 2 + 20);
    page.cache->setSort("name", false);
    host.pollEvents(); // the thread took its messages just before the sort
    Clock::time_point start = Clock::now();
    Clock::time_point pressed{};
    bool returned = false;
    // Each service call moves the virtual clock by the interval (so that each reads the
    // display) until Esc is pressed.
    std::function<void(platform::headless::HeadlessHost&)> step = [&](platform::headless::HeadlessHost& busy) {
        if (returned)
            return;
        busy.advanceClock(platform::busyTimeDelay);
        if (pressed == Clock::time_point{} && millisecondsSince(start) >= after) {
            busy.pressKey(VK_ESCAPE);
            pressed = Clock::now();
            return;
        }
        busy.addBusyStep(step);
    };
    host.addBusyStep(step);
    page.cache->reload();
    returned = true;
    const double milliseconds = pressed == Clock::time_point{} ? -1 : millisecondsSince(pressed);
    host.pollEvents();
    while (host.busyStepsLeft() > 0)
        host.serviceBusyTime(); // steps left over from a sort that ended first
    return milliseconds;
}

void escapes(platform::headless::HeadlessHost& host, const std::string& path, int runs)
{
    Page probe(path, false);
    probe.cache->cacheHint(probe.rows / 2, probe.rows / 2 + 20);
    probe.cache->setSort("name", false);
    const auto start = Clock::now();
    probe.cache->reload();
    const double sortTime = millisecondsSince(start);
    std::printf("  the sort alone: %.0f ms\n", sortTime);
    for (const double share : {0.25, 0.5, 0.75, 0.95}) {
        std::vector<double> values;
        for (int run = 0; run < runs; ++run) {
            const double value = escapeToReturn(host, path, sortTime * share);
            if (value >= 0)
                values.push_back(value);
        }
        if (values.empty()) {
            std::printf("  Esc at %2.0f%% of the sort: the sort ended first\n", share * 100);
            continue;
        }
        const Spread spread = spreadOf(values);
        std::printf("  Esc at %2.0f%% of the sort to its return: min %.1f median %.1f max %.1f ms (goal under 100)\n",
                    share * 100, spread.min, spread.median, spread.max);
        std::fflush(stdout);
    }
}

void usage()
{
    std::fprintf(stderr, "usage: busy_time_bench [--cache FOLDER] [--runs N] [--rows N]\n"
                         "  rows default to 1000000 (the figures: 10000000); 5 runs per figure by default.\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    fs::path folder = bench::defaultCacheFolder();
    int runs = 5;
    std::int64_t rows = 1000000;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            usage();
        const char* value = argv[++i];
        if (option == "--cache")
            folder = value;
        else if (option == "--runs")
            runs = std::max(1, std::atoi(value));
        else if (option == "--rows")
            rows = std::max<std::int64_t>(100, std::atoll(value));
        else
            usage();
    }
    platform::headless::HeadlessHost host;
    const std::string path = fs::absolute(bench::ensureItemsDatabase(folder, rows)).string();
    std::printf("%" PRId64 " rows of items, %d runs each; a watcher call every %d steps\n", rows, runs,
                DatabaseConnection::progressInterval);
    compare(path, runs);
    callCost();
    escapes(host, path, runs);
    return 0;
}
