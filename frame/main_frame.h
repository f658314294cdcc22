// The main window: builds the command bar, toolbar, rebar, status bar and, as its
// client, a splitter with the database tree left and the tab window of table pages
// right; carries out Open, Toolbar, Status Bar, About and Exit; keeps its parts laid
// out and reflects every child notification back to the control that sent it. It
// takes part in the thread's message loop as the accelerator filter and an idle handler.
// What must hold: any part whose creation failed is a null handle that layout and the
// duties skip; after its window is gone the filter and idle handler do nothing harmful.
//   WM_CREATE -> onCreate (bars, splitter, panes, update-UI, loop registration)
//   dispatch order: create, commands, WM_INITMENUPOPUP, accelerator commands, WM_SIZE,
//   RBN_AUTOSIZE, erase, menu select, focus, destroy, tooltips, reflection
#pragma once

#include "toolkit/command_bar.h"
#include "toolkit/frame_window.h"
#include "toolkit/message_loop.h"
#include "toolkit/splitter_window.h"
#include "toolkit/update_ui.h"
#include "views/auto_tab.h"
#include "views/database_tree.h"

class MainFrame : public FrameWindow, public MessageFilter, public IdleHandler {
public:
    static constexpr WORD resourceId = 128;
    static constexpr UINT toolbarBandId = 60161;

    MainFrame();

    // Creates the frame window: title string 128, menu 128, icons 128; the accelerator
    // table once the window exists. Null when no window was made.
    HWND createFrame(HWND parent, const RECT& rect, DWORD style = 0, DWORD exStyle = 0, LPVOID parameter = nullptr);

    bool filterMessage(MSG* message) override;
    bool onIdle() override;

    bool processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                              DWORD mapId = 0) override;
    WindowClass& windowClass() override;

    UpdateUIState updateUIState;
    DatabaseTree databaseTree;
    SplitterWindow splitterWindow;
    AutoTab tabWindow;
    CommandBar commandBar;

    // Shared by every frame of the process, as the toolbar command toggles it.
    static bool toolbarVisible;

private:
    LRESULT onCreate();
    bool onCommand(WORD command);
    void onFileOpen();
    void onViewToolBar();
    void onViewStatusBar();
    void onAppAbout();
    bool onNotify(NMHDR* header, LRESULT& result);
};
