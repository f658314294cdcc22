// The whole program, from its entry to its exit code, on the headless host over a
// generated database (tables with NULLs, BLOBs, long texts and odd names, a view, an
// empty table, a WITHOUT ROWID table), driven by user actions the input chooses at
// places taken from what the windows show: tree items, headings and their dividers,
// tabs, toolbar and command-bar buttons, open menus' items, rows, the splitter's bar,
// the buttons of dialogs and message boxes; keys, the wheel, the window manager, the
// clock, the Open dialog's answers; and, among them, a lock another connection holds
// and reads made slow, so that statements wait and run long.
// What must hold: no sanitizer report, no hang, and the database file and its folder
// exactly as they were after every run.
//
// Call flow: LLVMFuzzerTestOneInput -> wWinMain, whose message loops run act() each
//   time their queue drains -> one action per call -> wayOut() once the input is used
//   up -> the program ends -> the file and folder compared.
#include "fuzz_input.h"

#include "core/host.h"
#include "frame/main_frame.h"
#include "host/entry/program_start.h"
#include "host/headless/headless_host.h"
#include "toolkit/window_object.h"
#include "views/table_view.h"

#include "commctrl.h"
#include "windows.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

namespace {

using platform::headless::HeadlessHost;
namespace fs = std::filesystem;

constexpr int actionsPerInput = 120;
constexpr int wayOutAttempts = 6;

HeadlessHost* currentHost = nullptr;
bool slowReads = false;

// ---- a VFS over the default one: the busy wait's sleeps and slow reads pass on the
// headless host's virtual clock, not the machine's, so a lock costs the fuzzer nothing
// and a read made slow makes the statement long as the program's clock sees it ----

sqlite3_vfs* realVfs = nullptr;

struct ClockFile {
    sqlite3_file base;
    sqlite3_file* real; // follows this structure in the same allocation
};

int clockRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    if (slowReads && currentHost)
        currentHost->advanceClock(40);
    sqlite3_file* real = reinterpret_cast<ClockFile*>(file)->real;
    return real->pMethods->xRead(real, buffer, amount, offset);
}

#define QB_FORWARD(name, parameters, arguments)                                                                    \
    int clock##name parameters                                                                                     \
    {                                                                                                              \
        sqlite3_file* real = reinterpret_cast<ClockFile*>(file)->real;                                            \
        return real->pMethods->x##name arguments;                                                                  \
    }
QB_FORWARD(Write, (sqlite3_file * file, const void* data, int amount, sqlite3_int64 offset),
           (real, data, amount, offset))
QB_FORWARD(Truncate, (sqlite3_file * file, sqlite3_int64 size), (real, size))
QB_FORWARD(Sync, (sqlite3_file * file, int flags), (real, flags))
QB_FORWARD(FileSize, (sqlite3_file * file, sqlite3_int64* size), (real, size))
QB_FORWARD(Lock, (sqlite3_file * file, int level), (real, level))
QB_FORWARD(Unlock, (sqlite3_file * file, int level), (real, level))
QB_FORWARD(CheckReservedLock, (sqlite3_file * file, int* out), (real, out))
QB_FORWARD(FileControl, (sqlite3_file * file, int op, void* argument), (real, op, argument))
QB_FORWARD(SectorSize, (sqlite3_file * file), (real))
QB_FORWARD(DeviceCharacteristics, (sqlite3_file * file), (real))
QB_FORWARD(ShmMap, (sqlite3_file * file, int region, int size, int extend, void volatile** out),
           (real, region, size, extend, out))
QB_FORWARD(ShmLock, (sqlite3_file * file, int offset, int count, int flags), (real, offset, count, flags))
QB_FORWARD(ShmUnmap, (sqlite3_file * file, int deleteFlag), (real, deleteFlag))
#undef QB_FORWARD

void clockShmBarrier(sqlite3_file* file)
{
    sqlite3_file* real = reinterpret_cast<ClockFile*>(file)->real;
    real->pMethods->xShmBarrier(real);
}

int clockClose(sqlite3_file* file)
{
    sqlite3_file* real = reinterpret_cast<ClockFile*>(file)->real;
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

const sqlite3_io_methods clockMethods = {
    2,          clockClose,           clockRead,      clockWrite,       clockTruncate,
    clockSync,  clockFileSize,        clockLock,      clockUnlock,      clockCheckReservedLock,
    clockFileControl, clockSectorSize, clockDeviceCharacteristics, clockShmMap, clockShmLock,
    clockShmBarrier,  clockShmUnmap,   nullptr,       nullptr,
};

int clockOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* wrapper = reinterpret_cast<ClockFile*>(file);
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->base.pMethods = nullptr;
    const int result = realVfs->xOpen(realVfs, name, wrapper->real, flags, outFlags);
    if (wrapper->real->pMethods != nullptr)
        wrapper->base.pMethods = &clockMethods; // a failed open may still need closing
    return result;
}

int clockSleep(sqlite3_vfs*, int microseconds)
{
    if (currentHost)
        currentHost->advanceClock(static_cast<std::uint64_t>(microseconds / 1000));
    return microseconds;
}

void installClockVfs()
{
    static sqlite3_vfs vfs = [] {
        realVfs = sqlite3_vfs_find(nullptr);
        sqlite3_vfs made = *realVfs;
        made.szOsFile = static_cast<int>(sizeof(ClockFile)) + realVfs->szOsFile;
        made.zName = "fuzzclock";
        made.pNext = nullptr;
        made.xOpen = clockOpen;
        made.xSleep = clockSleep;
        return made;
    }();
    static const bool registered = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    static_cast<void>(registered);
}

// ---- the database and its folder, made once per process ----

const char databaseSql[] = R"sql(
CREATE TABLE numbers(id INTEGER PRIMARY KEY, amount REAL, label TEXT, data BLOB, note);
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600)
INSERT INTO numbers SELECT i, CASE WHEN i % 7 = 0 THEN NULL ELSE i * 1.5 - 300 END,
    CASE WHEN i % 5 = 0 THEN NULL WHEN i % 11 = 0 THEN '' ELSE 'label ' || i END,
    CASE WHEN i % 3 = 0 THEN NULL ELSE randomblob(i % 40) END,
    CASE WHEN i % 50 = 0 THEN replace(hex(zeroblob(3000)), '0', 'long ') WHEN i % 13 = 0 THEN i ELSE 'x' END
FROM n;
CREATE TABLE "odd ""quoted"" [name];--"(" " TEXT, "a""b", [c d], `e`);
INSERT INTO "odd ""quoted"" [name];--" VALUES (NULL, x'00ff00', 'tab	and
newline', char(0x10FFFF, 0xFFFD, 0x200B, 0x202E) || 'rtl'), (1e308, -0.0, 9223372036854775807, '');
CREATE TABLE "ünïcödé 名前 🙂"(ä, 名);
INSERT INTO "ünïcödé 名前 🙂" VALUES ('ö', '値'), (zeroblob(2000), NULL);
CREATE TABLE empty(x);
CREATE TABLE wide(c1,c2,c3,c4,c5,c6,c7,c8,c9,c10,c11,c12,c13,c14,c15,c16,c17,c18,c19,c20,c21,c22,c23,c24);
INSERT INTO wide VALUES (1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24), (NULL,NULL,NULL,NULL,
    NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL);
CREATE TABLE pairs(k TEXT PRIMARY KEY, v) WITHOUT ROWID;
INSERT INTO pairs VALUES ('b', 2), ('a', NULL), ('c', x'');
CREATE TABLE "a very long table name that goes on and on and on well past what any tree item would show at once"(x);
CREATE VIEW recent AS SELECT id, label FROM numbers WHERE id > 590;
CREATE INDEX numbers_label ON numbers(label);
)sql";

struct FolderState {
    std::string bytes;
    fs::file_time_type modified;
    std::vector<std::string> entries;
    bool operator==(const FolderState&) const = default;
};

// Two databases, each alone in its folder: the rollback-journal one the run opens first
// and one in WAL mode, whose reader SQLite gives a -wal and -shm of its own that must be
// gone again once the program has closed it. The other paths the Open dialog answers
// with lie in a folder beside them, since opening a path that names no file creates it,
// empty (the database library's own behaviour, which the program keeps).
struct WatchedDatabase {
    std::string folder;
    std::string path;
    FolderState before;
};

struct Scratch {
    Scratch();
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::string root;
    WatchedDatabase journal;
    WatchedDatabase wal;
    std::string elsewhere;
    std::string otherFile; // not a database
    std::string missing;   // no file until a run opens it
};

std::string readWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

FolderState stateOf(const WatchedDatabase& database)
{
    FolderState state;
    state.bytes = readWhole(database.path);
    std::error_code error;
    state.modified = fs::last_write_time(database.path, error);
    for (const auto& entry : fs::directory_iterator(database.folder, error))
        state.entries.push_back(entry.path().filename().string());
    std::sort(state.entries.begin(), state.entries.end());
    return state;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_program: %s\n", what);
    std::abort();
}

Scratch::Scratch()
{
    std::string pattern = (fs::temp_directory_path() / "quorbelix-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        fail("cannot make a scratch folder");
    root = pattern;
    elsewhere = root + "/elsewhere";
    fs::create_directory(elsewhere);
    otherFile = elsewhere + "/notes.txt";
    missing = elsewhere + "/missing.db";
    std::ofstream(otherFile) << "not a database\n";
    const auto make = [&](WatchedDatabase& database, const char* name, const std::string& sql) {
        database.folder = root + "/" + name;
        fs::create_directory(database.folder);
        database.path = database.folder + "/viewer.db";
        sqlite3* made = nullptr;
        if (sqlite3_open(database.path.c_str(), &made) != SQLITE_OK ||
            sqlite3_exec(made, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(made));
        sqlite3_close(made); // checkpoints and removes the -wal
        database.before = stateOf(database);
    };
    make(journal, "journal", std::string("PRAGMA journal_mode=DELETE;") + databaseSql);
    make(wal, "wal", std::string("PRAGMA journal_mode=WAL;") + databaseSql);
}

Scratch::~Scratch()
{
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

Scratch& scratch()
{
    static Scratch made;
    return made;
}

std::u16string wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end()); // the scratch paths are ASCII
}

// Another connection's write lock, as another program's BEGIN EXCLUSIVE holds it.
class ForeignLock {
public:
    ~ForeignLock() { release(); }
    bool held() const { return connection != nullptr; }
    void take(const std::string& path)
    {
        if (held() || sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return release();
        if (sqlite3_exec(connection, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            release();
    }
    void release()
    {
        if (connection)
            sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(connection);
        connection = nullptr;
    }

private:
    sqlite3* connection = nullptr;
};

// ---- the user ----

RECT screenRectOf(HWND window, RECT client)
{
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

POINT centre(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

std::vector<HWND> visibleTopLevels(HWND any)
{
    std::vector<HWND> found;
    for (HWND window = GetWindow(any, GW_HWNDFIRST); window && found.size() < 32; window = GetWindow(window, GW_HWNDNEXT))
        if (IsWindowVisible(window))
            found.push_back(window);
    return found;
}

bool isClass(HWND window, const WCHAR* name)
{
    WCHAR text[64] = {};
    GetClassNameW(window, text, 64);
    return std::u16string(text) == name;
}

class ProgramFuzz {
public:
    ProgramFuzz(HeadlessHost& host, FuzzInput& input) : host(host), input(input) {}

    void act();
    void releaseLock() { lock.release(); }

private:
    MainFrame* frame();
    TableView* shownPage(MainFrame& frame);
    std::optional<POINT> place(MainFrame& frame);
    std::optional<POINT> treeItemPlace(MainFrame& frame);
    std::optional<POINT> headingPlace(MainFrame& frame, bool divider);
    std::optional<POINT> tabPlace(MainFrame& frame);
    std::optional<POINT> buttonPlace(MainFrame& frame);
    std::optional<POINT> menuItemPlace(MainFrame& frame);
    std::optional<POINT> rowPlace(MainFrame& frame);
    std::optional<POINT> splitterPlace(MainFrame& frame);
    std::optional<POINT> dialogPlace(MainFrame& frame);
    void pointer(MainFrame& frame);
    void key();
    void windowManager(MainFrame& frame);
    void answerOpen();
    void duringStatements();
    void wayOut();
    void next();

    HeadlessHost& host;
    FuzzInput& input;
    HWND frameWindow = nullptr;
    ForeignLock lock;
    int actions = 0;
    int wayOutsLeft = wayOutAttempts;
};

ProgramFuzz* currentFuzz = nullptr;

void ProgramFuzz::next()
{
    host.addStep([](HeadlessHost&) {
        if (currentFuzz)
            currentFuzz->act();
    });
}

MainFrame* ProgramFuzz::frame()
{
    if (frameWindow == nullptr) {
        HWND top = GetActiveWindow();
        while (top != nullptr && GetWindow(top, GW_OWNER) != nullptr)
            top = GetWindow(top, GW_OWNER);
        frameWindow = top;
    }
    return IsWindow(frameWindow) ? objectOf<MainFrame>(frameWindow) : nullptr;
}

TableView* ProgramFuzz::shownPage(MainFrame& frame)
{
    for (const auto& page : frame.tabWindow.pages)
        if (page && page->window && IsWindowVisible(page->window))
            return page.get();
    return nullptr;
}

std::optional<POINT> ProgramFuzz::treeItemPlace(MainFrame& frame)
{
    HWND tree = frame.databaseTree.window;
    std::vector<HTREEITEM> items;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    for (; item && items.size() < 64;
         item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item))))
        items.push_back(item);
    if (items.empty())
        return std::nullopt;
    RECT rect{};
    HTREEITEM chosen = items[input.below(items.size())];
    std::memcpy(&rect, &chosen, sizeof chosen); // TVM_GETITEMRECT takes the item in the rectangle
    if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)))
        return std::nullopt;
    rect = screenRectOf(tree, rect);
    // On the text, or left of it where the expand button is.
    return input.flag() ? centre(rect) : POINT{rect.left - 10, (rect.top + rect.bottom) / 2};
}

std::optional<POINT> ProgramFuzz::headingPlace(MainFrame& frame, bool divider)
{
    TableView* page = shownPage(frame);
    if (!page)
        return std::nullopt;
    HWND header = reinterpret_cast<HWND>(SendMessageW(page->window, LVM_GETHEADER, 0, 0));
    const LRESULT count = SendMessageW(header, HDM_GETITEMCOUNT, 0, 0);
    if (count <= 0)
        return std::nullopt;
    RECT rect{};
    if (!SendMessageW(header, HDM_GETITEMRECT, input.below(static_cast<std::size_t>(count)), reinterpret_cast<LPARAM>(&rect)))
        return std::nullopt;
    rect = screenRectOf(header, rect);
    return divider ? POINT{rect.right - 1, (rect.top + rect.bottom) / 2} : centre(rect);
}

std::optional<POINT> ProgramFuzz::tabPlace(MainFrame& frame)
{
    HWND tabs = frame.tabWindow.window;
    const LRESULT count = SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0);
    if (count <= 0)
        return std::nullopt;
    RECT rect{};
    if (!SendMessageW(tabs, TCM_GETITEMRECT, input.below(static_cast<std::size_t>(count)), reinterpret_cast<LPARAM>(&rect)))
        return std::nullopt;
    return centre(screenRectOf(tabs, rect));
}

// A button of the toolbar or the command bar (both toolbars inside the rebar).
std::optional<POINT> ProgramFuzz::buttonPlace(MainFrame& frame)
{
    std::vector<std::pair<HWND, int>> buttons;
    for (HWND bar = GetWindow(frame.rebarWindow, GW_CHILD); bar; bar = GetWindow(bar, GW_HWNDNEXT)) {
        if (!IsWindowVisible(bar) || !isClass(bar, TOOLBARCLASSNAMEW))
            continue;
        const LRESULT count = SendMessageW(bar, TB_BUTTONCOUNT, 0, 0);
        for (int i = 0; i < count && i < 64; ++i)
            buttons.emplace_back(bar, i);
    }
    if (buttons.empty())
        return std::nullopt;
    const auto [bar, index] = buttons[input.below(buttons.size())];
    RECT rect{};
    if (!SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect)))
        return std::nullopt;
    return centre(screenRectOf(bar, rect));
}

// An item of a menu shown now (the command bar's, the system menu or any other).
std::optional<POINT> ProgramFuzz::menuItemPlace(MainFrame& frame)
{
    std::vector<RECT> items;
    for (HWND popup : visibleTopLevels(frame.window)) {
        if (!isClass(popup, u"#32768"))
            continue;
        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0));
        const int count = GetMenuItemCount(menu);
        for (int i = 0; i < count && i < 64; ++i) {
            RECT rect{};
            if (GetMenuItemRect(nullptr, menu, static_cast<UINT>(i), &rect))
                items.push_back(rect);
        }
    }
    if (items.empty())
        return std::nullopt;
    return centre(items[input.below(items.size())]);
}

std::optional<POINT> ProgramFuzz::rowPlace(MainFrame& frame)
{
    TableView* page = shownPage(frame);
    if (!page)
        return std::nullopt;
    const LRESULT top = SendMessageW(page->window, LVM_GETTOPINDEX, 0, 0);
    const LRESULT perPage = SendMessageW(page->window, LVM_GETCOUNTPERPAGE, 0, 0);
    const LRESULT count = SendMessageW(page->window, LVM_GETITEMCOUNT, 0, 0);
    if (count <= 0)
        return std::nullopt;
    const LRESULT row = std::min<LRESULT>(count - 1, top + static_cast<LRESULT>(input.below(static_cast<std::size_t>(perPage + 1))));
    RECT rect{};
    rect.left = LVIR_BOUNDS;
    if (!SendMessageW(page->window, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)))
        return std::nullopt;
    rect = screenRectOf(page->window, rect);
    const int x = rect.left + static_cast<int>(input.below(static_cast<std::size_t>(std::max<LONG>(1, std::min<LONG>(rect.right - rect.left, 600)))));
    return POINT{x, (rect.top + rect.bottom) / 2};
}

std::optional<POINT> ProgramFuzz::splitterPlace(MainFrame& frame)
{
    HWND splitter = frame.splitterWindow.window;
    if (!splitter)
        return std::nullopt;
    RECT client{};
    GetClientRect(splitter, &client);
    const RECT bar{frame.splitterWindow.position(), client.top, frame.splitterWindow.position() + 4, client.bottom};
    return centre(screenRectOf(splitter, bar));
}

// A control of a dialog or message box shown over the frame (About, "Could not open db").
std::optional<POINT> ProgramFuzz::dialogPlace(MainFrame& frame)
{
    std::vector<HWND> controls;
    for (HWND top : visibleTopLevels(frame.window)) {
        if (top == frame.window || isClass(top, u"#32768"))
            continue;
        for (HWND child = GetWindow(top, GW_CHILD); child && controls.size() < 32; child = GetWindow(child, GW_HWNDNEXT))
            if (IsWindowVisible(child))
                controls.push_back(child);
    }
    if (controls.empty())
        return std::nullopt;
    HWND chosen = controls[input.below(controls.size())];
    RECT rect{};
    GetClientRect(chosen, &rect);
    return centre(screenRectOf(chosen, rect));
}

std::optional<POINT> ProgramFuzz::place(MainFrame& frame)
{
    std::optional<POINT> at;
    switch (input.byte() % 10) {
    case 0: case 1: at = treeItemPlace(frame); break;
    case 2: at = headingPlace(frame, false); break;
    case 3: at = headingPlace(frame, true); break;
    case 4: at = tabPlace(frame); break;
    case 5: at = buttonPlace(frame); break;
    case 6: at = menuItemPlace(frame); break;
    case 7: at = rowPlace(frame); break;
    case 8: at = splitterPlace(frame); break;
    default: at = dialogPlace(frame); break;
    }
    if (at && input.byte() % 8 == 0) { // a little off the place
        at->x += static_cast<std::int8_t>(input.byte()) / 16;
        at->y += static_cast<std::int8_t>(input.byte()) / 16;
    }
    return at;
}

void ProgramFuzz::pointer(MainFrame& frame)
{
    const std::optional<POINT> at = place(frame);
    if (!at)
        return;
    static constexpr platform::MouseButton buttons[] = {platform::MouseButton::left, platform::MouseButton::left,
                                                         platform::MouseButton::right, platform::MouseButton::middle};
    const platform::MouseButton button = buttons[input.below(std::size(buttons))];
    const unsigned modifiers = input.byte() % 4 == 0 ? input.byte() % 8 : 0;
    switch (input.byte() % 6) {
    case 0: case 1: host.click(*at, button, modifiers); break;
    case 2: host.doubleClick(*at, button, modifiers); break;
    case 3: {
        const int dx = static_cast<std::int8_t>(input.byte()) * 3;
        const int dy = input.byte() % 4 == 0 ? static_cast<std::int8_t>(input.byte()) : 0;
        const int steps = 1 + static_cast<int>(input.below(5));
        host.drag(*at, POINT{at->x + dx, at->y + dy}, button, steps, modifiers);
        break;
    }
    case 4: {
        const int delta = static_cast<std::int8_t>(input.byte()) * 40;
        host.wheel(*at, delta, modifiers);
        break;
    }
    default: // a hover: tooltips and hot tracking, their timers due
        host.moveMouse(*at, modifiers);
        host.advanceClock(input.below(2000));
        break;
    }
}

void ProgramFuzz::key()
{
    static constexpr UINT keys[] = {VK_NEXT, VK_PRIOR, VK_END, VK_HOME, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT,
                                    VK_TAB,  VK_RETURN, VK_ESCAPE, VK_F10, VK_MENU, VK_SPACE, VK_APPS, VK_F6,
                                    'F',     'V',    'H',    'O',     'A',   'X',   'T',   'S'};
    static constexpr unsigned modifierChoices[] = {0, 0, platform::modifierControl, platform::modifierAlt,
                                                   platform::modifierShift,
                                                   platform::modifierControl | platform::modifierShift};
    const UINT virtualKey = input.byte() % 16 == 0 ? input.byte() : keys[input.below(std::size(keys))];
    const unsigned modifiers = modifierChoices[input.below(std::size(modifierChoices))];
    if (input.byte() % 8 == 0)
        host.typeText(input.text(6));
    else
        host.pressKey(virtualKey, modifiers);
}

void ProgramFuzz::windowManager(MainFrame& frame)
{
    switch (input.byte() % 4) {
    case 0: host.minimize(frame.window); break;
    case 1: host.maximize(frame.window); break;
    case 2: host.restore(frame.window); break;
    default: {
        const LONG width = static_cast<LONG>(input.below(1400));
        const LONG height = static_cast<LONG>(input.below(1100));
        platform::HostEvents::resized(frame.window, RECT{100, 100, 100 + width, 100 + height}, SIZE_RESTORED);
        break;
    }
    }
}

// The answer the next Open dialog gets (without one it is cancelled).
void ProgramFuzz::answerOpen()
{
    const Scratch& files = scratch();
    switch (input.byte() % 6) {
    case 0: host.answerOpenDialog(wide(files.journal.path)); break;
    case 1: host.answerOpenDialog(wide(files.wal.path)); break;
    case 2: host.answerOpenDialog(wide(files.otherFile)); break;
    case 3: host.answerOpenDialog(wide(files.journal.folder)); break;
    case 4: host.answerOpenDialog(wide(files.missing)); break;
    default: host.answerOpenDialog(std::nullopt); break;
    }
}

void ProgramFuzz::act()
{
    MainFrame* shown = frame();
    if (shown == nullptr)
        return; // the program is ending: its loop gets WM_QUIT
    if (actions == 0) { // every run starts with the database open
        ++actions;
        host.answerOpenDialog(wide(scratch().journal.path));
        host.pressKey('O', platform::modifierControl);
        return next();
    }
    if (input.empty() || actions >= actionsPerInput)
        return wayOut();
    ++actions;
    switch (input.byte() % 16) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6: pointer(*shown); break;
    case 7: case 8: key(); break;
    case 9: windowManager(*shown); break;
    case 10: host.advanceClock(input.below(3000)); break;
    case 11: answerOpen(); break;
    case 12: lock.held() ? lock.release() : lock.take(scratch().journal.path); break;
    case 13: slowReads = !slowReads; break;
    case 14: host.answerOpenDialog(wide(scratch().journal.path)); host.pressKey('O', platform::modifierControl); break;
    default:
        if (input.byte() % 2 == 0) {
            duringStatements();
        } else if (input.byte() % 8 == 0) { // now and then the close box, which ends the run early
            platform::HostEvents::closeRequested(shown->window);
        }
        break;
    }
    next();
}

// What a user does while the next statements run long (reads made slow): Esc, the
// display asking for the picture again, clicks and keys, each through the host alone,
// since nothing may ask a window anything while a statement runs; the program must take
// them without re-entering anything and act on the input afterwards.
void ProgramFuzz::duringStatements()
{
    slowReads = true;
    const int steps = 1 + static_cast<int>(input.below(3));
    for (int i = 0; i < steps; ++i) {
        const std::uint8_t what = input.byte();
        const POINT at{static_cast<LONG>(100 + input.below(600)), static_cast<LONG>(100 + input.below(400))};
        const HWND topLevel = frameWindow;
        host.addBusyStep([what, at, topLevel](HeadlessHost& busy) {
            busy.advanceClock(20 + what % 64);
            switch (what % 5) {
            case 0: busy.pressKey(VK_ESCAPE); break;
            case 1:
                if (IsWindow(topLevel))
                    busy.expose(topLevel, RECT{0, 0, 600, 400});
                break;
            case 2: busy.click(at); break;
            case 3: busy.pressKey(what % 2 ? VK_NEXT : VK_END); break;
            default: break;
            }
        });
    }
}

// With the input used up: what a user does to leave whatever is open (the frame restored
// first, since a minimised frame hides the dialog that holds it disabled), then the
// close box; after that nothing more, and GetMessageW's WM_QUIT ends any loop left.
void ProgramFuzz::wayOut()
{
    lock.release();
    slowReads = false;
    if (IsIconic(frameWindow))
        host.restore(frameWindow);
    host.releaseButton(host.cursorPosition());
    host.pressKey(VK_ESCAPE);
    // The close box of every dialog or message box shown, active or not, then the frame's.
    std::vector<HWND> shown;
    for (HWND top : visibleTopLevels(frameWindow))
        if (top != frameWindow && !isClass(top, u"#32768"))
            shown.push_back(top);
    for (HWND top : shown)
        platform::HostEvents::closeRequested(top);
    if (shown.empty() && wayOutsLeft < wayOutAttempts - 2)
        platform::HostEvents::closeRequested(frameWindow);
    if (--wayOutsLeft > 0)
        next();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    installClockVfs();
    Scratch& files = scratch();
    FuzzInput input(data, size);
    {
        HeadlessHost host;
        currentHost = &host;
        host.onIdleWaitFailure([](const std::string&) {}); // GetMessageW answers WM_QUIT
        ProgramFuzz fuzz(host, input);
        currentFuzz = &fuzz;
        MainFrame::toolbarVisible = true; // shared by the process's frames: each run starts as the program does
        slowReads = false;
        host.addStep([](HeadlessHost&) { currentFuzz->act(); });
        platform::loadProgramLibraries();
        std::u16string commandLine;
        wWinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
        fuzz.releaseLock();
        currentFuzz = nullptr;
        currentHost = nullptr;
    }
    std::error_code ignored;
    fs::remove(files.missing, ignored);
    for (const WatchedDatabase* database : {&files.journal, &files.wal}) {
        const FolderState after = stateOf(*database);
        if (after.bytes != database->before.bytes)
            fail("a database file changed");
        if (after.modified != database->before.modified)
            fail("a database file was written (its modification time changed)");
        if (after.entries != database->before.entries) {
            for (const std::string& entry : after.entries)
                std::fprintf(stderr, "fuzz_program: in %s after the run: %s\n", database->folder.c_str(), entry.c_str());
            fail("a database's folder changed");
        }
    }
    return 0;
}
