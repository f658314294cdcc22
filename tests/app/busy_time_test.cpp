// The program while one of its statements works long (a sort of 50000 rows, with the
// headless host's busy steps standing for the time it takes): Esc ends the statement
// and its page shows "error" until the next sort loads again; input, exposes and timers
// arriving meanwhile reach no window procedure and no message loop until it ends, and
// then the input is handled in order, moves merged into the last and a timer fired once
// however many periods went by, as Win32 does for a busy thread; an assistive
// technology's questions meanwhile are answered without a message.
#include "program_fixture.h"

#include "accessibility/accessible.h"
#include "core/host.h"

#include <sqlite3.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::busyServiceInterval;
using platform::busyTimeDelay;

// id 0..49999, name a permutation of n00000..n49999: sorting by name reorders every row.
constexpr char longSortRows[] = R"(
    CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT);
    WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 49999)
    INSERT INTO t SELECT i, printf('n%05d', i * 7919 % 50000) FROM n;)";

// Every message any of the program's windows gets and whether a statement of the
// program's connection was running then; every message the thread retrieves meanwhile.
struct Witness {
    static inline sqlite3* connection = nullptr;
    static inline std::map<HWND, WNDPROC> originals;
    struct Seen {
        HWND window;
        UINT message;
        LPARAM lParam;
        bool inStatement;
    };
    static inline std::vector<Seen> seen;
    static inline std::vector<UINT> retrievedInStatement;
    static inline int timerTicks = 0;
    static inline HHOOK hook = nullptr;

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        seen.push_back(Seen{window, message, lParam, statementRunning()});
        return CallWindowProcW(originals[window], window, message, wParam, lParam);
    }
    static LRESULT CALLBACK onGetMessage(int code, WPARAM wParam, LPARAM lParam)
    {
        if (statementRunning())
            retrievedInStatement.push_back(reinterpret_cast<MSG*>(lParam)->message);
        return CallNextHookEx(hook, code, wParam, lParam);
    }
    static void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) { ++timerTicks; }
    static BOOL CALLBACK watch(HWND window, LPARAM)
    {
        originals[window] =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
        return TRUE;
    }
    // Watches the frame and every window inside it.
    static bool statementRunning()
    {
        for (sqlite3_stmt* statement = sqlite3_next_stmt(connection, nullptr); statement != nullptr;
             statement = sqlite3_next_stmt(connection, statement))
            if (sqlite3_stmt_busy(statement))
                return true;
        return false;
    }
    static void start(MainFrame& frame)
    {
        connection = frame.databaseTree.database.handle().get();
        originals.clear();
        seen.clear();
        retrievedInStatement.clear();
        timerTicks = 0;
        watch(frame.window, 0);
        EnumChildWindows(frame.window, watch, 0);
        hook = SetWindowsHookExW(WH_GETMESSAGE, onGetMessage, nullptr, GetCurrentThreadId());
    }
    static void stop()
    {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
    static std::vector<std::string> inStatement()
    {
        std::vector<std::string> found;
        for (const Seen& message : seen)
            if (message.inStatement)
                found.push_back("message " + std::to_string(message.message));
        for (UINT message : retrievedInStatement)
            found.push_back("retrieved " + std::to_string(message));
        return found;
    }
};

class BusyTimeTest : public ProgramTest {
protected:
    // Opens the table t of a fresh file as the only page, and watches every window.
    void openLongSortTable()
    {
        openThroughDialog(widen(scratch.database("long.db", longSortRows)));
        step([this](MainFrame& frame, Host&) {
            doubleClickTreeItem(frame, treeNext(frame, treeNext(frame, nullptr, TVGN_ROOT), TVGN_CHILD));
        });
        step([](MainFrame& frame, Host&) {
            ASSERT_EQ(frame.tabWindow.pages.size(), 1u);
            ASSERT_EQ(cellTextOf(page(frame), 0, 1), u"n00000");
            Witness::start(frame);
        });
    }
    static HWND page(MainFrame& frame) { return frame.tabWindow.pages[0]->window; }
    static HWND header(MainFrame& frame)
    {
        return reinterpret_cast<HWND>(SendMessageW(page(frame), LVM_GETHEADER, 0, 0));
    }
    // Clicks the heading of the name column, which sorts the whole table.
    static void clickNameHeading(MainFrame& frame, Host& h)
    {
        RECT heading{};
        SendMessageW(header(frame), HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&heading));
        h.click(header(frame), POINT{(heading.left + heading.right) / 2, (heading.top + heading.bottom) / 2});
    }
    static POINT rowCentre(MainFrame& frame, int row)
    {
        RECT rect{};
        rect.left = LVIR_BOUNDS;
        SendMessageW(page(frame), LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        return POINT{rect.left + 40, (rect.top + rect.bottom) / 2};
    }
    static int selectedRow(MainFrame& frame)
    {
        return static_cast<int>(SendMessageW(page(frame), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
};

TEST_F(BusyTimeTest, EscEndsALongSortItsPageShowsErrorAndTheNextSortLoadsAgain)
{
    openLongSortTable();
    step([](MainFrame& frame, Host& h) {
        h.addBusyStep([](Host& busy) { busy.advanceClock(busyTimeDelay - 1); });
        h.addBusyStep([](Host& busy) {
            EXPECT_FALSE(busy.inBusyTime()) << "not before the thread has been away for the delay";
            busy.advanceClock(1);
        });
        h.addBusyStep([&frame](Host& busy) {
            EXPECT_TRUE(busy.inBusyTime());
            EXPECT_EQ(busy.cursorShape(), IDC_WAIT);
            busy.minimize(frame.window); // the window manager's change, held until the sort ends
            busy.pressKey(VK_ESCAPE);
            busy.advanceClock(busyServiceInterval);
        });
        clickNameHeading(frame, h);
    });
    step([](MainFrame& frame, Host& h) {
        EXPECT_EQ(h.busyStepsLeft(), 0u);
        EXPECT_FALSE(h.inBusyTime());
        EXPECT_EQ(Witness::inStatement(), std::vector<std::string>{});
        EXPECT_EQ(cellTextOf(page(frame), 0, 1), u"error") << "the ended sort failed as any failed load";
        EXPECT_EQ(cellTextOf(page(frame), 0, 0), u"error");
        EXPECT_TRUE(IsIconic(frame.window)) << "the held change was made once the sort ended";
        EXPECT_NE(h.cursorShape(), IDC_WAIT);
        clickNameHeading(frame, h);
    });
    step([](MainFrame& frame, Host&) {
        EXPECT_EQ(cellTextOf(page(frame), 0, 1), u"n49999") << "the next sort (descending) loads";
        EXPECT_EQ(cellTextOf(page(frame), 1, 1), u"n49998");
        Witness::stop();
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
}

// End while another program holds the file locked: the page's load waits for the lock,
// keeping the windows alive as a long statement does, and Esc ends the wait as soon as the
// host has taken it; without Esc the action waits one lock wait at most. Either way the
// rows show "error", and the first repaint after the lock goes shows them. The wait sleeps
// on the host's virtual clock here.
TEST_F(BusyTimeTest, EscEndsALockWaitOnAPageItsCellsShowErrorAndTheFirstRepaintAfterTheLockShowsRows)
{
    using std::chrono::microseconds;
    microseconds waited{};
    step([&waited](MainFrame& frame, Host& h) {
        frame.databaseTree.database.setLockWaitClock(
            {[&h] { return microseconds{h.now() * 1000}; },
             [&h, &waited](microseconds span) {
                 waited += span;
                 h.advanceClock(static_cast<std::uint64_t>((span.count() + 999) / 1000));
             }});
    });
    const auto newestPage = [](MainFrame& frame) { return frame.tabWindow.pages.back()->window; };
    std::unique_ptr<ForeignLock> lock;
    struct Case {
        const char* name;
        bool esc;
    };
    for (const Case c : {Case{"Esc", true}, Case{"no Esc", false}}) {
        const std::string file = scratch.database(std::string(c.name) + ".db", longSortRows);
        openThroughDialog(widen(file));
        step([this](MainFrame& frame, Host&) {
            doubleClickTreeItem(frame, treeNext(frame, treeNext(frame, nullptr, TVGN_ROOT), TVGN_CHILD));
        });
        step([&, c, file](MainFrame& frame, Host& h) {
            ASSERT_EQ(cellTextOf(newestPage(frame), 0, 1), u"n00000");
            lock = std::make_unique<ForeignLock>(file);
            ASSERT_TRUE(lock->held());
            if (c.esc)
                h.addBusyStep([](Host& busy) { busy.pressKey(VK_ESCAPE); });
            SetFocus(newestPage(frame));
            waited = {};
            h.pressKey(VK_END);
        });
        step([&, c](MainFrame& frame, Host& h) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(h.busyStepsLeft(), 0u);
            if (c.esc) {
                EXPECT_GE(waited, std::chrono::milliseconds{busyTimeDelay})
                    << "Esc is taken once the windows are kept alive";
                EXPECT_LT(waited, DatabaseConnection::lockWait) << "Esc ended the wait";
            } else {
                EXPECT_EQ(waited, DatabaseConnection::lockWait) << "one wait for the action";
            }
            EXPECT_EQ(cellTextOf(newestPage(frame), 49999, 0), u"error");
            EXPECT_EQ(cellTextOf(newestPage(frame), 49999, 1), u"error");
            lock.reset();
            InvalidateRect(newestPage(frame), nullptr, TRUE);
        });
        step([&, c](MainFrame& frame, Host&) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(cellTextOf(newestPage(frame), 49999, 0), u"49999");
            EXPECT_EQ(cellTextOf(newestPage(frame), 49999, 1), u"n42081");
        });
    }
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
}

TEST_F(BusyTimeTest, InputExposesTimersAndQuestionsDuringALongSortReachNothingUntilItEndsThenInputIsHandledInOrder)
{
    constexpr UINT_PTR timerId = 77;
    constexpr UINT timerPeriod = 20;
    openLongSortTable();
    std::size_t seenBeforeSort = 0;
    int exposesBefore = 0;
    POINT lastMove{};
    step([&](MainFrame& frame, Host& h) {
        SetTimer(frame.window, timerId, timerPeriod, Witness::onTimer);
        std::vector<POINT> moves;
        for (int row : {1, 2, 4, 5})
            moves.push_back(h.toScreen(page(frame), rowCentre(frame, row)));
        const POINT third = h.toScreen(page(frame), rowCentre(frame, 3));
        lastMove = third; // the click moves there first
        exposesBefore = h.record(frame.window)->exposesAnswered;
        h.addBusyStep([](Host& busy) { busy.advanceClock(busyTimeDelay); });
        h.addBusyStep([&, moves, third](Host& busy) {
            for (POINT point : moves)
                busy.moveMouse(point);
            busy.expose(frame.window, RECT{0, 0, 200, 200});
            busy.click(third);
            busy.pressKey(VK_DOWN);
            busy.advanceClock(25 * timerPeriod); // the timer falls due 25 times over
        });
        h.addBusyStep([&](Host& busy) {
            // An assistive technology's questions meanwhile (the GTK host answers them from
            // inside its busy-time service) get what is known without a message.
            for (HWND asked : {frame.window, frame.databaseTree.window, frame.statusBarWindow}) {
                platform::accessibility::Description description;
                EXPECT_TRUE(platform::accessibility::describe(platform::accessibility::Node{asked, 0}, description));
            }
            EXPECT_TRUE(busy.inBusyTime());
            EXPECT_EQ(busy.record(frame.window)->exposesAnswered, exposesBefore + 1)
                << "answered from the picture, with no window procedure";
            EXPECT_EQ(Witness::timerTicks, 0);
            busy.advanceClock(busyServiceInterval);
        });
        clickNameHeading(frame, h);
        seenBeforeSort = Witness::seen.size();
    });
    step([&](MainFrame& frame, Host& h) {
        EXPECT_EQ(h.busyStepsLeft(), 0u);
        EXPECT_EQ(Witness::inStatement(), std::vector<std::string>{})
            << "nothing re-entered the frame, the tree or the page";
        EXPECT_EQ(cellTextOf(page(frame), 0, 1), u"n00000") << "the sort itself went on to its end";
        EXPECT_EQ(selectedRow(frame), 4) << "the click on row 3 and then Down, handled after the sort";
        EXPECT_EQ(Witness::timerTicks, 1) << "one WM_TIMER however many periods the sort took";
        std::vector<LPARAM> movesToThePage;
        for (std::size_t i = seenBeforeSort; i < Witness::seen.size(); ++i) {
            const Witness::Seen& message = Witness::seen[i];
            if (message.window == page(frame) && message.message == WM_LBUTTONDOWN)
                break;
            if (message.window == page(frame) && message.message == WM_MOUSEMOVE)
                movesToThePage.push_back(message.lParam);
        }
        POINT client = lastMove;
        ScreenToClient(page(frame), &client);
        EXPECT_EQ(movesToThePage, (std::vector<LPARAM>{MAKELPARAM(client.x, client.y)}))
            << "the moves meanwhile merged into the last one";
        KillTimer(frame.window, timerId);
        Witness::stop();
    });
    closeByCloseBox();
    EXPECT_EQ(runProgram(), 1);
}

} // namespace
