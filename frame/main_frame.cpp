// The main window; see main_frame.h.
#include "frame/main_frame.h"

#include "frame/about_dialog.h"
#include "res/resource_ids.h"
#include "toolkit/app_module.h"
#include "toolkit/reflection.h"

#include "windows.h"
#include "commctrl.h"
#include "commdlg.h"

#include <array>
#include <cassert>
#include <string>

namespace {

using namespace resourceIds;

constexpr UpdateUIEntry updateUITable[] = {
    {viewToolbar, updateUIMenuPopup},
    {viewStatusBar, updateUIMenuPopup},
    {updateUITableEnd, 0},
};

// The parts' styles in named flags, each checked against the number it has always had.
constexpr DWORD visibleChild = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr DWORD barInRebar = CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;
constexpr DWORD commandBarStyle = visibleChild | barInRebar | TBSTYLE_FLAT | TBSTYLE_LIST;
constexpr DWORD toolbarStyle = visibleChild | barInRebar | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS;
constexpr DWORD rebarStyle = visibleChild | CCS_NODIVIDER | RBS_VARHEIGHT | RBS_BANDBORDERS | RBS_AUTOSIZE;
constexpr DWORD statusBarStyle = visibleChild | SBARS_SIZEGRIP;
constexpr DWORD splitterStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD tabWindowStyle = WS_CHILD | WS_VISIBLE | TCS_BOTTOM;
constexpr DWORD treeStyle = visibleChild | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
static_assert(commandBarStyle == 0x5600184C);
static_assert(toolbarStyle == 0x5600094C);
static_assert(rebarStyle == 0x56002640);
static_assert(statusBarStyle == 0x56000100);
static_assert(treeStyle == 0x56000026);
constexpr UINT tabWindowId = 10;
constexpr int minimumPaneWidth = 200;
constexpr DWORD openDialogFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLEHOOK |
                                  OFN_ENABLESIZING;

// A stock object, shared by the whole process, so no window that gets it has to delete it.
HFONT defaultFont() { return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

} // namespace

bool MainFrame::toolbarVisible = true;

// databaseTree is declared before tabWindow and so is constructed first. At this point the pointer
// is only an address: the tree must not use the tab window until construction is over.
MainFrame::MainFrame() : updateUIState(updateUITable), databaseTree(&tabWindow) {}

// Built once, on the first call, and returned by reference, so the icons createFrame stores in it
// are still there for the next frame.
WindowClass& MainFrame::windowClass()
{
    static WindowClass frameClass = [] {
        WindowClass description;
        description.style = 0;
        description.cursor = IDC_ARROW;
        // Win32 takes a system colour index plus one in place of a brush handle.
        description.background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        description.defaultStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        description.defaultExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        return description;
    }();
    return frameClass;
}

HWND MainFrame::createFrame(HWND parent, const RECT& rect, DWORD style, DWORD exStyle, LPVOID parameter)
{
    HINSTANCE instance = appModule.instance();
    // Zero-filled, so the title is an empty text if the string cannot be loaded.
    std::array<WCHAR, 256> title{};
    LoadStringW(instance, resourceId, title.data(), static_cast<int>(title.size()));
    HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(resourceId));
    WindowClass& frameClass = windowClass();
    if (frameClass.largeIcon == nullptr) {
        // Shared: the class keeps them for the life of the process.
        frameClass.largeIcon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR | LR_SHARED));
        frameClass.smallIcon = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(resourceId), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR | LR_SHARED));
    }
    HWND made = createWithMenu(parent, rect, title.data(), style, exStyle, menu, parameter);
    if (made == nullptr) {
        // A menu that never reached a window is not destroyed by the system, so it is released
        // here.
        DestroyMenu(menu);
        return nullptr;
    }
    // WM_CREATE has already been handled by now, so the frame may be registered as a message
    // filter while this handle is still null; filterMessage tests for that.
    acceleratorTable = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(resourceId));
    return made;
}

LRESULT MainFrame::onCreate()
{
    commandBar.create(window, defaultWindowRect, nullptr, commandBarStyle);
    commandBar.attachMenu(GetMenu(window));
    commandBar.loadImages(resourceId);
    SetMenu(window, nullptr);

    HWND toolbar = createToolBarFromResource(resourceId, false, toolbarStyle, viewToolbar);
    createRebar(rebarStyle, viewToolbar);
    addRebarBand(commandBar.window, nullptr, false);
    addRebarBand(toolbar, nullptr, true);
    createStatusBar(idleText, statusBarStyle, viewStatusBar);

    clientWindow = splitterWindow.create(window, defaultWindowRect, nullptr, splitterStyle);
    tabWindow.create(splitterWindow.window, defaultWindowRect, TEXT("Tab"), tabWindowStyle, 0, tabWindowId);
    SendMessageW(tabWindow.window, WM_SETFONT, reinterpret_cast<WPARAM>(defaultFont()), TRUE);
    databaseTree.create(splitterWindow.window, defaultWindowRect, nullptr, treeStyle);
    SendMessageW(databaseTree.window, WM_SETFONT, reinterpret_cast<WPARAM>(defaultFont()), TRUE);
    splitterWindow.setPanes(databaseTree.window, tabWindow.window);
    splitterWindow.setPosition(SplitterWindow::middle);
    splitterWindow.setActivePane(0);
    splitterWindow.minimumPaneWidth = minimumPaneWidth;
    assert(clientWindow == splitterWindow.window); // both null when the splitter failed

    updateUIState.addElement(toolbar, updateUIToolbar);
    updateUIState.setCheck(viewToolbar, 1);
    updateUIState.setCheck(viewStatusBar, 1);

    if (MessageLoop* loop = appModule.loopForThread(GetCurrentThreadId())) {
        loop->addFilter(this);
        loop->addIdleHandler(this);
    }
    return 0;
}

// True means the command is finished with. False lets processWindowMessage carry on, first to the
// accelerator check and at last to reflection.
bool MainFrame::onCommand(WORD command)
{
    switch (command) {
    case fileNew: return true;
    case fileOpen: onFileOpen(); return true;
    // Posted rather than sent, so the close begins after this command has returned.
    case appExit: PostMessageW(window, WM_CLOSE, 0, 0); return true;
    case viewToolbar: onViewToolBar(); return true;
    case viewStatusBar: onViewStatusBar(); return true;
    case appAbout: onAppAbout(); return true;
    default: return false;
    }
}

void MainFrame::onFileOpen()
{
    std::array<WCHAR, 260> file{};
    std::array<WCHAR, 256> fileTitle{};
    static constexpr WCHAR filter[] = TEXT("db files (*.db)\0*.db\0");
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = window;
    dialog.hInstance = appModule.instance();
    dialog.lpstrFilter = filter;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrFileTitle = fileTitle.data();
    dialog.nMaxFileTitle = static_cast<DWORD>(fileTitle.size());
    dialog.lpstrTitle = TEXT("Open db");
    dialog.Flags = openDialogFlags;
    if (!GetOpenFileNameW(&dialog))
        return;
    WideString path = file.data();
    // A file whose catalogue cannot be read (another program's lock, not a database) is
    // reported as a failed open is, after the tree shows its path with no tables.
    if (!databaseTree.database.openFile(asUnits(path.c_str())) || !databaseTree.refill(path.c_str()))
        MessageBoxW(databaseTree.window, TEXT("Could not open db"), TEXT("Error"), MB_ICONERROR);
}

void MainFrame::onViewToolBar()
{
    toolbarVisible = !toolbarVisible;
    // RB_SHOWBAND wants a position, and positions change when the user rearranges the bands, so
    // the index is looked up from the fixed id each time.
    auto band = SendMessageW(rebarWindow, RB_IDTOINDEX, toolbarBandId, 0);
    SendMessageW(rebarWindow, RB_SHOWBAND, static_cast<WPARAM>(band), toolbarVisible);
    updateUIState.setCheck(viewToolbar, toolbarVisible ? 1 : 0);
    updateLayout(true);
}

void MainFrame::onViewStatusBar()
{
    // The window itself is the record of the state, with no separate flag as for the toolbar. The
    // check mark set below is the opposite of what was visible before.
    bool visible = IsWindowVisible(statusBarWindow) != FALSE;
    ShowWindow(statusBarWindow, visible ? SW_HIDE : SW_SHOWNOACTIVATE);
    updateUIState.setCheck(viewStatusBar, visible ? 0 : 1);
    updateLayout(true);
}

void MainFrame::onAppAbout()
{
    AboutDialog about;
    about.doModal(GetActiveWindow(), AboutDialog::templateId);
}

// True tells the loop that the message was translated into a command and must not be dispatched
// again.
bool MainFrame::filterMessage(MSG* message)
{
    return acceleratorTable != nullptr && window != nullptr &&
           TranslateAcceleratorW(window, acceleratorTable, message) != 0;
}

bool MainFrame::onIdle()
{
    // Check marks changed through setCheck reach the toolbar buttons here, when the thread is
    // idle; popup menus get theirs on WM_INITMENUPOPUP.
    updateUIState.pushToToolbars();
    return false;
}

bool MainFrame::onNotify(NMHDR* header, LRESULT& result)
{
    // The rebar has changed its own size, so the space left for the client window is worked out
    // again.
    if (header->code == static_cast<UINT>(RBN_AUTOSIZE)) {
        updateLayout(false);
        result = 0;
        return true;
    }
    return false;
}

bool MainFrame::processWindowMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                     DWORD mapId)
{
    if (mapId != 0)
        return false;
    // Meaningful for WM_NOTIFY alone. It is computed for every message, so each use must test the
    // message before reading through it.
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (message == WM_CREATE) {
        result = onCreate();
        return true;
    }
    // Commands the frame does not know fall through to the tests below.
    if (message == WM_COMMAND && onCommand(LOWORD(wParam))) {
        result = 0;
        return true;
    }
    // No return here: like size, menu select, focus and destroy below, the message goes on to
    // reflectNotifications after the frame has done its part.
    if (message == WM_INITMENUPOPUP)
        updateUIState.applyToMenuPopup(reinterpret_cast<HMENU>(wParam));
    if (message == WM_COMMAND && updateUIState.filterAcceleratorCommand(wParam)) {
        result = 0;
        return true;
    }
    // A minimised window has no useful client area, so the layout is left as it was until the
    // window is restored.
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED)
        updateLayout(true);
    if (message == WM_NOTIFY && onNotify(header, result))
        return true;
    if (message == WM_ERASEBKGND && onEraseBackground(result))
        return true;
    if (message == WM_MENUSELECT)
        onMenuSelect(wParam, lParam);
    if (message == WM_SETFOCUS)
        onSetFocus();
    if (message == WM_DESTROY)
        onDestroy();
    // Tooltips may ask in the ANSI or the wide form, and both go to the same handler. The message
    // test comes first because it guards the read of header.
    if (message == WM_NOTIFY && (header->code == TTN_GETDISPINFOA || header->code == TTN_GETDISPINFOW)) {
        onToolTipText(header);
        result = 0;
        return true;
    }
    // Last, so that child controls receive just what the frame has not claimed above.
    return reflectNotifications(handle, message, wParam, lParam, result);
}
