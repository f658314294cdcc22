// The window tree: creation and destruction message sequences, failed creation,
// stale and forged handles, window data, geometry and z-order.
#include "core_support.h"

#include <climits>
#include <thread>

namespace coretest {
namespace {

using WindowTree = CoreTest;

// The parent is created hidden and the child inside it, so the trace holds the messages of the
// child's creation alone. The parent hears of the child after the child has handled WM_CREATE and
// its first size and move, and the child's WM_SHOWWINDOW comes last.
TEST_F(WindowTree, CreationSendsTheFullSequenceParentNotifiedLast)
{
    HWND top = createTop(u"top", RECT{100, 100, 500, 400}, WS_OVERLAPPEDWINDOW);
    recorder.clear();
    HWND child = createChild(top, u"child", 7, RECT{10, 10, 110, 60}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(recorder.trace({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY,
                              WM_SHOWWINDOW}),
              (std::vector<std::string>{"child:WM_NCCREATE", "child:WM_NCCALCSIZE", "child:WM_CREATE",
                                        "child:WM_SIZE", "child:WM_MOVE", "top:WM_PARENTNOTIFY",
                                        "child:WM_SHOWWINDOW"}));
    auto notify = recorder.last("top", WM_PARENTNOTIFY);
    // WM_PARENTNOTIFY packs the event into the low word and the child's identifier, 7 here, into
    // the high word; lParam is the child's handle.
    EXPECT_EQ(LOWORD(notify->wParam), WM_CREATE);
    EXPECT_EQ(HIWORD(notify->wParam), 7);
    EXPECT_EQ(reinterpret_cast<HWND>(notify->lParam), child);
    // WM_SIZE carries the client size inside the 1-pixel border; WM_MOVE the client origin.
    auto size = recorder.last("child", WM_SIZE);
    // The child is 100 by 50, and the border takes one pixel from each side, leaving 98 by 48.
    EXPECT_EQ(size->lParam, MAKELPARAM(98, 48));
    auto move = recorder.last("child", WM_MOVE);
    // The position is relative to the parent's client area: 10 for the child plus 1 for its
    // border, in both directions.
    EXPECT_EQ(move->lParam, MAKELPARAM(11, 11));
    // The child has WS_VISIBLE, but IsWindowVisible also asks about the ancestors.
    EXPECT_TRUE(IsWindowVisible(child) == FALSE) << "the parent is not shown yet";
}

// Used to fail: DestroyWindow left the window's menu alive (a leaked menu per closed frame).
// Used to fail: SetParent checked the new parent only before hiding the child, so a
// WM_SHOWWINDOW handler that destroyed the new parent left the child under a freed window,
// and one that moved the new parent under the child made the two each other's parent.
struct ReparentCase {
    const char* name;
    bool destroyNewParent; // otherwise the new parent is moved under the child
};

class SetParentWhileHiding : public CoreTest, public ::testing::WithParamInterface<ReparentCase> {};

// SetParent hides a visible child before moving it, and the WM_SHOWWINDOW sent for that runs the
// handler below. The new parent passes a check made before the hiding and is unfit after it, so
// the call has to check again.
TEST_P(SetParentWhileHiding, FailsWhenTheChildsHidingSpoilsTheNewParent)
{
    HWND top = createTop(u"top", RECT{0, 0, 300, 200});
    HWND child = createChild(top, u"child", 1, RECT{10, 10, 60, 60});
    HWND target = createChild(top, u"target", 2, RECT{100, 10, 200, 110});
    host.runUntilIdle();
    recorder.setHandler("child", [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // Reacts to the hide alone. In the second case the inner SetParent moves target under
        // child and succeeds, returning the old parent, top; finishing the outer call would then
        // close a loop of two windows.
        if (message == WM_SHOWWINDOW && wParam == FALSE) {
            if (GetParam().destroyNewParent)
                DestroyWindow(target);
            else
                EXPECT_EQ(SetParent(target, child), top);
        }
        return std::nullopt;
    });
    SetLastError(0);
    EXPECT_EQ(SetParent(child, target), nullptr);
    // The two ways of spoiling the new parent have their own errors: a destroyed one is a bad
    // handle, while one that now lies below the child is a live window but a bad argument.
    EXPECT_EQ(GetLastError(), GetParam().destroyNewParent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetParent(child), top) << "the child stays where it was";
    if (!GetParam().destroyNewParent) {
        EXPECT_EQ(GetParent(target), child);
    }
    // Showing the child lets painting go through it and, in the second case, through target
    // beneath it.
    ShowWindow(child, SW_SHOW);
    host.runUntilIdle(); // painting walks the tree: it must end
    // Destroying top walks the same tree, and the child has to go with it, which proves that it is
    // still linked there.
    EXPECT_TRUE(DestroyWindow(top));
    EXPECT_FALSE(IsWindow(child));
}

INSTANTIATE_TEST_SUITE_P(Cases, SetParentWhileHiding,
                         ::testing::Values(ReparentCase{"NewParentDestroyed", true},
                                           ReparentCase{"NewParentMovedUnderTheChild", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTree, DestroyingAWindowDestroysItsMenuUnlessDetachedFirst)
{
    // A menu handed to CreateWindowExW for a top-level window belongs to that window from then on
    // and is destroyed with it.
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 1, u"One");
    HWND top = CreateWindowExW(0, recordingClass, u"top", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, menu,
                               nullptr, nullptr);
    ASSERT_EQ(GetMenu(top), menu);
    DestroyWindow(top);
    EXPECT_FALSE(IsMenu(menu));

    HMENU detached = CreateMenu();
    HMENU keptInDestroy = CreateMenu();
    HWND first = createTop(u"first", RECT{0, 0, 200, 100});
    HWND second = createTop(u"second", RECT{0, 0, 200, 100});
    // Setting a null menu detaches the old one without destroying it, so it outlives the window it
    // was once attached to.
    SetMenu(first, detached);
    SetMenu(first, nullptr);
    SetMenu(second, keptInDestroy);
    // The menu may be detached as late as WM_DESTROY. The window's menu therefore has to be looked
    // up after that message has been handled, not before it is sent.
    recorder.setHandler("second", [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_DESTROY)
            SetMenu(window, nullptr);
        return std::nullopt;
    });
    DestroyWindow(first);
    DestroyWindow(second);
    EXPECT_TRUE(IsMenu(detached));
    EXPECT_TRUE(IsMenu(keptInDestroy)) << "detached inside WM_DESTROY";
    // Both menus were detached, so no window will destroy them and the test has to.
    DestroyMenu(detached);
    DestroyMenu(keptInDestroy);
}

TEST_F(WindowTree, CreateStructCarriesTheArguments)
{
    int parameter = 42;
    std::optional<CREATESTRUCTW> seen;
    recorder.setHandler("probe", [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            // The structure is copied because the pointer is good just while the message is being
            // handled.
            seen = *reinterpret_cast<CREATESTRUCTW*>(lParam);
            EXPECT_FALSE(IsWindowVisible(window)) << "not shown during creation";
        }
        return std::nullopt;
    });
    // A visible parent is needed for the visibility check in the handler to mean something: under
    // a hidden one the probe would be invisible in any case.
    HWND top = createTop(u"top", RECT{0, 0, 300, 200});
    HWND probe = CreateWindowExW(WS_EX_CLIENTEDGE, recordingClass, u"probe", WS_CHILD | WS_VISIBLE, 5, 6, 70, 80, top,
                                 reinterpret_cast<HMENU>(9), nullptr, &parameter);
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(seen.has_value());
    // The same pointer must arrive, not a copy of the value it points to.
    EXPECT_EQ(seen->lpCreateParams, &parameter);
    EXPECT_EQ(seen->hwndParent, top);
    // For a child window the menu argument carries the control identifier, so 9 comes back here as
    // the menu and below from GetDlgCtrlID.
    EXPECT_EQ(seen->hMenu, reinterpret_cast<HMENU>(9));
    EXPECT_EQ(seen->x, 5);
    EXPECT_EQ(seen->y, 6);
    EXPECT_EQ(seen->cx, 70);
    EXPECT_EQ(seen->cy, 80);
    EXPECT_EQ(seen->dwExStyle, WS_EX_CLIENTEDGE);
    EXPECT_EQ(std::u16string(seen->lpszName), u"probe");
    EXPECT_EQ(GetDlgCtrlID(probe), 9);
}

// One way of refusing a creation: the message at which the window says no, the answer that means
// no for that message, and the messages that should be seen.
struct FailedCreation {
    const char* name;
    UINT failingMessage;
    LRESULT answer;
    std::vector<std::string> expected;
    // GoogleTest finds this by argument lookup and prints the case's name in place of the raw
    // bytes of the structure.
    friend void PrintTo(const FailedCreation& c, std::ostream* out) { *out << c.name; }
};

class FailedCreationTest : public CoreTest, public ::testing::WithParamInterface<FailedCreation> {};

TEST_P(FailedCreationTest, DestroysTheWindowAndReturnsNull)
{
    const FailedCreation& c = GetParam();
    HWND seenHandle = nullptr;
    recorder.setHandler("doomed", [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // CreateWindowExW returns null here, so the handler is the one place where the handle can
        // be had for the IsWindow check.
        seenHandle = window;
        if (message == c.failingMessage)
            return c.answer;
        return std::nullopt;
    });
    HWND top = createTop(u"top", RECT{0, 0, 300, 200});
    recorder.clear();
    HWND doomed = createChild(top, u"doomed", 1, RECT{0, 0, 10, 10});
    EXPECT_EQ(doomed, nullptr);
    EXPECT_FALSE(IsWindow(seenHandle));
    EXPECT_EQ(GetWindow(top, GW_CHILD), nullptr);
    // WM_PARENTNOTIFY is among the messages asked for although no expected list has it: the parent
    // must hear nothing of a child whose creation failed.
    EXPECT_EQ(recorder.trace({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_PARENTNOTIFY}), c.expected);
}

// A window refused at WM_NCCREATE never got WM_CREATE, so it gets no WM_DESTROY either, just
// WM_NCDESTROY. One refused at WM_CREATE gets both, and can release what it set up earlier.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedCreationTest,
    ::testing::Values(FailedCreation{"NcCreateFalse", WM_NCCREATE, FALSE, {"doomed:WM_NCCREATE", "doomed:WM_NCDESTROY"}},
                      FailedCreation{"CreateMinusOne",
                                     WM_CREATE,
                                     -1,
                                     {"doomed:WM_NCCREATE", "doomed:WM_CREATE", "doomed:WM_DESTROY",
                                      "doomed:WM_NCDESTROY"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTree, DestructionGoesParentFirstThenChildrenFirstWithOwnedWindowsBefore)
{
    HWND top = createTop(u"top", RECT{0, 0, 400, 300});
    HWND child = createChild(top, u"child", 1, RECT{0, 0, 100, 100});
    createChild(child, u"grandchild", 2, RECT{0, 0, 50, 50});
    createChild(top, u"second", 3, RECT{100, 0, 200, 100});
    // The popup names a child as its owner, and the owner recorded is that child's top-level
    // ancestor.
    HWND owned = CreateWindowExW(0, recordingClass, u"owned", WS_POPUP, 0, 0, 50, 50, child, nullptr, nullptr, nullptr);
    ASSERT_EQ(GetWindow(owned, GW_OWNER), top) << "the owner is the top-level ancestor";
    recorder.clear();
    ASSERT_TRUE(DestroyWindow(top));
    // The owned window is finished completely before top starts. WM_DESTROY then goes down the
    // tree, with a child's own children before its next sibling, and WM_NCDESTROY comes back up,
    // so a parent gets its last message after its descendants have had theirs.
    EXPECT_EQ(recorder.trace({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<std::string>{"owned:WM_DESTROY", "owned:WM_NCDESTROY", "top:WM_DESTROY",
                                        "child:WM_DESTROY", "grandchild:WM_DESTROY", "second:WM_DESTROY",
                                        "grandchild:WM_NCDESTROY", "child:WM_NCDESTROY", "second:WM_NCDESTROY",
                                        "top:WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(top));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
}

// Regression (found by fuzzing with SetParent, a use after free under AddressSanitizer):
// a popup owned by O that SetParent had made another window's child, or a popup whose
// owner SetParent had put inside another window, survived the owner's destruction with
// its owner pointing at freed memory, since owned windows were looked for among the
// top-level windows alone. GetWindow(GW_OWNER), GetParent, the root-owner walk and
// the activation that follows a destruction all read it.
TEST_F(WindowTree, OwnedPopupMovedInTheTreeKeptADanglingOwner)
{
    // The two flags say which of the windows are moved. The rounds cover either move alone and
    // both together, and in all of them the popup has to die with its owner.
    struct Case {
        const char* arrangement;
        bool ownerInsideDestroyed; // O goes as a child of `destroyed`, else O itself is destroyed
        bool popupInsideOther;     // the popup is made a child of `other`
    } cases[] = {
        {"popup made a child of another window, owner destroyed", false, true},
        {"owner made a child of a window that is destroyed", true, false},
        {"both moved", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrangement);
        HWND owner = createTop(u"owner", RECT{0, 0, 200, 200});
        HWND other = createTop(u"other", RECT{300, 0, 500, 200});
        HWND destroyed = createTop(u"destroyed", RECT{0, 300, 200, 500});
        HWND popup = CreateWindowExW(0, recordingClass, u"popup", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner,
                                     nullptr, nullptr, nullptr);
        ASSERT_EQ(GetWindow(popup, GW_OWNER), owner);
        if (c.popupInsideOther) {
            // SetParent returns the previous parent, so a result other than null means that the
            // move took place.
            ASSERT_NE(SetParent(popup, other), nullptr);
        }
        if (c.ownerInsideDestroyed) {
            ASSERT_NE(SetParent(owner, destroyed), nullptr);
            // The owner is now a child of this window and dies as part of its tree, without being
            // named in the DestroyWindow call.
            ASSERT_TRUE(DestroyWindow(destroyed));
        } else {
            ASSERT_TRUE(DestroyWindow(owner));
        }
        EXPECT_FALSE(IsWindow(owner));
        EXPECT_FALSE(IsWindow(popup)) << "owned windows go with their owner";
        // From here on the popup's handle is stale. These calls go through the places that follow
        // an owner link, and they have to answer null instead of reaching a freed window.
        EXPECT_EQ(GetWindow(popup, GW_OWNER), nullptr);
        EXPECT_EQ(GetParent(popup), nullptr);
        EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), nullptr);
        EXPECT_EQ(SetParent(popup, nullptr), nullptr);
        SetActiveWindow(popup);
        EXPECT_FALSE(DestroyWindow(popup));
        EXPECT_TRUE(IsWindow(other));
        // Runs what is still pending after the destructions, such as painting, while the stale
        // handles are around.
        host.runUntilIdle();
        DestroyWindow(other);
        // In the rounds that destroyed this window above, the call gets a stale handle and returns
        // FALSE; in the first round it cleans up.
        DestroyWindow(destroyed);
    }
}

// An owner chain that came back to its window made the root-owner walk loop for ever.
TEST_F(WindowTree, AnOwnerThatTheWindowOwnsIsRefused)
{
    HWND first = createTop(u"first", RECT{0, 0, 100, 100});
    HWND second = CreateWindowExW(0, recordingClass, u"second", WS_POPUP, 0, 0, 50, 50, first, nullptr, nullptr,
                                  nullptr);
    // Two loops are tried: first owned by itself, and first owned by second, which it already
    // owns.
    for (HWND refused : {first, second}) {
        EXPECT_EQ(SetWindowLongPtrW(first, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(refused)), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(GetWindow(first, GW_OWNER), nullptr);
    // The refusals left the chain as it was, so the walk from second ends at first.
    EXPECT_EQ(GetAncestor(second, GA_ROOTOWNER), first);
}

TEST_F(WindowTree, DestroyingAChildNotifiesTheParentAndUnlinksIt)
{
    HWND top = createTop(u"top", RECT{0, 0, 400, 300});
    HWND first = createChild(top, u"first", 1, RECT{0, 0, 10, 10});
    HWND second = createChild(top, u"second", 2, RECT{0, 0, 10, 10});
    recorder.clear();
    ASSERT_TRUE(DestroyWindow(first));
    // The parent is told before the child gets WM_DESTROY, so it can still use the child's handle
    // while handling the notice.
    EXPECT_EQ(recorder.trace({WM_PARENTNOTIFY, WM_DESTROY}),
              (std::vector<std::string>{"top:WM_PARENTNOTIFY", "first:WM_DESTROY"}));
    // The list of children closes up behind the destroyed window: second becomes the first child
    // and has no previous sibling.
    EXPECT_EQ(GetWindow(top, GW_CHILD), second);
    EXPECT_EQ(GetWindow(second, GW_HWNDPREV), nullptr);
}

// The window is destroyed while its own procedure is running. The result must still reach the
// sender, and after the handler returns the window's data may no longer be read.
TEST_F(WindowTree, ADestroyedWindowInsideItsOwnHandlerIsNeverTouchedAgain)
{
    recorder.setHandler("self", [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER) {
            DestroyWindow(window);
            EXPECT_FALSE(IsWindow(window));
            return 5;
        }
        return std::nullopt;
    });
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    HWND self = createChild(top, u"self", 1, RECT{0, 0, 10, 10});
    EXPECT_EQ(SendMessageW(self, WM_USER, 0, 0), 5);
    EXPECT_FALSE(IsWindow(self));
    EXPECT_EQ(DestroyWindow(self), FALSE);
}

TEST_F(WindowTree, StaleAndForgedHandlesFailEveryCall)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    HWND stale = createChild(top, u"stale", 1, RECT{0, 0, 10, 10});
    DestroyWindow(stale);
    // Another window now takes the freed slot; the old value must still fail.
    HWND reused = createChild(top, u"reused", 2, RECT{0, 0, 10, 10});
    // If the values were equal, the old handle would name the new window and the loop below would
    // no longer be testing a stale one.
    ASSERT_NE(reused, stale);
    // A number made up here and not returned by a creation call, to stand beside a handle that was
    // once good.
    HWND forged = reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x12345678));
    for (HWND bad : {stale, forged}) {
        // The structures start with known values, so the checks can tell that a failing call wrote
        // nothing to them.
        RECT rect{1, 2, 3, 4};
        POINT point{5, 6};
        // The error is cleared in each round, so the code read after SendMessageW can't be left
        // over from the round before.
        SetLastError(0);
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_EQ(SendMessageW(bad, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(PostMessageW(bad, WM_USER, 0, 0));
        EXPECT_FALSE(GetClientRect(bad, &rect));
        EXPECT_EQ(rect.right, 3) << "untouched";
        EXPECT_FALSE(ClientToScreen(bad, &point));
        EXPECT_EQ(point.x, 5) << "untouched";
        EXPECT_EQ(GetParent(bad), nullptr);
        EXPECT_EQ(GetWindowLongPtrW(bad, GWL_STYLE), 0);
        EXPECT_FALSE(SetWindowTextW(bad, u"x"));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(SetWindowPos(bad, nullptr, 0, 0, 1, 1, SWP_NOZORDER));
        EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
        EXPECT_EQ(GetDC(bad), nullptr);
        EXPECT_EQ(SetTimer(bad, 1, 100, nullptr), 0u);
        EXPECT_EQ(SetFocus(bad), nullptr);
        EXPECT_EQ(SetCapture(bad), nullptr);
        EXPECT_FALSE(DestroyWindow(bad));
        MSG message;
        // GetMessageW has to return -1 at once. Waiting for messages of a window that doesn't
        // exist would hang the test.
        EXPECT_EQ(GetMessageW(&message, bad, 0, 0), -1);
    }
}

TEST_F(WindowTree, CallsFromAnotherThreadFailCleanly)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    // These start with the opposite of what is expected, so a call that did not run or did not
    // fail shows up in the checks.
    BOOL visible = TRUE;
    HWND created = reinterpret_cast<HWND>(1);
    LRESULT sent = 1;
    DWORD error = 0;
    std::thread other([&] {
        visible = IsWindowVisible(top);
        created = CreateWindowExW(0, recordingClass, u"x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        sent = SendMessageW(top, WM_USER, 0, 0);
        // The last error is kept per thread, so it must be read on the thread that made the calls.
        error = GetLastError();
    });
    // Joining comes before the checks: the other thread writes the locals through references, and
    // they may be read once it has ended.
    other.join();
    EXPECT_FALSE(visible);
    EXPECT_EQ(created, nullptr);
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(error, ERROR_ACCESS_DENIED);
    // The creation was refused before any message was sent, so the window procedure never ran on
    // the other thread.
    EXPECT_EQ(recorder.count("x", WM_NCCREATE), 0);
}

TEST_F(WindowTree, WindowLongsKeepTheirValuesAndStyleChangesAreAnnounced)
{
    WNDCLASSEXW extra{};
    extra.cbSize = sizeof extra;
    extra.lpfnWndProc = &Recorder::procedure;
    // Room for two pointer-sized values. With 8-byte pointers they are at offsets 0 and 8, and
    // offset 16 is the first one past the end.
    extra.cbWndExtra = 2 * sizeof(LONG_PTR);
    extra.lpszClassName = u"QbExtraBytes";
    RegisterClassExW(&extra);
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    HWND child = createChild(top, u"child", 4, RECT{0, 0, 10, 10}, WS_CHILD, 0, u"QbExtraBytes");
    ASSERT_NE(child, nullptr);

    // SetWindowLongPtrW returns the previous value, which is 0 for user data that was never set.
    EXPECT_EQ(SetWindowLongPtrW(child, GWLP_USERDATA, 77), 0);
    EXPECT_EQ(GetWindowLongPtrW(child, GWLP_USERDATA), 77);
    // The identifier was 4 at creation. After the change GetDlgItem has to find the child under
    // 12, so the lookup must use the current value.
    EXPECT_EQ(SetWindowLongPtrW(child, GWLP_ID, 12), 4);
    EXPECT_EQ(GetDlgItem(top, 12), child);
    EXPECT_EQ(SetWindowLongPtrW(child, sizeof(LONG_PTR), 99), 0);
    EXPECT_EQ(GetWindowLongPtrW(child, sizeof(LONG_PTR)), 99);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(child, 2 * sizeof(LONG_PTR)), 0) << "past the extra bytes";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    // The last 32-bit slot reads back whole: reading it must not take 64 bits.
    const int lastLong = static_cast<int>(2 * sizeof(LONG_PTR) - sizeof(LONG));
    // With 8-byte pointers lastLong is 16 - 4 = 12. An 8-byte access there would end at 20, past
    // the 16 extra bytes.
    EXPECT_EQ(SetWindowLongW(child, lastLong, 1234), 0);
    EXPECT_EQ(GetWindowLongW(child, lastLong), 1234);

    WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(child, GWLP_WNDPROC));
    EXPECT_EQ(original, &Recorder::procedure);

    recorder.clear();
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
    // The old style is returned, and the change is announced twice: before it is made and after.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongPtrW(child, GWL_STYLE, style | WS_TABSTOP)), style);
    EXPECT_EQ(recorder.trace({WM_STYLECHANGING, WM_STYLECHANGED}),
              (std::vector<std::string>{"child:WM_STYLECHANGING", "child:WM_STYLECHANGED"}));
    // wParam says which of the window's values changed, the style here and not the extended style.
    EXPECT_EQ(recorder.last("child", WM_STYLECHANGED)->wParam, static_cast<WPARAM>(GWL_STYLE));
    EXPECT_TRUE(GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(WindowTree, PropertiesAreKeptByNameOrAtomUntilRemoved)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    auto data = [](UINT_PTR value) { return reinterpret_cast<HANDLE>(value); };
    // MAKEINTRESOURCEW puts a small number where a name pointer is expected, so it must be treated
    // as an atom and never read as text.
    LPCWSTR atom = MAKEINTRESOURCEW(7);
    EXPECT_TRUE(SetPropW(top, u"name", data(1)));
    EXPECT_TRUE(SetPropW(top, atom, data(2)));
    EXPECT_TRUE(SetPropW(top, u"name", data(3))) << "setting again replaces";
    EXPECT_EQ(GetPropW(top, u"name"), data(3));
    // Replacing the value under the name leaves the one under the atom alone: they are separate
    // keys.
    EXPECT_EQ(GetPropW(top, atom), data(2));
    EXPECT_EQ(RemovePropW(top, u"name"), data(3));
    EXPECT_EQ(GetPropW(top, u"name"), nullptr);
    // The first removal returned the value, and a second finds nothing and returns null.
    EXPECT_EQ(RemovePropW(top, u"name"), nullptr);
    EXPECT_EQ(GetPropW(top, atom), data(2));
}

TEST_F(WindowTree, TextGoesThroughMessagesAndIsCutToTheBuffer)
{
    HWND top = createTop(u"first title", RECT{0, 0, 100, 100});
    // The title given at creation reaches the host's record just as a later SetWindowTextW does.
    EXPECT_EQ(host.record(top)->title, u"first title");
    ASSERT_TRUE(SetWindowTextW(top, u"Hello world"));
    EXPECT_EQ(host.record(top)->title, u"Hello world");
    EXPECT_EQ(GetWindowTextLengthW(top), 11);
    char16_t buffer[6];
    // The size counts the terminating null: 6 places hold 5 characters and the terminator, and the
    // returned length is 5.
    EXPECT_EQ(GetWindowTextW(top, buffer, 6), 5);
    EXPECT_EQ(std::u16string(buffer), u"Hello");
}

TEST_F(WindowTree, GeometryAndMappingAcrossTheTree)
{
    HWND top = createTop(u"top", RECT{100, 50, 500, 350});
    HWND child = createChild(top, u"child", 1, RECT{10, 20, 110, 120}, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
    HWND inner = createChild(child, u"inner", 2, RECT{5, 5, 25, 25});
    RECT client;
    GetClientRect(child, &client);
    // The client edge takes 2 pixels from each side: 100 - 2 * 2 = 96.
    EXPECT_EQ(client.right, 96);
    EXPECT_EQ(client.bottom, 96);
    RECT window;
    GetWindowRect(child, &window);
    // The rectangle is in screen coordinates: the parent's 100 and 50 plus the child's 10 and 20.
    EXPECT_EQ(window.left, 110);
    EXPECT_EQ(window.top, 70);
    POINT point{0, 0};
    ClientToScreen(inner, &point);
    // Adds up the chain: top's position, the child's position, the child's edge of 2, and the
    // inner window's position, giving (117, 77).
    EXPECT_EQ(point.x, 100 + 10 + 2 + 5);
    EXPECT_EQ(point.y, 50 + 20 + 2 + 5);
    ScreenToClient(top, &point);
    // Taking away top's client origin (100, 50) from (117, 77) leaves (17, 27), the offset that
    // MapWindowPoints must find below.
    EXPECT_EQ(point.x, 17);
    EXPECT_EQ(point.y, 27);
    POINT points[2] = {{0, 0}, {1, 1}};
    // The return value packs the horizontal offset into the low word and the vertical one into the
    // high word. The checks read them as signed, since an offset may be negative.
    int offsets = MapWindowPoints(inner, top, points, 2);
    EXPECT_EQ(points[1].x, 18);
    EXPECT_EQ(static_cast<SHORT>(LOWORD(offsets)), 17);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(offsets)), 27);
}

// Regression (found by fuzz_windows): a top-level or popup window sized to millions of
// pixels asked for a backing image of gigabytes. Such windows now stop at the
// maximum tracking size, a child of that size too once SetParent makes it top-level.
TEST_F(WindowTree, HugeTopLevelWindowAskedForAHugeBackingImage)
{
    const int widest = GetSystemMetrics(SM_CXMAXTRACK);
    const int tallest = GetSystemMetrics(SM_CYMAXTRACK);
    HWND top = createTop(u"top", RECT{0, 0, 400, 300});
    EXPECT_TRUE(SetWindowPos(top, nullptr, 0, 0, INT_MAX, INT_MAX, SWP_NOZORDER | SWP_NOMOVE));
    HWND popup = CreateWindowExW(0, recordingClass, u"popup", WS_POPUP | WS_VISIBLE, 0, 0, INT_MAX, 1 << 20, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    // As a child this window may be created at its full size; it is SetParent with a null parent,
    // making it top-level, that has to bring it down to the limit.
    HWND child = CreateWindowExW(0, recordingClass, u"child", WS_CHILD | WS_VISIBLE, 0, 0, INT_MAX, 1 << 20, top,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(SetParent(child, nullptr), top);
    for (HWND window : {top, popup, child}) {
        RECT rect{};
        GetWindowRect(window, &rect);
        EXPECT_EQ(rect.right - rect.left, widest);
        EXPECT_EQ(rect.bottom - rect.top, tallest);
    }
    host.runUntilIdle();
    // The last pixel inside the limit can be read, so the backing image covers the whole window at
    // its reduced size.
    EXPECT_EQ(host.pixel(popup, POINT{widest - 1, tallest - 1}) != CLR_INVALID, true);
}

TEST_F(WindowTree, SetWindowPosSendsChangingChangedAndOnlyTheSizeOrMoveThatHappened)
{
    HWND top = createTop(u"top", RECT{0, 0, 400, 300});
    HWND child = createChild(top, u"child", 1, RECT{0, 0, 100, 100});
    // The rows build on each other, each starting from the rectangle the one before left. From 100
    // by 100 at (0, 0), the first moves the child to (10, 10), the second resizes it to 50 by 60
    // in place, the third changes both, and the fourth has flags that forbid both.
    struct Case {
        RECT target;
        UINT flags;
        std::vector<std::string> expected;
    } cases[] = {
        {{10, 10, 110, 110}, SWP_NOZORDER, {"child:WM_WINDOWPOSCHANGING", "child:WM_WINDOWPOSCHANGED", "child:WM_MOVE"}},
        {{10, 10, 60, 70}, SWP_NOZORDER, {"child:WM_WINDOWPOSCHANGING", "child:WM_WINDOWPOSCHANGED", "child:WM_SIZE"}},
        {{0, 0, 80, 80}, SWP_NOZORDER,
         {"child:WM_WINDOWPOSCHANGING", "child:WM_WINDOWPOSCHANGED", "child:WM_MOVE", "child:WM_SIZE"}},
        {{50, 50, 51, 51}, SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE,
         {"child:WM_WINDOWPOSCHANGING", "child:WM_WINDOWPOSCHANGED"}},
    };
    for (const Case& c : cases) {
        recorder.clear();
        SetWindowPos(child, nullptr, c.target.left, c.target.top, c.target.right - c.target.left,
                     c.target.bottom - c.target.top, c.flags);
        EXPECT_EQ(recorder.trace({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), c.expected);
        // Checked in the rows where a size was sent. The child has no border, so its client size
        // is the size asked for.
        if (auto size = recorder.last("child", WM_SIZE)) {
            EXPECT_EQ(size->lParam, MAKELPARAM(static_cast<WORD>(c.target.right - c.target.left),
                                               static_cast<WORD>(c.target.bottom - c.target.top)));
        }
    }
    RECT rect;
    GetWindowRect(child, &rect);
    // Still 80, from the third row: the 1 by 1 target of the fourth was ignored because of its
    // flags.
    EXPECT_EQ(rect.right - rect.left, 80);
}

TEST_F(WindowTree, ChildrenKeepCreationOrderAndZOrderMovesWithSetWindowPos)
{
    HWND top = createTop(u"top", RECT{0, 0, 400, 300});
    HWND a = createChild(top, u"a", 1, RECT{0, 0, 10, 10});
    HWND b = createChild(top, u"b", 2, RECT{0, 0, 10, 10});
    HWND c = createChild(top, u"c", 3, RECT{0, 0, 10, 10});
    // Walks the children from the front to the back of the z-order, the way a program would.
    auto order = [&] {
        std::vector<HWND> out;
        for (HWND w = GetWindow(top, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
            out.push_back(w);
        return out;
    };
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{c, a, b}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{a, b, c}));
    // The second argument is the window to go behind, so a ends up directly after b.
    SetWindowPos(a, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order(), (std::vector<HWND>{b, a, c}));
    EXPECT_EQ(GetWindow(top, GW_CHILD), b);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), c);
    EXPECT_TRUE(IsChild(top, a));
    EXPECT_FALSE(IsChild(a, top));
}

TEST_F(WindowTree, ShowWindowReportsThePreviousStateAndTellsTheHost)
{
    HWND top = createTop(u"top", RECT{0, 0, 400, 300}, WS_OVERLAPPEDWINDOW);
    EXPECT_FALSE(host.record(top)->shown);
    // ShowWindow returns whether the window was visible before the call, not whether the call
    // worked: FALSE for this first show, TRUE for the hide below.
    EXPECT_FALSE(ShowWindow(top, SW_SHOW));
    EXPECT_TRUE(host.record(top)->shown);
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_TRUE(ShowWindow(top, SW_HIDE));
    EXPECT_FALSE(host.record(top)->shown);
    EXPECT_EQ(host.record(top)->kind, platform::HostWindowKind::topLevel);
    HWND popup = CreateWindowExW(0, recordingClass, u"popup", WS_POPUP | WS_BORDER, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
    // WS_CAPTION is made of two bits, and WS_BORDER is one of them. A test for any of its bits
    // would take this bordered popup for a captioned window; both must be set, as in the dialog
    // below, for the host to treat a popup as top-level.
    EXPECT_EQ(host.record(popup)->kind, platform::HostWindowKind::popup);
    HWND dialog = CreateWindowExW(0, recordingClass, u"dialog", WS_POPUP | WS_CAPTION, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    EXPECT_EQ(host.record(dialog)->kind, platform::HostWindowKind::topLevel);
}

TEST_F(WindowTree, DefaultPositionsAndTheDesktop)
{
    HWND top = CreateWindowExW(0, recordingClass, u"top", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    RECT rect;
    GetWindowRect(top, &rect);
    EXPECT_GT(rect.right - rect.left, 0);
    EXPECT_GT(rect.bottom - rect.top, 0);
    // CW_USEDEFAULT chooses a size for overlapped windows. A child gets no such choice and ends up
    // with zero width.
    HWND child = CreateWindowExW(0, recordingClass, u"child", WS_CHILD, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, top, nullptr, nullptr, nullptr);
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.right - rect.left, 0);
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    EXPECT_EQ(desktop.right, 1280);
    EXPECT_EQ(desktop.bottom, 1024);
    // GetParent gives null for a top-level window without an owner, while GetAncestor with
    // GA_PARENT gives the desktop.
    EXPECT_EQ(GetParent(top), nullptr);
    EXPECT_EQ(GetAncestor(child, GA_ROOT), top);
    EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
    // A child window can't exist without a parent, so the creation fails with an error of its own,
    // distinct from that of an unknown class.
    EXPECT_EQ(CreateWindowExW(0, recordingClass, u"orphan", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"x", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

// SetMenu takes a live menu or null; a handle that is no menu fails with
// ERROR_INVALID_MENU_HANDLE and the window keeps its menu.
TEST_F(WindowTree, SetMenuTakesOnlyAMenuAndKeepsTheOldOneOtherwise)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    HMENU kept = CreateMenu();
    HMENU destroyed = CreateMenu();
    DestroyMenu(destroyed);
    ASSERT_TRUE(SetMenu(top, kept));
    ASSERT_EQ(GetMenu(top), kept);
    // Three ways of not being a menu: a number made up here, a menu already destroyed, and a live
    // handle of another kind.
    const HMENU refused[] = {reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0xABCD0)), destroyed,
                             reinterpret_cast<HMENU>(top)};
    for (HMENU value : refused) {
        SetLastError(0);
        EXPECT_FALSE(SetMenu(top, value));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
        // The new handle has to be checked before the old menu is let go, or a refused call would
        // leave the window without one.
        EXPECT_EQ(GetMenu(top), kept);
    }
    HWND child = createChild(top, u"child", 1, RECT{0, 0, 10, 10});
    // A child is refused even with a good menu, since the menu value of a child window holds its
    // identifier.
    EXPECT_FALSE(SetMenu(child, kept));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CHILD_WINDOW_MENU));
    EXPECT_TRUE(SetMenu(top, nullptr));
    EXPECT_EQ(GetMenu(top), nullptr);
    // Detached just above, the menu no longer goes with the window, so the test destroys it.
    DestroyMenu(kept);
}

} // namespace
} // namespace coretest
