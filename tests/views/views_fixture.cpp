/*
 * Builds and takes down the windowing surroundings of a view test, and reads list cells for it.
 * The host comes first, since the later steps are window calls; the module, the resources and the
 * control classes follow, and the frame is created last. Taking down runs the other way: the
 * frame's window goes in TearDown, then the host, then the module's state.
 */
#include "views_fixture.h"

#include "res/program_resources.h"

WindowClass& ReflectingFrame::windowClass()
{
    static WindowClass frameClass = [] {
        WindowClass description;
        // A window class takes a system colour as its index plus one, so that no colour equals a
        // null brush.
        description.background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        description.defaultStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        return description;
    }();
    return frameClass;
}

ViewsTest::ViewsTest() : host(std::make_unique<platform::headless::HeadlessHost>())
{
    appModule.init(GetModuleHandleW(nullptr));
    registerProgramResources(appModule.instance());
    INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES |
                                               ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    frame.create(nullptr, RECT{0, 0, 800, 600});
    host->runUntilIdle();
}

void ViewsTest::TearDown() { DestroyWindow(frame.window); }

ViewsTest::~ViewsTest()
{
    host.reset();
    appModule.term();
}

std::u16string cellTextOf(HWND list, int row, int column)
{
    // Zeroed, so a cell the list gives no answer for reads as empty.
    WCHAR text[512] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 512;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}
