// Runs the whole program, from its entry to its exit code, on the headless host: a
// test scripts what a user does as steps the program's own message loop runs whenever
// its queue drains, and reads the program's windows through their messages.
#pragma once

#include "sqlite_fixture.h"
#include "frame/main_frame.h"
#include "views/table_view.h"
#include "host/headless/headless_host.h"

#include "commctrl.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

class ProgramTest : public ::testing::Test {
protected:
    using Host = platform::headless::HeadlessHost;

    // Runs wWinMain with the command line; its exit code.
    int runProgram(std::u16string commandLine = u"");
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
