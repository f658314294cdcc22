// The viewer's figures on the headless host, for items tables of 1e5, 1e6 and 1e7 rows:
// a double click on the table's tree item until its first rows are painted, Page Down,
// End, a thumb drag to the middle, and a header click until the sorted rows are
// repainted — each timed side by side with the bare SQLite calls for the same SQL texts
// (captured from the page's own connection while it ran) in the same run, min, median
// and max over the runs; then the peak resident memory of a fresh process that opens the
// table and scrolls to its end, for 1e5 and 1e7 rows.
//
// Call flow: main -> for each size: Viewer (frame, tree, tab window) per run ->
//   timeOperation: trace on, input, runUntilIdle, trace off -> replayBare(texts)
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

#include "commctrl.h"

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

// The statements a connection runs while a trace is on.
struct StatementTrace {
    std::vector<std::string> texts;
    static int onStatement(unsigned, void* context, void* statement, void*)
    {
        static_cast<StatementTrace*>(context)->texts.emplace_back(sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
        return 0;
    }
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

    // Runs an input until everything it caused is painted; its time and its statements.
    double timed(const std::function<void()>& input, std::vector<std::string>& texts)
    {
        StatementTrace trace;
        sqlite3_trace_v2(tree.database.handle().get(), SQLITE_TRACE_STMT, &StatementTrace::onStatement, &trace);
        Clock::time_point start = Clock::now();
        input();
        host.runUntilIdle();
        double spent = milliseconds(Clock::now() - start);
        sqlite3_trace_v2(tree.database.handle().get(), 0, nullptr, nullptr);
        texts = std::move(trace.texts);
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
// of text results, freed again.
double replayBare(sqlite3* database, const std::vector<std::string>& texts)
{
    Clock::time_point start = Clock::now();
    for (const std::string& text : texts) {
        char** table = nullptr;
        int rows = 0;
        int columns = 0;
        sqlite3_get_table(database, text.c_str(), &table, &rows, &columns, nullptr);
        sqlite3_free_table(table);
    }
    return milliseconds(Clock::now() - start);
}

struct Series {
    const char* name;
    std::vector<double> ours;
    std::vector<double> bare;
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
    std::vector<double> control;
    for (std::size_t run = 0; run < series.ours.size(); ++run) {
        ratios.push_back(series.bare[run] > 0 ? series.ours[run] / series.bare[run] : 0);
        control.push_back(series.ours[run] - series.bare[run]);
    }
    auto [oursMin, oursMax] = std::minmax_element(series.ours.begin(), series.ours.end());
    auto [ratioMin, ratioMax] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("  %-34s %9.2f %9.2f %9.2f | %9.2f | %6.3f %6.3f %6.3f | %7.2f\n", series.name, *oursMin,
                median(series.ours), *oursMax, median(series.bare), *ratioMin, median(ratios), *ratioMax,
                median(control));
}

void setUpProgram()
{
    appModule.init(GetModuleHandleW(nullptr));
    registerProgramResources(appModule.instance());
    platform::loadProgramLibraries();
}

void measureSize(const std::string& path, std::int64_t rows, int runs, bool withSort)
{
    HeadlessHost host;
    setUpProgram();
    sqlite3* bare = nullptr;
    sqlite3_open_v2(path.c_str(), &bare, SQLITE_OPEN_READONLY, nullptr);
    Series open{"double click to first rows painted", {}, {}};
    Series pageDown{"Page Down", {}, {}};
    Series end{"End", {}, {}};
    Series drag{"thumb drag to the middle", {}, {}};
    Series sort{"header click to sorted rows", {}, {}};
    for (int run = 0; run < runs + 1; ++run) {
        Viewer viewer(host, path);
        std::vector<std::string> texts;
        auto record = [&](Series& series, const std::function<void()>& input) {
            double ours = viewer.timed(input, texts);
            double reference = replayBare(bare, texts);
            if (run > 0) { // the first run warms the caches of both sides
                series.ours.push_back(ours);
                series.bare.push_back(reference);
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
        if (withSort)
            record(sort, [&] { viewer.clickHeading(1); });
    }
    sqlite3_close(bare);
    std::printf("%" PRId64 " rows (%d runs after one warm-up), ms: ours min / median / max | bare median | "
                "ratio min / median / max | ours - bare median\n",
                rows, runs);
    for (const Series* series : {&open, &pageDown, &end, &drag, &sort})
        if (!series->ours.empty())
            print(*series);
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
        std::printf("%ld\n", bench::residentPeakKiB());
    }
    appModule.term();
    return 0;
}

long peakMemoryKiB(const char* self, const std::string& path)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        execl(self, self, "--child", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    char text[64] = {};
    ssize_t got = read(pipeEnds[0], text, sizeof text - 1);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got > 0 ? std::strtol(text, nullptr, 10) : -1;
}

} // namespace

int main(int argc, char** argv)
{
    setenv("FONTCONFIG_FILE", QUORBELIX_FONTCONFIG_FILE, 0);
    setenv("GSETTINGS_BACKEND", "memory", 0);
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return openAndScrollToEnd(argv[2]);
    const auto folder = bench::defaultCacheFolder();
    std::printf("viewer bench: SQLite %s, files in %s, headless 1000x700 frame, tree 200 px\n\n",
                sqlite3_libversion(), folder.c_str());
    // Arguments: the row counts to measure (default 100000 1000000 10000000), and
    // --no-sort to leave out the header click (a sort of 1e7 rows takes a minute).
    std::vector<std::int64_t> sizes;
    bool withSort = true;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--no-sort") == 0)
            withSort = false;
        else
            sizes.push_back(std::strtoll(argv[index], nullptr, 10));
    }
    if (sizes.empty())
        sizes = {100000, 1000000, 10000000};
    for (std::int64_t rows : sizes) {
        int runs = rows >= 10000000 ? 5 : rows >= 1000000 ? 7 : 9;
        const std::string path = bench::ensureItemsDatabase(folder, rows).string();
        measureSize(path, rows, runs, withSort);
        std::printf("\n");
        std::fflush(stdout);
    }
    long small = peakMemoryKiB(argv[0], bench::ensureItemsDatabase(folder, 100000).string());
    long large = peakMemoryKiB(argv[0], bench::ensureItemsDatabase(folder, 10000000).string());
    std::printf("peak resident memory, table open and scrolled to the end: 1e5 rows %.2f MiB, 1e7 rows %.2f MiB "
                "(difference %.2f MiB)\n",
                small / 1024.0, large / 1024.0, (large - small) / 1024.0);
    return 0;
}
