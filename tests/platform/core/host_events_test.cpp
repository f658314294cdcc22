// What a host reports becomes messages: resizing, moving, closing and activation
// from the display; the backing image follows the display's scale; and the headless
// host's scripted Open dialog.
#include "core_support.h"

#include "gdi/backing_image.h"

namespace coretest {
namespace {

using HostEvents = CoreTest;

TEST_F(HostEvents, AResizeFromTheDisplayResizesTheWindowWithoutEchoingItBack)
{
    HWND top = createTop(u"top", RECT{100, 100, 400, 300});
    host.runUntilIdle();
    // Drops the messages of the creation, so that the counts below belong to the display's events
    // alone.
    recorder.clear();
    // The rectangle is in screen coordinates, and the last argument arrives as the wParam of
    // WM_SIZE.
    platform::HostEvents::resized(top, RECT{100, 100, 600, 500}, static_cast<int>(SIZE_MAXIMIZED));
    auto size = recorder.last("top", WM_SIZE);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->wParam, SIZE_MAXIMIZED);
    // Width 600 - 100 = 500 in the low word and height 500 - 100 = 400 in the high word.
    EXPECT_EQ(size->lParam, MAKELPARAM(500, 400));
    EXPECT_TRUE(IsZoomed(top));
    // The host's record still has the right edge from the creation. A 600 here would mean that the
    // core had sent the display's own resize back to it.
    EXPECT_EQ(host.record(top)->rect.right, 400) << "the core does not move the host's window back";
    cairo_surface_t* backing = platform::gdi::cairoSurfaceOf(platform::backingImageOf(top));
    // Checked before any queued message runs: the image is replaced during the resized() call, not
    // at the next paint.
    EXPECT_EQ(cairo_image_surface_get_width(backing), 500);
    host.runUntilIdle();
    EXPECT_EQ(recorder.count("top", WM_PAINT), 1) << "a new image is painted whole";

    // Only the top-left corner is reported.
    platform::HostEvents::moved(top, POINT{50, 60});
    RECT rect;
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, 60);
    EXPECT_EQ(recorder.last("top", WM_MOVE)->lParam, MAKELPARAM(50, 60));
}

TEST_F(HostEvents, TheCloseBoxClosesThroughTheSystemCommand)
{
    HWND top = createTop(u"top", RECT{100, 100, 400, 300});
    host.runUntilIdle();
    recorder.clear();
    platform::HostEvents::closeRequested(top);
    host.runUntilIdle();
    // Default processing leads from each step to the next: the system command sends WM_CLOSE, and
    // WM_CLOSE destroys the window. The trace holds only the messages asked for, so others in
    // between do not matter.
    EXPECT_EQ(recorder.trace({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
              (std::vector<std::string>{"top:WM_SYSCOMMAND", "top:WM_CLOSE", "top:WM_DESTROY"}));
    EXPECT_FALSE(IsWindow(top));
}

// Used to fail: the close box of a window a modal dialog had disabled closed it.
TEST_F(HostEvents, TheCloseBoxOfADisabledWindowDoesNothing)
{
    HWND top = createTop(u"top", RECT{100, 100, 400, 300});
    host.runUntilIdle();
    EnableWindow(top, FALSE);
    recorder.clear();
    platform::HostEvents::closeRequested(top);
    host.runUntilIdle();
    // The request is dropped before it becomes a system command, not merely ignored at WM_CLOSE.
    EXPECT_EQ(recorder.count("top", WM_SYSCOMMAND), 0);
    EXPECT_TRUE(IsWindow(top));
}

// Used to fail: the display activating an owner a modal window had disabled made the owner
// active, so the modal window lost the focus and with it Enter and Esc.
TEST_F(HostEvents, ActivatingADisabledOwnerActivatesItsEnabledPopup)
{
    HWND frame = createTop(u"frame", RECT{100, 100, 600, 500});
    // For a popup the parent argument names its owner. Together with the next window this makes a
    // chain: frame owns dialog, dialog owns box.
    HWND dialog = CreateWindowExW(0, recordingClass, u"dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, 150, 150, 200,
                                  150, frame, nullptr, nullptr, nullptr);
    HWND box = CreateWindowExW(0, recordingClass, u"box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 170, 170, 100, 80,
                               dialog, nullptr, nullptr, nullptr);
    EnableWindow(frame, FALSE);
    host.runUntilIdle();
    // The window shown last is the active one, which is the state both parts below start from.
    ASSERT_EQ(GetActiveWindow(), box);

    // One modal level: the dialog is the frame's enabled popup.
    EnableWindow(box, FALSE);
    // With box both disabled and hidden, dialog is the only popup left that can take the
    // activation.
    ShowWindow(box, SW_HIDE);
    platform::HostEvents::activated(frame, true);
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(host.activatedWindow(), dialog) << "the display is asked to raise it";

    // Two levels: a message box over the disabled dialog is the one found.
    EnableWindow(box, TRUE);
    // SW_SHOWNA shows the box without activating it. The dialog is still active, so the activation
    // checked below can only come from the display's event.
    ShowWindow(box, SW_SHOWNA);
    // Frame and dialog are now both disabled, so the search has to go past the dialog to the popup
    // that it owns.
    EnableWindow(dialog, FALSE);
    platform::HostEvents::activated(frame, true);
    EXPECT_EQ(GetActiveWindow(), box);
    EXPECT_EQ(GetFocus(), box);
}

TEST_F(HostEvents, ActivationFromTheDisplay)
{
    HWND first = createTop(u"first", RECT{100, 100, 400, 300});
    HWND second = createTop(u"second", RECT{500, 100, 800, 300});
    host.runUntilIdle();
    ASSERT_EQ(GetActiveWindow(), second);
    recorder.clear();
    platform::HostEvents::activated(first, true);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    // The window losing the activation hears of it before the one gaining it.
    EXPECT_EQ(recorder.trace({WM_ACTIVATE}), (std::vector<std::string>{"second:WM_ACTIVATE", "first:WM_ACTIVATE"}));
    platform::HostEvents::activated(first, false);
    // Although second is still open and enabled, it does not take over: the display has said that
    // the activation left first, not where it went.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // WM_KILLFOCUS names the window that gets the focus next; 0 means none.
    EXPECT_EQ(recorder.last("first", WM_KILLFOCUS)->wParam, 0u);
}

TEST_F(HostEvents, TheBackingImageHasTheDisplaysScale)
{
    // Set before the window is created, so its backing image is made at this scale from the start.
    host.setScale(2);
    HWND top = createTop(u"top", RECT{0, 0, 100, 50});
    host.runUntilIdle();
    cairo_surface_t* backing = platform::gdi::cairoSurfaceOf(platform::backingImageOf(top));
    ASSERT_NE(backing, nullptr);
    // The window is 100 by 50 units; at scale 2 that is 200 by 100 pixels.
    EXPECT_EQ(cairo_image_surface_get_width(backing), 200);
    EXPECT_EQ(cairo_image_surface_get_height(backing), 100);
    HDC dc = GetDC(top);
    // Window units, not pixels. Right and bottom are excluded, so the fill covers 10 to 19 both
    // ways: the point 19,19 has the colour and 20,20 does not.
    RECT area{10, 10, 20, 20};
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &area, brush);
    // FillRect takes the brush as an argument and does not leave it selected in the DC, so it can
    // be deleted while the DC is still held.
    DeleteObject(brush);
    ReleaseDC(top, dc);
    EXPECT_EQ(host.pixel(top, POINT{19, 19}), RGB(1, 2, 3));
    EXPECT_NE(host.pixel(top, POINT{20, 20}), RGB(1, 2, 3));
}

TEST_F(HostEvents, TheOpenDialogIsAnsweredInOrderAndAnUnscriptedOneFails)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 50});
    host.answerOpenDialog(u"/tmp/a.db", 0);
    // An empty answer stands for a cancelled dialog. It still uses up one scripted turn.
    host.answerOpenDialog(std::nullopt);
    platform::Host* current = platform::currentHost();
    platform::OpenFileRequest request;
    request.filters.push_back(platform::FileTypeFilter{u"db files (*.db)", {u"*.db"}});
    std::vector<platform::OpenFileAnswer> answers;
    auto record = [&](const platform::OpenFileAnswer& answer) { answers.push_back(answer); };
    current->showOpenDialog(top, request, record);
    current->showOpenDialog(top, request, record);
    // No message loop has run since the calls: both callbacks were made before showOpenDialog
    // returned.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].chosen);
    EXPECT_EQ(answers[0].path, u"/tmp/a.db");
    EXPECT_EQ(answers[0].filterIndex, 0);
    EXPECT_FALSE(answers[1].chosen);
    ASSERT_EQ(host.openDialogRequests().size(), 2u);
    EXPECT_EQ(host.openDialogRequests()[0].request.filters.at(0).patterns, std::vector<std::u16string>{u"*.db"});
    EXPECT_EQ(host.openDialogRequests()[1].owner, top);
    EXPECT_TRUE(host.openDialogRequests()[1].ownerEnabled);
    std::string reason;
    // Catches the host's failure report as text, so the test can check that it names the dialog.
    host.onIdleWaitFailure([&](const std::string& why) { reason = why; });
    current->showOpenDialog(top, request, record);
    ASSERT_EQ(answers.size(), 3u);
    // Even the unscripted request gets its callback, with nothing chosen, so a caller waiting for
    // an answer is not left hanging.
    EXPECT_FALSE(answers[2].chosen);
    EXPECT_NE(reason.find("Open dialog"), std::string::npos);
}

} // namespace
} // namespace coretest
