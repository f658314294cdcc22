// The UI thread's hooks: the chain order (newest first), CallNextHookEx passing on,
// hooks that unhook themselves or others while they run, WH_GETMESSAGE inside
// GetMessageW and PeekMessageW, and the calls' failures.
#include "core_support.h"

namespace coretest {
namespace {

// Hook procedures are plain functions: they write to one log the fixture empties.
struct HookLog {
    // Letters of the hooks that ran, in the order in which they were entered.
    std::vector<std::string> calls;
    // Installed hooks by letter, the list the destructor works through. A test that unhooks one of
    // them itself erases the entry, so that no handle is unhooked twice.
    std::map<std::string, HHOOK> handles;
    // One function serves every installed hook and tells them apart by the letter. It must be set
    // before a hook can fire, because calling an empty std::function throws.
    std::function<LRESULT(const std::string&, int, WPARAM, LPARAM)> behaviour;
};
// A hook procedure gets no context argument, so it reaches the running test's log through this
// pointer. It is null whenever no Hooks fixture exists.
HookLog* hookLog = nullptr;

// Each letter instantiates a separate function, so one template yields several procedures with
// their own addresses: namedHook<'A'> logs "A", namedHook<'B'> logs "B".
template <char Name>
LRESULT CALLBACK namedHook(int code, WPARAM wParam, LPARAM lParam)
{
    std::string name(1, Name);
    // Logged before the behaviour runs. A hook that passes on calls the next one from inside its
    // own call, so logging afterwards would reverse the order to A, B, C.
    hookLog->calls.push_back(name);
    return hookLog->behaviour(name, code, wParam, lParam);
}

class Hooks : public CoreTest {
protected:
    Hooks() { hookLog = &hooks; }
    ~Hooks() override
    {
        // The hooks have to go before the pointer is cleared: the base fixture is torn down after
        // this body, and a hook still installed then could run and dereference null.
        for (auto& [name, handle] : hooks.handles)
            UnhookWindowsHookEx(handle);
        hookLog = nullptr;
    }
    // The assertion returns from this helper only, not from the test. After a failure nothing is
    // stored and the test carries on without that hook.
    void install(int type, char name, HOOKPROC procedure)
    {
        // No module and the current thread's id make this a hook of the calling thread alone.
        HHOOK handle = SetWindowsHookExW(type, procedure, nullptr, GetCurrentThreadId());
        ASSERT_NE(handle, nullptr);
        hooks.handles[std::string(1, name)] = handle;
    }
    // Installs in the order A, B, C, so a full pass through the chain logs C, B, A.
    void installThree(int type)
    {
        install(type, 'A', &namedHook<'A'>);
        install(type, 'B', &namedHook<'B'>);
        install(type, 'C', &namedHook<'C'>);
    }
    // Looking up a letter that is not in the map adds a null entry for it. Code that has erased a
    // hook must therefore ask count() rather than call this.
    HHOOK handleOf(char name) { return hooks.handles[std::string(1, name)]; }

    HookLog hooks;
};

TEST_F(Hooks, LastInstalledIsCalledFirstAndCallNextHookExPassesOn)
{
    installThree(WH_MSGFILTER);
    hooks.behaviour = [this](const std::string& name, int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (name == "B")
            return 7; // B handles it: A is never asked
        return CallNextHookEx(handleOf(name[0]), code, wParam, lParam);
    };
    MSG message{nullptr, WM_USER, 0, 0, 0, {0, 0}};
    // B's 7 is returned by C's CallNextHookEx, and C returns it in turn. Any non-zero result from
    // the chain makes CallMsgFilterW return TRUE.
    EXPECT_TRUE(CallMsgFilterW(&message, MSGF_DIALOGBOX));
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"C", "B"}));

    hooks.calls.clear();
    hooks.behaviour = [this](const std::string& name, int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        return CallNextHookEx(handleOf(name[0]), code, wParam, lParam);
    };
    // A has nobody below it, so its CallNextHookEx yields 0, and that 0 travels back through B and
    // C.
    EXPECT_FALSE(CallMsgFilterW(&message, MSGF_DIALOGBOX)) << "nobody handled it";
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(Hooks, FilterHookGetsTheCodeAndTheMessage)
{
    install(WH_MSGFILTER, 'A', &namedHook<'A'>);
    // Differs from the code passed below, so the check also fails if the hook never runs.
    int seenCode = -100;
    const MSG* seenMessage = nullptr;
    hooks.behaviour = [&](const std::string&, int code, WPARAM, LPARAM lParam) -> LRESULT {
        seenCode = code;
        seenMessage = reinterpret_cast<const MSG*>(lParam);
        return 0;
    };
    MSG message{nullptr, WM_USER + 1, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(CallMsgFilterW(&message, MSGF_SCROLLBAR));
    EXPECT_EQ(seenCode, MSGF_SCROLLBAR);
    // Compares addresses: the hook is given the caller's own MSG, not a copy.
    EXPECT_EQ(seenMessage, &message);
}

TEST_F(Hooks, HookMayUnhookItselfOrOthersWhileItRuns)
{
    installThree(WH_MSGFILTER);
    hooks.behaviour = [this](const std::string& name, int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // Read before the branches erase anything. Asking again after the erase would put a null
        // entry back into the map and lose the handle that is passed on below.
        HHOOK self = handleOf(name[0]);
        if (name == "C") {
            EXPECT_TRUE(UnhookWindowsHookEx(self));
            hooks.handles.erase("C");
        } else if (name == "B" && hooks.handles.count("A") != 0) {
            // B runs inside C's CallNextHookEx, so the chain is already being walked when A is
            // taken out of it.
            EXPECT_TRUE(UnhookWindowsHookEx(handleOf('A')));
            hooks.handles.erase("A");
        }
        // Passing on with a handle that may be dead: the chain continues below the running hook.
        return CallNextHookEx(self, code, wParam, lParam);
    };
    MSG message{nullptr, WM_USER, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(CallMsgFilterW(&message, MSGF_MENU));
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"C", "B"})) << "A was unhooked before its turn";
    hooks.calls.clear();
    // Only B is still installed. The count() test above now finds no A, so B passes on and unhooks
    // nothing.
    CallMsgFilterW(&message, MSGF_MENU);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"B"}));
}

TEST_F(Hooks, GetMessageHookSeesEveryRemovedMessageAndMayChangeIt)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    // Handles what creating the window queued before the hook goes in, so that seen holds the two
    // posted messages and nothing else.
    host.runUntilIdle();
    install(WH_GETMESSAGE, 'A', &namedHook<'A'>);
    std::vector<std::pair<WPARAM, UINT>> seen;
    hooks.behaviour = [&](const std::string&, int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        EXPECT_EQ(code, HC_ACTION);
        auto message = reinterpret_cast<MSG*>(lParam);
        // For WH_GETMESSAGE, wParam is the removal flag and lParam points to the message about to
        // be handed to the caller. Writing through that pointer is how the posted wParam of 1
        // becomes 42.
        seen.emplace_back(wParam, message->message);
        if (message->message == WM_USER)
            message->wParam = 42;
        return 0;
    };
    PostMessageW(top, WM_USER, 1, 0);
    PostMessageW(top, WM_USER + 1, 2, 0);
    MSG message{};
    // Leaves WM_USER in the queue, so the next call retrieves the same message, this time removing
    // it.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(seen.empty()) << "only removal is hooked";
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.wParam, 42u) << "the hook's change is what the caller gets";
    ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 1));
    // GetMessageW has no removal flag of its own; it takes the message out, so its hook sees
    // PM_REMOVE as well.
    EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, UINT>>{{PM_REMOVE, WM_USER}, {PM_REMOVE, WM_USER + 1}}));
}

TEST_F(Hooks, CallsFailAsWin32Does)
{
    struct Case {
        const char* what;
        int type;
        HOOKPROC procedure;
        DWORD thread;
        DWORD error;
    };
    // The first two rows pass thread 0, which is accepted as the calling thread, so only the type
    // or the procedure can be what is refused.
    const Case cases[] = {
        {"unknown hook type", 42, &namedHook<'A'>, 0, ERROR_INVALID_HOOK_FILTER},
        {"no procedure", WH_MSGFILTER, nullptr, 0, ERROR_INVALID_FILTER_PROC},
        {"another thread", WH_GETMESSAGE, &namedHook<'A'>, GetCurrentThreadId() + 1, ERROR_INVALID_PARAMETER},
    };
    for (const Case& each : cases) {
        // Clears the error so that one left by an earlier call cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(SetWindowsHookExW(each.type, each.procedure, nullptr, each.thread), nullptr) << each.what;
        EXPECT_EQ(GetLastError(), each.error) << each.what;
    }
    // This handle is not put into the fixture's map, so the test has to unhook it itself. No
    // behaviour is set either, so nothing may trigger the hook while it is installed.
    HHOOK hook = SetWindowsHookExW(WH_MSGFILTER, &namedHook<'A'>, nullptr, 0);
    ASSERT_NE(hook, nullptr) << "thread 0 is this thread";
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    SetLastError(0);
    EXPECT_FALSE(UnhookWindowsHookEx(hook)) << "already unhooked";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HOOK_HANDLE);
    EXPECT_FALSE(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(0x1234)));
    EXPECT_FALSE(CallMsgFilterW(nullptr, MSGF_DIALOGBOX));
    EXPECT_EQ(CallNextHookEx(nullptr, HC_ACTION, 0, 0), 0) << "outside any hook, with no hook named";
}

// A creation hook sees each window before any message reaches it, and refusing one
// makes CreateWindowExW fail cleanly: nothing received, nothing left in the tree.
TEST_F(Hooks, ACreationHookSeesEachNewWindowFirstAndMayRefuseIt)
{
    // Created before the hook is installed, which keeps "top" out of the list of names seen.
    HWND top = createTop(u"top", RECT{0, 0, 300, 200});
    recorder.clear();
    std::vector<std::u16string> seen;
    hooks.behaviour = [&](const std::string&, int code, WPARAM, LPARAM lParam) -> LRESULT {
        EXPECT_EQ(code, HCBT_CREATEWND);
        // For HCBT_CREATEWND, lParam points to a CBT_CREATEWNDW, and its lpcs holds the arguments
        // given to CreateWindowExW.
        const CREATESTRUCTW* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
        seen.emplace_back(create->lpszName != nullptr ? create->lpszName : u"");
        // A non-zero result refuses the window; 0 lets the creation go on.
        return seen.back() == u"refused" ? 1 : 0;
    };
    install(WH_CBT, 'A', &namedHook<'A'>);
    HWND allowed = createChild(top, u"allowed", 1, RECT{0, 0, 10, 10});
    EXPECT_NE(allowed, nullptr);
    SetLastError(0);
    // For a child window the menu argument carries its id. The 2 given here is what GetDlgItem
    // looks for below.
    EXPECT_EQ(CreateWindowExW(0, recordingClass, u"refused", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top,
                              reinterpret_cast<HMENU>(2), nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(CreateWindowExW(0, recordingClass, u"refused", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr)
        << "a top-level window too";
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"allowed", u"refused", u"refused"}));
    EXPECT_EQ(GetDlgItem(top, 2), nullptr) << "nothing left in the tree";
    EXPECT_EQ(GetWindow(allowed, GW_HWNDNEXT), nullptr);
    // Goes through every recorded message, not just the creation ones: whatever a refused window
    // received would be a failure.
    for (const Entry& entry : recorder.all())
        EXPECT_TRUE(entry.window == "allowed" || entry.window == "top")
            << "a refused window got " << messageName(entry.message);
    host.runUntilIdle();
}

} // namespace
} // namespace coretest
