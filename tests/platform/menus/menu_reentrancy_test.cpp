// The menu loop when its owner goes away: the owner destroyed (or the menu destroyed)
// inside each notification the loop sends, and inside a message-filter hook; and a
// filter hook that sees the loop's keys and ends the menu itself.
#include "popup_menu_fixture.h"

using namespace menutest;
using platform::headless::HeadlessHost;

namespace {

struct DestroyCase {
    const char* name;
    UINT message;
    bool destroyMenuInstead;
};

class DestroyInsideTest : public PopupMenuTest, public testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInsideTest, TheLoopEndsCleanly)
{
    AppendMenuW(menu, MF_OWNERDRAW, 50, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(7)));
    const DestroyCase& which = GetParam();
    bool done = false;
    answer = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != which.message || done)
            return std::nullopt;
        done = true;
        if (which.destroyMenuInstead) {
            DestroyMenu(menu);
            menu = nullptr;
        } else {
            DestroyWindow(window);
        }
        return 0;
    };
    // Input that reaches every notification: the submenu opened and closed, an
    // unmatched character, then Escape until the menu is gone.
    for (UINT each : {VK_HOME, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT})
        key(each);
    type(u'q');
    key(VK_ESCAPE);
    key(VK_ESCAPE);
    HMENU shown = menu;
    TrackPopupMenuEx(shown, TPM_RETURNCMD, 150, 150, owner, nullptr);
    EXPECT_TRUE(done) << "the loop never sent " << menuMessageName(which.message);
    EXPECT_TRUE(popupWindows().empty());
    EXPECT_FALSE(idleFailure);
    if (which.destroyMenuInstead) {
        EXPECT_GE(host.stepsLeft(), 2u); // the menu ended at once, not by the Escapes at the end
    } else {
        EXPECT_FALSE(IsWindow(owner));
    }
    // The layer is ready for the next menu (once the steps left over are used up).
    while (host.stepsLeft() > 0) {
        WaitMessage();
        host.runUntilIdle();
    }
    HWND other = CreateWindowExW(0, u"QbMenuOwner", u"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                 nullptr, nullptr, nullptr, nullptr);
    HMENU next = CreatePopupMenu();
    AppendMenuW(next, MF_STRING, 5, u"&Five");
    type(u'f');
    EXPECT_EQ(TrackPopupMenuEx(next, TPM_RETURNCMD, 10, 10, other, nullptr), 5);
    DestroyMenu(next);
}

INSTANTIATE_TEST_SUITE_P(
    Notifications, DestroyInsideTest,
    testing::Values(DestroyCase{"EnterMenuLoop", WM_ENTERMENULOOP, false}, DestroyCase{"InitMenu", WM_INITMENU, false},
                    DestroyCase{"InitMenuPopup", WM_INITMENUPOPUP, false},
                    DestroyCase{"MeasureItem", WM_MEASUREITEM, false}, DestroyCase{"DrawItem", WM_DRAWITEM, false},
                    DestroyCase{"MenuSelect", WM_MENUSELECT, false}, DestroyCase{"MenuChar", WM_MENUCHAR, false},
                    DestroyCase{"UninitMenuPopup", WM_UNINITMENUPOPUP, false},
                    DestroyCase{"ExitMenuLoop", WM_EXITMENULOOP, false},
                    DestroyCase{"MenuInInitMenuPopup", WM_INITMENUPOPUP, true},
                    DestroyCase{"MenuInMenuSelect", WM_MENUSELECT, true},
                    DestroyCase{"MenuInDrawItem", WM_DRAWITEM, true}),
    [](const testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

// A message-filter hook for the tests below: records the MSGF_MENU messages it sees and
// does what the test asks with the first key-down.
struct HookRecord {
    std::vector<UINT> keysSeen;
    std::vector<int> codes;
    std::function<bool(const MSG&)> onKey; // true: the message is taken
};
HookRecord* hookRecord = nullptr;
HHOOK installedHook = nullptr;

LRESULT CALLBACK messageFilter(int code, WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code >= 0 && hookRecord != nullptr && message != nullptr && message->message == WM_KEYDOWN) {
        hookRecord->codes.push_back(code);
        hookRecord->keysSeen.push_back(static_cast<UINT>(message->wParam));
        if (hookRecord->onKey && hookRecord->onKey(*message))
            return TRUE;
    }
    return CallNextHookEx(installedHook, code, wParam, lParam);
}

class MenuHookTest : public PopupMenuTest {
protected:
    MenuHookTest()
    {
        hookRecord = &record;
        installedHook = SetWindowsHookExW(WH_MSGFILTER, messageFilter, nullptr, GetCurrentThreadId());
    }
    ~MenuHookTest() override
    {
        UnhookWindowsHookEx(installedHook);
        hookRecord = nullptr;
    }
    HookRecord record;
};

TEST_F(MenuHookTest, AFilterHookSeesTheLoopsKeysFirstAndCanEndTheMenu)
{
    ASSERT_NE(installedHook, nullptr);
    record.onKey = [](const MSG& message) {
        if (message.wParam != VK_RIGHT)
            return false;
        EndMenu(); // a command bar moving on to the next top-level popup
        return true;
    };
    key(VK_DOWN);
    key(VK_RIGHT);
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_EQ(record.keysSeen, (std::vector<UINT>{VK_DOWN, VK_RIGHT}));
    EXPECT_EQ(record.codes, (std::vector<int>{MSGF_MENU, MSGF_MENU}));
    EXPECT_EQ(highlightedIds(notesOf(WM_MENUSELECT)), std::vector<WORD>{idNew});
}

TEST_F(MenuHookTest, TheOwnerDestroyedInsideTheHookEndsTheMenu)
{
    ASSERT_NE(installedHook, nullptr);
    record.onKey = [this](const MSG&) {
        DestroyWindow(owner);
        return true;
    };
    key(VK_DOWN);
    EXPECT_EQ(track(TPM_RETURNCMD), 0);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_TRUE(popupWindows().empty());
    EXPECT_FALSE(idleFailure);
}

} // namespace
