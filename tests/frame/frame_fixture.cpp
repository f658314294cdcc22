/*
 * Runs the main window for a test and gives its steps ways to act on it and read it. A test queues
 * steps first and then calls runFrame, which blocks in the message loop while the host plays them.
 * Each step looks the frame up afresh, and the readers query its controls by sent messages, so
 * they see the state at that moment.
 */
#include "frame_fixture.h"

#include "core/host.h"
#include "host/entry/program_start.h"
#include "res/program_resources.h"
#include "toolkit/app_module.h"
#include "toolkit/message_loop.h"

#include <cstring>

int FrameTest::runFrame()
{
    platform::loadProgramLibraries();
    appModule.init(GetModuleHandleW(nullptr));
    registerProgramResources(appModule.instance());
    MessageLoop loop;
    appModule.registerLoop(&loop);
    int result = 0;
    {
        // The inner scope destroys the frame while its loop is still registered and the module
        // still initialised.
        MainFrame frame;
        if (frame.createFrame(nullptr, RECT{100, 100, 700, 500}) != nullptr) {
            ShowWindow(frame.window, SW_SHOWDEFAULT);
            result = loop.run();
        }
    }
    appModule.unregisterLoop();
    appModule.term();
    return result;
}

void FrameTest::step(std::function<void(MainFrame&, Host&)> action)
{
    // The action is copied into the step, because it runs long after this call has returned. A
    // failed ASSERT leaves only this step.
    host.addStep([action](Host& h) {
        MainFrame* frame = frameObject();
        ASSERT_NE(frame, nullptr) << "the main window is gone";
        action(*frame, h);
    });
}

void FrameTest::closeByCloseBox()
{
    step([](MainFrame& frame, Host&) { platform::HostEvents::closeRequested(frame.window); });
}

MainFrame* FrameTest::frameObject()
{
    HWND top = GetActiveWindow();
    // With a dialog active, the climb through its owners ends at the main window, which has none.
    while (top != nullptr && GetWindow(top, GW_OWNER) != nullptr)
        top = GetWindow(top, GW_OWNER);
    return objectOf<MainFrame>(top);
}

std::u16string FrameTest::statusText(MainFrame& frame, UINT part)
{
    WCHAR text[300] = {};
    SendMessageW(frame.statusBarWindow, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
    return text;
}

std::u16string FrameTest::treeItemText(MainFrame& frame, HTREEITEM item)
{
    WCHAR text[600] = {};
    TVITEMW query{};
    query.mask = TVIF_TEXT;
    query.hItem = item;
    query.pszText = text;
    query.cchTextMax = 600;
    SendMessageW(frame.databaseTree.window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    return text;
}

HTREEITEM FrameTest::treeNext(MainFrame& frame, HTREEITEM item, UINT relation)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(frame.databaseTree.window, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}

void FrameTest::doubleClickTreeItem(MainFrame& frame, HTREEITEM item)
{
    RECT rect{};
    static_assert(sizeof item <= sizeof rect);
    std::memcpy(&rect, &item, sizeof item); // TVM_GETITEMRECT takes the item in the rectangle
    SendMessageW(frame.databaseTree.window, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    // TRUE above asked for the label's rectangle alone, so 4 pixels in from its left edge at half
    // height hits the text and not the expand button.
    host.doubleClick(frame.databaseTree.window, POINT{rect.left + 4, (rect.top + rect.bottom) / 2});
}

RECT FrameTest::placeIn(HWND window, HWND relativeTo)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    // A RECT is laid out as two POINTs, so both corners are converted from screen coordinates in
    // one call.
    MapWindowPoints(nullptr, relativeTo, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void FrameTest::openThroughDialog(const std::u16string& path)
{
    step([path](MainFrame&, Host& h) {
        // The answer is in place before the key that brings up the dialog.
        h.answerOpenDialog(path);
        h.pressKey('O', platform::modifierControl);
    });
}

std::u16string cellTextOf(HWND list, int row, int column)
{
    WCHAR text[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

bool viewChecked(MainFrame& frame, WORD command)
{
    HMENU popup = GetSubMenu(frame.commandBar.menu, 2);
    // Sends the message a popup gets as it opens, so that the frame can bring the check marks up
    // to date before they are read.
    SendMessageW(frame.window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 2);
    return (GetMenuState(popup, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}
