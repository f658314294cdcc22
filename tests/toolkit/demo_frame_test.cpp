// A demo frame built from the toolkit's parts alone: command bar over menu 128, the
// toolbar of resource 128, both in a rebar, a status bar, and a splitter holding two
// plain panes; laid out, then shown with the File popup open and saved as a picture
// (test-output/toolkit_demo_frame.png) for a person to look at.
#include "toolkit/command_bar.h"
#include "toolkit/frame_window.h"
#include "toolkit/splitter_window.h"

#include "toolkit_resources.h"
#include "toolkit_fixture.h"

#include <cstdlib>
#include <string>

namespace {

class DemoFrame : public FrameWindow {
public:
    // Returning true ends the handling with the given result; false passes the message on. WM_SIZE
    // and WM_MENUSELECT are acted on but still passed on, while WM_CREATE and the two
    // notifications end here.
    bool processWindowMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, DWORD) override
    {
        if (message == WM_CREATE) {
            build();
            // Zero lets the creation go on; -1 would make it fail.
            result = 0;
            return true;
        }
        // A minimised frame has no client area worth dividing, so the parts keep their last
        // layout.
        if (message == WM_SIZE && wParam != SIZE_MINIMIZED)
            updateLayout();
        // The rebar reports that it has resized itself, which moves the top edge of the space left
        // for the splitter. lParam is read as an NMHDR only after the message is known to be
        // WM_NOTIFY.
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(RBN_AUTOSIZE)) {
            updateLayout(false);
            result = 0;
            return true;
        }
        if (message == WM_MENUSELECT)
            onMenuSelect(wParam, lParam);
        if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOW) {
            onToolTipText(reinterpret_cast<NMHDR*>(lParam));
            result = 0;
            return true;
        }
        // onEraseBackground() runs for WM_ERASEBKGND alone, and its answer decides whether the
        // message counts as handled.
        return message == WM_ERASEBKGND && onEraseBackground(result);
    }
    WindowClass& windowClass() override
    {
        static WindowClass frameClass = [] {
            WindowClass description;
            description.background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
            // Without WS_VISIBLE, unlike the command bar test's parent, so the frame appears only
            // when the test calls ShowWindow().
            description.defaultStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
            return description;
        }();
        return frameClass;
    }

    CommandBar commandBar;
    SplitterWindow splitter;
    ScriptedWindow left;
    ScriptedWindow right;

private:
    // Runs inside WM_CREATE, once the frame's window can serve as a parent. Both bars come before
    // the rebar bands that take their handles, and the splitter before its two panes.
    void build()
    {
        commandBar.create(window, defaultWindowRect, nullptr, 0x5600184C);
        commandBar.attachMenu(LoadMenuW(appModule.instance(), MAKEINTRESOURCEW(128)));
        commandBar.loadImages(128);
        HWND toolbar = createToolBarFromResource(128, false, 0x5600094C, 59392);
        createRebar(0x56002640, 59392);
        addRebarBand(commandBar.window, nullptr, false);
        addRebarBand(toolbar, nullptr, true);
        createStatusBar(57345, 0x56000100, 59393);
        // The splitter becomes the client window, the part that the test expects to fill the space
        // between rebar and status bar.
        clientWindow = splitter.create(window, defaultWindowRect, nullptr, WS_CHILD | WS_VISIBLE);
        left.create(splitter.window, defaultWindowRect, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER);
        right.create(splitter.window, defaultWindowRect, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER);
        splitter.setPanes(left.window, right.window);
        splitter.setPosition(SplitterWindow::middle);
        splitter.minimumPaneWidth = 150;
    }
};

using DemoFrameTest = ToolkitTest;

} // namespace

TEST_F(DemoFrameTest, TheFramesPartsAreLaidOutAndPaintedWithAPopupOpen)
{
    // Has to come before create(), because build() loads menu 128 and toolbar 128 while the frame
    // is being created.
    registerToolkitTestResources(appModule.instance());
    INITCOMMONCONTROLSEX init{sizeof init, ICC_BAR_CLASSES | ICC_COOL_CLASSES};
    InitCommonControlsEx(&init);
    DemoFrame frame;
    ASSERT_NE(frame.create(nullptr, RECT{40, 40, 640, 440}, u"toolkit demo"), nullptr);
    ShowWindow(frame.window, SW_SHOW);
    host->runUntilIdle();

    RECT client{};
    GetClientRect(frame.window, &client);
    RECT rebar{};
    GetWindowRect(frame.rebarWindow, &rebar);
    RECT status{};
    GetWindowRect(frame.statusBarWindow, &status);
    RECT splitter{};
    GetWindowRect(frame.splitter.window, &splitter);
    // Turns screen into client coordinates, treating the RECT as two points. The rebar and status
    // bar need no mapping, as only their heights are used.
    MapWindowPoints(nullptr, frame.window, reinterpret_cast<POINT*>(&splitter), 2);
    EXPECT_GT(rebar.bottom - rebar.top, 30) << "two rows of bands";
    EXPECT_EQ(splitter.top, rebar.bottom - rebar.top);
    // With a client height of 340 and a status bar 20 high, for example, the splitter must end at
    // 320.
    EXPECT_EQ(splitter.bottom, client.bottom - (status.bottom - status.top));
    EXPECT_EQ(SendMessageW(frame.rebarWindow, RB_GETROWCOUNT, 0, 0), 2);

    bool popupPainted = false;
    std::string picture;
    if (const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT"))
        picture = std::string(folder) + "/toolkit_demo_frame.png";
    // Queued ahead of Alt+F so that it runs while the File popup is open; popupPainted stays false
    // if it never does.
    host->addStep([&](platform::headless::HeadlessHost& h) {
        popupPainted = frame.commandBar.openButton() == 0;
        RECT window{};
        GetWindowRect(frame.window, &window);
        if (!picture.empty()) {
            // The extra 60 pixels take in what a popup draws below the frame: created at 40,40 to
            // 640,440, it is saved down to 500. EXPECT doesn't leave the step on failure, so
            // Escape is still sent.
            EXPECT_TRUE(h.saveScreenPng(RECT{window.left, window.top, window.right, window.bottom + 60}, picture));
        }
        h.pressKey(VK_ESCAPE);
    });
    host->pressKey('F', platform::modifierAlt);
    host->runUntilIdle();
    EXPECT_TRUE(popupPainted);
    EXPECT_EQ(frame.commandBar.openButton(), -1);
    // The window goes while the frame object and its members still exist to receive its last
    // messages.
    DestroyWindow(frame.window);
}
