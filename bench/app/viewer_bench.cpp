// The viewer's figures on the headless host, for items tables of 1e5, 1e6 and 1e7 rows:
// a double click on the table's tree item until its first rows are painted, Page Down,
// End, a thumb drag to the middle, a header click there until the sorted rows are
// repainted (a deep sort) and End after it — each timed side by side with bare SQLite
// at its defaults (no heap limit) running the same SQL texts (captured from the page's
// own connection while it ran) in the same run, min, median and max over the runs. The
// statements' own time inside the program (first step to end, as SQLite's profile spans
// it) is set against theirs bare; the control time is the program's time minus the bare
// statements', and the program's own part its time minus its own statements'. Then, while another process holds a write lock on the file, how long each
// Page Down, End, Home, sort and repaint keeps the interface thread, and whether the
// first action after the lock shows rows; and the peak resident memory of a fresh
// process that opens the table and scrolls to its end, for 1e5 and 1e7 rows.
//
// Call flow: main -> for each size: Viewer (frame, tree, tab window) per run ->
//   timed: trace and profile on, input, runUntilIdle, trace off -> replayBare(texts)
//   measureLock -> fork + exec --hold-lock -> actions until the lock ends -> first after
//   peakMemory -> fork + exec --child -> openAndScrollToEnd -> VmHWM
#include "bench_databases.h"
#include "host/entry/program_start.h"
#include "host/headless/headless_host.h"
#include "res/program_resources.h"
#include "toolkit/app_module.h"
#include "toolkit/reflection.h"
#include "views/auto_tab.h"
#include "views/database_tree.h"
#include "views/table_view.h"
#include "data/database_connection.h"

#include "commctrl.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using platform::headless::HeadlessHost;

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

class ReflectingFrame : public WindowObject {
public:
    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD) override
    {
        return reflectNotifications(window, message, wParam, lParam, result);
    }
    WindowClass& windowClass() override
    {
        static WindowClass frameClass = [] {
            WindowClass description;
            description.background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
            description.defaultStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN;
            return description;
        }();
        return frameClass;
    }
};

// The statements a connection runs while a trace is on, and their own time: from the
// first step to the statement's end, the span SQLite's profile reports, timed with the
// steady clock (the profile's own figure has a resolution of a millisecond).
struct StatementTrace {
    std::vector<std::string> texts;
    double profiledMilliseconds = 0;
    Clock::time_point started;
    static int onEvent(unsigned event, void* context, void* statement, void*)
    {
        auto* trace = static_cast<StatementTrace*>(context);
        if (event == SQLITE_TRACE_STMT) {
            trace->texts.emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
            trace->started = Clock::now();
        } else if (event == SQLITE_TRACE_PROFILE) {
            trace->profiledMilliseconds += milliseconds(Clock::now() - trace->started);
        }
        return 0;
    }
    void start(sqlite3* connection)
    {
        sqlite3_trace_v2(connection, SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE, &StatementTrace::onEvent, this);
    }
    static void stop(sqlite3* connection) { sqlite3_trace_v2(connection, 0, nullptr, nullptr); }
};

// The tree and the tab window side by side in a reflecting frame, over one file.
struct Viewer {
    ReflectingFrame frame;
    AutoTab tabs;
    DatabaseTree tree{&tabs};
    HeadlessHost& host;

    Viewer(HeadlessHost& headless, const std::string& path) : host(headless)
    {
        frame.create(nullptr, RECT{0, 0, 1000, 700});
        tabs.create(frame.window, RECT{200, 0, 1000, 700}, u"Tab", WS_CHILD | WS_VISIBLE | TCS_BOTTOM, 0, 10);
        tree.create(frame.window, RECT{0, 0, 200, 700}, nullptr, 0x56000026);
        std::u16string wide(path.begin(), path.end());
        if (!tree.database.openFile(wide.c_str()))
            bench::fail("cannot open " + path);
        tree.refill(wide.c_str());
        host.runUntilIdle();
    }
    ~Viewer()
    {
        DestroyWindow(frame.window);
        host.runUntilIdle();
    }
    HWND page() const { return tabs.pages.empty() ? nullptr : tabs.pages.back()->window; }
    HWND header() const { return reinterpret_cast<HWND>(SendMessageW(page(), LVM_GETHEADER, 0, 0)); }

    // Runs an input until everything it caused is painted; its time, its statements and
    // their own time.
    double timed(const std::function<void()>& input, StatementTrace& trace)
    {
        trace = {};
        trace.start(tree.database.handle().get());
        Clock::time_point start = Clock::now();
        input();
        host.runUntilIdle();
        double spent = milliseconds(Clock::now() - start);
        StatementTrace::stop(tree.database.handle().get());
        return spent;
    }
    void doubleClickTable()
    {
        auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree.window, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        auto item = reinterpret_cast<HTREEITEM>(
            SendMessageW(tree.window, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
        RECT rect{};
        std::memcpy(&rect, &item, sizeof item);
        SendMessageW(tree.window, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        host.doubleClick(tree.window, POINT{rect.left + 4, (rect.top + rect.bottom) / 2});
    }
    void dragThumbToMiddle()
    {
        RECT window{};
        GetWindowRect(page(), &window);
        RECT client{};
        GetClientRect(page(), &client);
        int barX = window.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
        int arrow = GetSystemMetrics(SM_CYVSCROLL);
        int trackTop = window.top + 1 + arrow;
        int trackBottom = window.top + 1 + client.bottom - arrow;
        host.drag(POINT{barX, trackTop + 2}, POINT{barX, (trackTop + trackBottom) / 2}, platform::MouseButton::left, 1);
    }
    void clickHeading(int column)
    {
        RECT rect{};
        SendMessageW(header(), HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&rect));
        host.click(header(), POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    }
};

// The same statements through the library directly, each as the page runs it: a table
// of text results, freed again; without the program's heap limit, which is the
// process's and would hold for the bare calls too. Their time and their profiled time.
std::pair<double, double> replayBare(sqlite3* database, const std::vector<std::string>& texts)
{
    sqlite3_hard_heap_limit64(0);
    sqlite3_soft_heap_limit64(0);
    StatementTrace trace;
    trace.start(database);
    Clock::time_point start = Clock::now();
    for (const std::string& text : texts) {
        if (text.rfind("PRAGMA", 0) == 0)
            continue; // the program's settings around a statement; bare SQLite keeps its defaults
        char** table = nullptr;
        int rows = 0;
        int columns = 0;
        sqlite3_get_table(database, text.c_str(), &table, &rows, &columns, nullptr);
        sqlite3_free_table(table);
    }
    double spent = milliseconds(Clock::now() - start);
    StatementTrace::stop(database);
    sqlite3_hard_heap_limit64(DatabaseConnection::heapBudget);
    return {spent, trace.profiledMilliseconds};
}

struct Series {
    const char* name;
    std::vector<double> ours;
    std::vector<double> bare;
    std::vector<double> oursStatements; // the statements' own time inside the program
    std::vector<double> bareStatements;
    std::vector<std::string> texts; // the statements of the last run
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void print(const Series& series)
{
    std::vector<double> ratios;
    std::vector<double> statementRatios;
    std::vector<double> control;
    std::vector<double> ownControl;
    for (std::size_t run = 0; run < series.ours.size(); ++run) {
        ownControl.push_back(series.ours[run] - series.oursStatements[run]);
        ratios.push_back(series.bare[run] > 0 ? series.ours[run] / series.bare[run] : 0);
        statementRatios.push_back(series.bareStatements[run] > 0
                                      ? series.oursStatements[run] / series.bareStatements[run]
                                      : 0);
        control.push_back(series.ours[run] - series.bare[run]);
    }
    auto [oursMin, oursMax] = std::minmax_element(series.ours.begin(), series.ours.end());
    auto [ratioMin, ratioMax] = std::minmax_element(ratios.begin(), ratios.end());
    auto [statementMin, statementMax] = std::minmax_element(statementRatios.begin(), statementRatios.end());
    auto [controlMin, controlMax] = std::minmax_element(control.begin(), control.end());
    auto [ownMin, ownMax] = std::minmax_element(ownControl.begin(), ownControl.end());
    std::printf("  %-34s %9.2f %9.2f %9.2f | %9.2f | %6.3f %6.3f %6.3f | %6.3f %6.3f %6.3f | %7.2f %7.2f %7.2f | "
                "%6.2f %6.2f %6.2f\n",
                series.name, *oursMin, median(series.ours), *oursMax, median(series.bare), *ratioMin, median(ratios),
                *ratioMax, *statementMin, median(statementRatios), *statementMax, *controlMin, median(control),
                *controlMax, *ownMin, median(ownControl), *ownMax);
}

void setUpProgram()
{
    appModule.init(GetModuleHandleW(nullptr));
    registerProgramResources(appModule.instance());
    platform::loadProgramLibraries();
}

void measureSize(const std::string& path, std::int64_t rows, int runs, int sortRuns)
{
    HeadlessHost host;
    setUpProgram();
    Series open{"double click to first rows painted", {}, {}, {}, {}, {}};
    Series pageDown{"Page Down", {}, {}, {}, {}, {}};
    Series end{"End", {}, {}, {}, {}, {}};
    Series drag{"thumb drag to the middle", {}, {}, {}, {}, {}};
    Series sort{"header click at the middle, sorted", {}, {}, {}, {}, {}};
    Series sortEnd{"End after the sort", {}, {}, {}, {}, {}};
    for (int run = 0; run < runs + 1; ++run) {
        Viewer viewer(host, path);
        // A connection of its own each run, as the program's tree opens one: both sides
        // start with SQLite's caches empty.
        sqlite3* bare = nullptr;
        sqlite3_open_v2(path.c_str(), &bare, SQLITE_OPEN_READONLY, nullptr);
        StatementTrace trace;
        auto record = [&](Series& series, const std::function<void()>& input) {
            // Odd runs replay the statements bare first (the texts of the run before, the
            // same every run), even runs after the program, so neither side always runs
            // on caches the other has just warmed.
            const bool bareFirst = run % 2 == 1 && !series.texts.empty();
            std::pair<double, double> reference;
            if (bareFirst)
                reference = replayBare(bare, series.texts);
            double ours = viewer.timed(input, trace);
            if (!bareFirst)
                reference = replayBare(bare, trace.texts);
            series.texts = trace.texts;
            auto [referenceTime, referenceStatements] = reference;
            if (run > 0) { // the first run warms the caches of both sides
                series.ours.push_back(ours);
                series.bare.push_back(referenceTime);
                series.oursStatements.push_back(trace.profiledMilliseconds);
                series.bareStatements.push_back(referenceStatements);
            }
        };
        record(open, [&] { viewer.doubleClickTable(); });
        SetFocus(viewer.page());
        host.pressKey(VK_NEXT); // the first Page Down only moves the focus to the page's last row
        host.runUntilIdle();
        record(pageDown, [&] { host.pressKey(VK_NEXT); });
        record(end, [&] { host.pressKey(VK_END); });
        host.pressKey(VK_HOME);
        host.runUntilIdle();
        host.advanceClock(1000);
        record(drag, [&] { viewer.dragThumbToMiddle(); });
        if (run <= sortRuns) { // a deep sort of 1e7 rows takes the best part of a minute
            record(sort, [&] { viewer.clickHeading(1); });
            record(sortEnd, [&] { host.pressKey(VK_END); });
        }
        sqlite3_close(bare);
    }
    std::printf("%" PRId64 " rows (%d runs after one warm-up, %d of the sorts), ms: ours min / median / max | "
                "bare median | ratio min / median / max | statements inside / bare min / median / max | "
                "control (ours - bare) min / median / max | ours - its own statements min / median / max\n",
                rows, runs, std::min(runs, sortRuns));
    for (const Series* series : {&open, &pageDown, &end, &drag, &sort, &sortEnd})
        if (!series->ours.empty())
            print(*series);
    appModule.term();
}

// ---- a writer's lock ------------------------------------------------------------------

// In the child: take an exclusive lock on the file, say "1" (or "0"), keep the lock until
// standard input closes. A fresh process, so that it shares no SQLite state with ours.
int holdLock(const std::string& path)
{
    sqlite3* database = nullptr;
    bool locked = sqlite3_open(path.c_str(), &database) == SQLITE_OK &&
                  sqlite3_exec(database, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    std::printf(locked ? "1" : "0");
    std::fflush(stdout);
    char byte = 0;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    sqlite3_close(database);
    return 0;
}

struct HeldLock {
    pid_t child = -1;
    int release = -1;
    bool held = false;
    HeldLock(const char* self, const std::string& path)
    {
        int answer[2];
        int hold[2];
        if (pipe(answer) != 0 || pipe(hold) != 0)
            bench::fail("pipe");
        child = fork();
        if (child == 0) {
            dup2(answer[1], STDOUT_FILENO);
            dup2(hold[0], STDIN_FILENO);
            close(answer[0]);
            close(hold[1]);
            execl(self, self, "--hold-lock", path.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(answer[1]);
        close(hold[0]);
        release = hold[1];
        char said = 0;
        held = read(answer[0], &said, 1) == 1 && said == '1';
        close(answer[0]);
    }
    void end()
    {
        if (release >= 0)
            close(release);
        release = -1;
        if (child > 0)
            waitpid(child, nullptr, 0);
        child = -1;
    }
    ~HeldLock() { end(); }
};

// Page Down, End, Home, a header click and a repaint, over and over while another
// process holds a write lock for lockSeconds; each action's time from its input until
// everything it caused is painted bounds the longest stall of the interface thread in
// it. Then the first action after the lock: its time, and whether it shows rows.
void measureLock(const char* self, const std::string& path, std::int64_t rows, double lockSeconds)
{
    HeadlessHost host;
    setUpProgram();
    {
        Viewer viewer(host, path);
        viewer.doubleClickTable();
        host.runUntilIdle();
        SetFocus(viewer.page());
        host.pressKey(VK_NEXT);
        host.runUntilIdle();
        struct Action {
            const char* name;
            std::function<void()> input;
            std::vector<double> stalls;
        };
        std::vector<Action> actions = {
            {"Page Down", [&] { host.pressKey(VK_NEXT); }, {}},
            {"End", [&] { host.pressKey(VK_END); }, {}},
            {"Home", [&] { host.pressKey(VK_HOME); }, {}},
            {"header click (sort)", [&] { viewer.clickHeading(1); }, {}},
            {"repaint", [&] { InvalidateRect(viewer.page(), nullptr, TRUE); }, {}},
        };
        auto shownCell = [&] {
            auto top = static_cast<int>(SendMessageW(viewer.page(), LVM_GETTOPINDEX, 0, 0));
            WCHAR text[64] = {};
            LVITEMW item{};
            item.iSubItem = 1;
            item.pszText = text;
            item.cchTextMax = 64;
            SendMessageW(viewer.page(), LVM_GETITEMTEXTW, static_cast<WPARAM>(top + 1), reinterpret_cast<LPARAM>(&item));
            return std::u16string(text);
        };
        HeldLock lock(self, path);
        if (!lock.held)
            bench::fail("could not lock " + path);
        Clock::time_point locked = Clock::now();
        int errorsShown = 0;
        int actionsRun = 0;
        while (milliseconds(Clock::now() - locked) < lockSeconds * 1000)
            for (Action& action : actions) {
                Clock::time_point start = Clock::now();
                action.input();
                host.runUntilIdle();
                action.stalls.push_back(milliseconds(Clock::now() - start));
                errorsShown += shownCell() == u"error";
                ++actionsRun;
            }
        double heldFor = milliseconds(Clock::now() - locked) / 1000;
        lock.end();
        Clock::time_point start = Clock::now();
        host.pressKey(VK_NEXT);
        host.runUntilIdle();
        double firstAfter = milliseconds(Clock::now() - start);
        std::u16string after = shownCell();
        std::printf("%" PRId64 " rows, a write lock held by another process for %.1f s, busy timeout 250 ms; each "
                    "action from input to painted, ms min / median / max (runs):\n",
                    rows, heldFor);
        double longest = 0;
        for (const Action& action : actions) {
            auto [least, most] = std::minmax_element(action.stalls.begin(), action.stalls.end());
            longest = std::max(longest, *most);
            std::printf("  %-22s %8.1f %8.1f %8.1f  (%zu)\n", action.name, *least, median(action.stalls), *most,
                        action.stalls.size());
        }
        std::printf("  longest action during the lock %.1f ms (goal under 300); \"error\" shown after %d of %d "
                    "actions\n",
                    longest, errorsShown, actionsRun);
        std::printf("  first action after the lock (Page Down): %.1f ms, shows %s\n\n", firstAfter,
                    after == u"error" ? "\"error\" (rows not back)" : "rows");
    }
    appModule.term();
}

// In the child: open the table, scroll to its end, report the peak.
int openAndScrollToEnd(const std::string& path)
{
    HeadlessHost host;
    setUpProgram();
    {
        Viewer viewer(host, path);
        viewer.doubleClickTable();
        host.runUntilIdle();
        SetFocus(viewer.page());
        host.pressKey(VK_END);
        host.runUntilIdle();
        std::printf("%ld %ld %ld\n", bench::residentPeakKiB(), bench::statusKiB("RssAnon"), bench::statusKiB("RssFile"));
    }
    appModule.term();
    return 0;
}

// VmHWM, RssAnon and RssFile of the child, KiB; -1 each when it failed.
std::array<long, 3> peakMemoryKiB(const char* self, const std::string& path)
{
    std::array<long, 3> figures{-1, -1, -1};
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return figures;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(self, self, "--child", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char text[128] = {};
    ssize_t got = read(pipeEnds[0], text, sizeof text - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got > 0)
        std::sscanf(text, "%ld %ld %ld", &figures[0], &figures[1], &figures[2]);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("FONTCONFIG_FILE", QUORBELIX_FONTCONFIG_FILE, 0);
    setenv("GSETTINGS_BACKEND", "memory", 0);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return openAndScrollToEnd(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--hold-lock") == 0)
        return holdLock(argv[2]);
    const auto folder = bench::defaultCacheFolder();
    std::printf("viewer bench: SQLite %s, files in %s, headless 1000x700 frame, tree 200 px\n\n",
                sqlite3_libversion(), folder.c_str());
    // Arguments: the row counts to measure (default 100000 1000000 10000000); --no-sort
    // to leave out the sorts, --sort-runs N for how many runs sort (default all; a deep
    // sort of 1e7 rows and End after it take minutes); --lock SECONDS for how long the
    // write lock is held (default 30; 0 leaves the lock figures out); --runs N for the
    // runs of every size.
    std::vector<std::int64_t> sizes;
    int sortRuns = 1000;
    int runsGiven = 0;
    double lockSeconds = 30;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--no-sort") == 0)
            sortRuns = 0;
        else if (std::strcmp(argv[index], "--sort-runs") == 0 && index + 1 < argc)
            sortRuns = std::atoi(argv[++index]);
        else if (std::strcmp(argv[index], "--lock") == 0 && index + 1 < argc)
            lockSeconds = std::atof(argv[++index]);
        else if (std::strcmp(argv[index], "--runs") == 0 && index + 1 < argc)
            runsGiven = std::max(1, std::atoi(argv[++index]));
        else
            sizes.push_back(std::strtoll(argv[index], nullptr, 10));
    }
    if (sizes.empty())
        sizes = {100000, 1000000, 10000000};
    for (std::int64_t rows : sizes) {
        int runs = runsGiven > 0 ? runsGiven : rows >= 10000000 ? 5 : rows >= 1000000 ? 7 : 9;
        const std::string path = bench::ensureItemsDatabase(folder, rows).string();
        measureSize(path, rows, runs, sortRuns);
        std::printf("\n");
        std::fflush(stdout);
    }
    if (lockSeconds > 0)
        measureLock(argv[0], bench::ensureItemsDatabase(folder, sizes.front()).string(), sizes.front(), lockSeconds);
    auto small = peakMemoryKiB(argv[0], bench::ensureItemsDatabase(folder, 100000).string());
    auto large = peakMemoryKiB(argv[0], bench::ensureItemsDatabase(folder, 10000000).string());
    std::printf("memory, table open and scrolled to the end, MiB: 1e5 rows / 1e7 rows (difference)\n");
    const char* names[] = {"peak resident (VmHWM)", "private now (RssAnon)", "mapped file pages now (RssFile)"};
    for (std::size_t index = 0; index < 3; ++index)
        std::printf("  %-32s %8.2f %8.2f (%+.2f)\n", names[index], small[index] / 1024.0, large[index] / 1024.0,
                    (large[index] - small[index]) / 1024.0);
    return 0;
}
