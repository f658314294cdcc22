// Accelerator table 128 at work: key presses typed on the headless host, taken from
// the queue by a loop that offers each message to TranslateAcceleratorW first (as the
// frame's message filter does). A matching key becomes exactly one WM_COMMAND (high
// word 1, lParam 0) to the frame and never reaches the focused child; anything else,
// including the right key with one modifier too many, reaches the child untouched.
#include "host/headless/headless_host.h"
#include "res/program_resources.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::headless::HeadlessHost;

// Global because the window procedures are plain functions without access to the fixture. SetUp
// empties both lists, and the table-driven test does so again before each key.
std::vector<std::pair<WPARAM, LPARAM>> frameCommands;
std::vector<WPARAM> childKeys;

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        frameCommands.emplace_back(wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK childProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A key pressed with Alt held and Ctrl up arrives as WM_SYSKEYDOWN, so checking WM_KEYDOWN
    // alone would miss it.
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)
        childKeys.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

class AcceleratorTranslation : public testing::Test {
protected:
    void SetUp() override
    {
        // Has to come before LoadAcceleratorsW, which looks up table 128 in this module.
        registerProgramResources(GetModuleHandleW(nullptr));
        registerClass(u"accelerator_frame", frameProcedure);
        registerClass(u"accelerator_child", childProcedure);
        frame = CreateWindowExW(0, u"accelerator_frame", u"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                                200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(frame, nullptr);
        child = CreateWindowExW(0, u"accelerator_child", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, frame, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(child, nullptr);
        SetActiveWindow(frame);
        // Typed keys go to the focused window, so they are addressed to the child; the frame hears
        // of them only through the accelerator's command.
        SetFocus(child);
        host.runUntilIdle();
        table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
        ASSERT_NE(table, nullptr);
        // Drops whatever creation, activation and focus caused, so that the lists start empty for
        // the test.
        frameCommands.clear();
        childKeys.clear();
    }

    void TearDown() override
    {
        DestroyAcceleratorTable(table);
        // Takes the child with it. Both windows must be gone before their classes are
        // unregistered, since a class with a living window cannot be removed.
        DestroyWindow(frame);
        UnregisterClassW(u"accelerator_frame", GetModuleHandleW(nullptr));
        UnregisterClassW(u"accelerator_child", GetModuleHandleW(nullptr));
    }

    static void registerClass(const WCHAR* name, WNDPROC procedure)
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = name;
        RegisterClassExW(&windowClass);
    }

    // The message loop of a frame with an accelerator filter.
    void pump()
    {
        MSG message;
        // Ends as soon as the queue is empty instead of waiting, so input has to be queued before
        // the call.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The command is sent, not posted, so the frame has recorded it by the time this
            // returns. Skipping the rest keeps the key from the child and stops it from also
            // producing a character message.
            if (TranslateAcceleratorW(frame, table, &message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    HeadlessHost host;
    HWND frame = nullptr;
    HWND child = nullptr;
    HACCEL table = nullptr;
};

TEST_F(AcceleratorTranslation, KeysWithExactlyTheirModifiersBecomeCommands)
{
    using platform::modifierAlt;
    using platform::modifierControl;
    using platform::modifierShift;
    // Several keys may share a command: Ctrl+X and Shift+Delete both give 57635. The rows with 0
    // use keys that are accelerators elsewhere in the table, but with a modifier missing, added or
    // exchanged.
    const struct {
        UINT key;
        unsigned modifiers;
        WORD command; // 0: not an accelerator, the child gets the key
    } cases[] = {
        {'N', modifierControl, 57600},
        {'O', modifierControl, 57601},
        {'S', modifierControl, 57603},
        {'P', modifierControl, 57607},
        {'Z', modifierControl, 57643},
        {'X', modifierControl, 57635},
        {'C', modifierControl, 57634},
        {'V', modifierControl, 57637},
        {VK_BACK, modifierAlt, 57643},
        {VK_DELETE, modifierShift, 57635},
        {VK_INSERT, modifierControl, 57634},
        {VK_INSERT, modifierShift, 57637},
        {VK_F6, 0, 57680},
        {VK_F6, modifierShift, 57681},
        {'N', 0, 0},
        {'N', modifierControl | modifierShift, 0},
        {'C', modifierControl | modifierAlt, 0},
        {VK_F6, modifierControl, 0},
        {VK_DELETE, 0, 0},
        {VK_BACK, 0, 0},
    };
    for (const auto& keyCase : cases) {
        SCOPED_TRACE(testing::Message() << "key " << keyCase.key << " modifiers " << keyCase.modifiers);
        frameCommands.clear();
        childKeys.clear();
        host.pressKey(keyCase.key, keyCase.modifiers);
        pump();
        // Searches for the key itself, so a modifier's own press in the list does not affect the
        // result.
        bool keyReachedChild = std::find(childKeys.begin(), childKeys.end(), keyCase.key) != childKeys.end();
        if (keyCase.command != 0) {
            // Fatal, because the next two lines index the first element.
            ASSERT_EQ(frameCommands.size(), 1u);
            // For Ctrl+N this is 57600 in the low word and 1 in the high word: 65536 + 57600 =
            // 123136.
            EXPECT_EQ(frameCommands[0].first, MAKEWPARAM(keyCase.command, 1));
            EXPECT_EQ(frameCommands[0].second, 0);
            EXPECT_FALSE(keyReachedChild);
        } else {
            EXPECT_TRUE(frameCommands.empty());
            EXPECT_TRUE(keyReachedChild);
        }
    }
}

TEST_F(AcceleratorTranslation, OnlyKeyDownMessagesAreTranslated)
{
    // Handed straight to TranslateAcceleratorW instead of going through the queue, so the key
    // stays 'N' and only the message type or a handle changes between calls.
    MSG message{child, WM_KEYUP, 'N', 0, 0, {0, 0}};
    // The message carries no modifiers; translation takes them from the thread's key state, which
    // follows the input messages removed from the queue. Without the pump, Ctrl would still count
    // as up.
    host.keyDown(VK_CONTROL, platform::modifierControl);
    pump(); // GetKeyState now has Ctrl down
    EXPECT_EQ(TranslateAcceleratorW(frame, table, &message), 0);
    message.message = WM_CHAR;
    EXPECT_EQ(TranslateAcceleratorW(frame, table, &message), 0);
    message.message = WM_KEYDOWN;
    EXPECT_EQ(TranslateAcceleratorW(frame, table, &message), 1);
    EXPECT_EQ(TranslateAcceleratorW(nullptr, table, &message), 0) << "no window to send to";
    EXPECT_EQ(TranslateAcceleratorW(frame, nullptr, &message), 0);
    // Releases Ctrl again and lets the key state catch up, so it is not left held down.
    host.keyUp(VK_CONTROL);
    pump();
    // Of the five direct calls above, only the WM_KEYDOWN with both a window and a table sent a
    // command.
    EXPECT_EQ(frameCommands.size(), 1u);
}

TEST_F(AcceleratorTranslation, LoadedMenuIsTheWindowsMenuUntilTakenAway)
{
    // The menu and the accelerator table share the number 128 without conflict, because resource
    // ids are separate for each type.
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(SetMenu(frame, menu));
    // The window holds the very handle it was given, not a copy.
    EXPECT_EQ(GetMenu(frame), menu);
    EXPECT_EQ(GetMenuItemCount(GetMenu(frame)), 4);
    EXPECT_TRUE(SetMenu(frame, nullptr)); // as the frame does once the command bar holds the menu
    EXPECT_EQ(GetMenu(frame), nullptr);
    // Detaching does not destroy the menu. DestroyWindow frees only a menu still attached, so this
    // one has to be destroyed by hand.
    EXPECT_TRUE(IsMenu(menu));
    EXPECT_TRUE(DestroyMenu(menu));
}

} // namespace
