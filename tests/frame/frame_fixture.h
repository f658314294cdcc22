// Runs the main window on the headless host with the thread's message loop, as the
// program does: a test scripts what a user does as steps the loop runs whenever its
// queue drains, and reads the windows through their messages.
#pragma once

#include "sqlite_fixture.h"
#include "frame/main_frame.h"
#include "views/table_view.h"
#include "host/headless/headless_host.h"

#include "commctrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

class FrameTest : public ::testing::Test {
protected:
    using Host = platform::headless::HeadlessHost;

    // Makes the main window at 100, 100, shows it and runs the message loop until the
    // quit message, with the module, resources and classes set up as at the program's
    // start; the loop's exit code, 0 when no main window was made.
    int runFrame();
    // A step run by the program's loop; `frame` is the main window's object.
    void step(std::function<void(MainFrame& frame, Host& host)> action);
    // The last step: the close box, as a user clicks it.
    void closeByCloseBox();

    // The main window's object while the program runs (null before and after).
    static MainFrame* frameObject();

    // Helpers for steps.
    static std::u16string statusText(MainFrame& frame, UINT part = 0);
    static std::u16string treeItemText(MainFrame& frame, HTREEITEM item);
    static HTREEITEM treeNext(MainFrame& frame, HTREEITEM item, UINT relation);
    void doubleClickTreeItem(MainFrame& frame, HTREEITEM item);
    static RECT placeIn(HWND window, HWND relativeTo);
    // Opens `path` through File > Open (Ctrl+O) with the dialog answered by the host.
    void openThroughDialog(const std::u16string& path);

    Host host;
    ScratchFolder scratch;
};

// The text of list cell (row, column).
std::u16string cellTextOf(HWND list, int row, int column);

inline constexpr WORD viewToolbar = 59392;
inline constexpr WORD viewStatusBar = 59393;
inline const std::u16string idleText = u"Open an sqlite3 file then choose a table in TreeView by double click";

// Whether the View popup shows `command` checked, as it does when it opens.
bool viewChecked(MainFrame& frame, WORD command);

// Refuses the creation of windows a test names, as a WH_CBT hook may.
struct CreationRefusal {
    static inline std::function<bool(const CREATESTRUCTW&)> refuses;
    HHOOK hook = nullptr;
    explicit CreationRefusal(std::function<bool(const CREATESTRUCTW&)> rule)
    {
        refuses = std::move(rule);
        hook = SetWindowsHookExW(WH_CBT, &CreationRefusal::procedure, nullptr, GetCurrentThreadId());
    }
    ~CreationRefusal()
    {
        UnhookWindowsHookEx(hook);
        refuses = nullptr;
    }
    static LRESULT CALLBACK procedure(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_CREATEWND && refuses && refuses(*reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs))
            return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
};

inline bool named(LPCWSTR text, const std::u16string& name)
{
    return text != nullptr && !IS_INTRESOURCE(text) && name == text;
}

