// Test support for popup menus: a headless host, an active owner window at (100, 100)
// that records the menu notifications it gets (and lets a test answer or act on any
// message), a File-like popup with a submenu, and helpers to find the popup windows
// and the items' screen rectangles while a menu is open.
#pragma once

#include "host/headless/headless_host.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace menutest {

struct Note {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The ids of the fixture's menu. Positions: 0 New, 1 Open, 2 separator, 3 Recent (submenu:
// 0 One, 1 Two), 4 separator, 5 Exit, 6 Disabled (grayed).
enum : UINT { idNew = 10, idOpen = 11, idExit = 12, idDisabled = 13, idOne = 31, idTwo = 32 };

class PopupMenuTest : public testing::Test {
protected:
    PopupMenuTest();
    ~PopupMenuTest() override;

    // The notifications among WM_ENTERMENULOOP ... WM_SYSCOMMAND, in arrival order.
    std::vector<Note> notes;
    std::vector<Note> notesOf(UINT message) const;
    // "WM_INITMENUPOPUP" ... for each note, in order.
    std::vector<std::string> trace() const;
    // Answers a message to the owner instead of DefWindowProcW when it returns a value.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> answer;

    // Queues steps the menu loop runs each time it waits.
    void step(platform::headless::HeadlessHost::Step action) { host.addStep(std::move(action)); }
    void key(UINT virtualKey, unsigned modifiers = 0);
    void type(char16_t character);

    // Opens the fixture's menu at (x, y) with `flags`.
    BOOL track(UINT flags, int x = 150, int y = 150, TPMPARAMS* params = nullptr);

    // The #32768 windows shown now, topmost first.
    static std::vector<HWND> popupWindows();
    // The screen centre of item `position` of `shown`, which must be on the screen.
    static POINT centreOf(HMENU shown, UINT position);

    platform::headless::HeadlessHost host;
    HWND owner = nullptr;
    HMENU menu = nullptr;
    HMENU recent = nullptr;
    bool idleFailure = false;

    static PopupMenuTest* current;
    static LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

std::string menuMessageName(UINT message);

// The ids (or, for popup items, positions) of WM_MENUSELECT highlights, without the close.
std::vector<WORD> highlightedIds(const std::vector<Note>& selects);

} // namespace menutest
