// Reflection: the parent finds the child each reflectable message belongs to and sends
// it back with 0x2000 added; a child's default passes reflected messages on to
// DefWindowProcW without the offset.
#include "toolkit/reflection.h"

#include "toolkit_fixture.h"

#include "commctrl.h"

#include <functional>
#include <string>

namespace {

// A parent with two scripted children, ids 101 and 102. Tests aim at `second` and use `first` to
// show that no other child is disturbed.
class ReflectionTest : public ToolkitTest {
protected:
    void SetUp() override
    {
        parent = makeTopLevel();
        for (auto* child : {&first, &second}) {
            // A child answers reflected messages alone, with its own address plus the message
            // number, so one result proves both which child was reached and what it received.
            // Messages below the offset, such as those of creation, are left to the default.
            child->onMessage = [child](UINT message, WPARAM, LPARAM, LRESULT& result) {
                if (message < reflectedMessageOffset)
                    return false;
                result = reinterpret_cast<LRESULT>(child) + static_cast<LRESULT>(message);
                return true;
            };
        }
        ASSERT_NE(first.create(parent, defaultWindowRect, nullptr, 0, 0, 101), nullptr);
        ASSERT_NE(second.create(parent, defaultWindowRect, nullptr, 0, 0, 102), nullptr);
    }

    // The result a reflection to `child` of `message` gives.
    static LRESULT answerOf(ScriptedWindow& child, UINT message)
    {
        // WM_NOTIFY, 0x4E, for example, must come back as the child's address plus 0x204E.
        return reinterpret_cast<LRESULT>(&child) + static_cast<LRESULT>(message + reflectedMessageOffset);
    }

    HWND parent = nullptr;
    ScriptedWindow first;
    ScriptedWindow second;
};

// One row of the reflection table. The arguments are built by a function because the child's
// handle is not known until SetUp has created it.
struct ReflectionCase {
    const char* name;
    UINT message;
    // Builds wParam and lParam for a message from `second` (id 102).
    std::function<void(HWND second, WPARAM& wParam, LPARAM& lParam)> arguments;
};

// These live at namespace scope because lParam carries their address after the function that
// filled them has returned. The rows share them, so each row fills its structure again before use.
NMHDR header{};
DRAWITEMSTRUCT drawItem{};
MEASUREITEMSTRUCT measureItem{};

} // namespace

TEST_F(ReflectionTest, EachReflectableMessageGoesBackToItsChildWithTheOffset)
{
    const ReflectionCase cases[] = {
        {"WM_COMMAND from a control", WM_COMMAND,
         [](HWND from, WPARAM& w, LPARAM& l) { w = MAKEWPARAM(102, 0); l = reinterpret_cast<LPARAM>(from); }},
        {"WM_NOTIFY", WM_NOTIFY,
         [](HWND from, WPARAM& w, LPARAM& l) {
             header = NMHDR{from, 102, NM_CLICK};
             w = 102;
             l = reinterpret_cast<LPARAM>(&header);
         }},
        {"WM_PARENTNOTIFY create", WM_PARENTNOTIFY,
         [](HWND from, WPARAM& w, LPARAM& l) { w = MAKEWPARAM(WM_CREATE, 102); l = reinterpret_cast<LPARAM>(from); }},
        {"WM_PARENTNOTIFY click by id", WM_PARENTNOTIFY,
         [](HWND, WPARAM& w, LPARAM& l) { w = MAKEWPARAM(WM_LBUTTONDOWN, 102); l = MAKELPARAM(3, 4); }},
        {"WM_DRAWITEM", WM_DRAWITEM,
         [](HWND from, WPARAM& w, LPARAM& l) {
             // Cleared first so that nothing from an earlier row can help to find the child.
             drawItem = DRAWITEMSTRUCT{};
             drawItem.CtlID = 102;
             drawItem.hwndItem = from;
             w = 102;
             l = reinterpret_cast<LPARAM>(&drawItem);
         }},
        {"WM_MEASUREITEM", WM_MEASUREITEM,
         [](HWND, WPARAM& w, LPARAM& l) {
             // A measure request names no window, so the child has to be found from CtlID among
             // the parent's children.
             measureItem = MEASUREITEMSTRUCT{};
             measureItem.CtlID = 102;
             w = 102;
             l = reinterpret_cast<LPARAM>(&measureItem);
         }},
        // The compare and delete structures open with the same two fields.
        {"WM_COMPAREITEM", WM_COMPAREITEM,
         [](HWND, WPARAM& w, LPARAM& l) {
             // Everything but CtlID stays zero, so the child must be found by its id alone.
             measureItem = MEASUREITEMSTRUCT{};
             measureItem.CtlID = 102;
             w = 102;
             l = reinterpret_cast<LPARAM>(&measureItem);
         }},
        {"WM_DELETEITEM", WM_DELETEITEM,
         [](HWND, WPARAM& w, LPARAM& l) {
             measureItem = MEASUREITEMSTRUCT{};
             measureItem.CtlID = 102;
             w = 102;
             l = reinterpret_cast<LPARAM>(&measureItem);
         }},
        {"WM_VKEYTOITEM", WM_VKEYTOITEM, [](HWND from, WPARAM& w, LPARAM& l) { w = 0; l = reinterpret_cast<LPARAM>(from); }},
        {"WM_CHARTOITEM", WM_CHARTOITEM, [](HWND from, WPARAM& w, LPARAM& l) { w = 0; l = reinterpret_cast<LPARAM>(from); }},
        {"WM_HSCROLL", WM_HSCROLL, [](HWND from, WPARAM& w, LPARAM& l) { w = SB_LINEDOWN; l = reinterpret_cast<LPARAM>(from); }},
        {"WM_VSCROLL", WM_VSCROLL, [](HWND from, WPARAM& w, LPARAM& l) { w = SB_LINEUP; l = reinterpret_cast<LPARAM>(from); }},
        {"WM_CTLCOLORMSGBOX", WM_CTLCOLORMSGBOX, [](HWND from, WPARAM& w, LPARAM& l) { w = 0; l = reinterpret_cast<LPARAM>(from); }},
        {"WM_CTLCOLORSTATIC", WM_CTLCOLORSTATIC, [](HWND from, WPARAM& w, LPARAM& l) { w = 0; l = reinterpret_cast<LPARAM>(from); }},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        WPARAM wParam = 0;
        LPARAM lParam = 0;
        testCase.arguments(second.window, wParam, lParam);
        // Creation and earlier rows have already left messages in both records; clearing them lets
        // the checks below count the reflection alone.
        second.received.clear();
        first.received.clear();
        LRESULT result = 0;
        ASSERT_TRUE(reflectNotifications(parent, testCase.message, wParam, lParam, result));
        EXPECT_EQ(result, answerOf(second, testCase.message));
        // Exactly one message may arrive, and it carries the offset: the original is not sent
        // along with it.
        ASSERT_EQ(second.received.size(), 1u);
        EXPECT_EQ(second.received[0], testCase.message + reflectedMessageOffset);
        EXPECT_TRUE(first.received.empty());
    }
}

TEST_F(ReflectionTest, MessagesWithoutAChildOrOutsideTheSetAreNotHandled)
{
    // An arbitrary value that must survive every call below, since an unhandled message may not
    // touch the caller's result.
    LRESULT result = 7;
    EXPECT_FALSE(reflectNotifications(parent, WM_COMMAND, MAKEWPARAM(57600, 1), 0, result))
        << "commands from menus and accelerators carry no control";
    // No child has the id 555, so the click can't be matched to a control.
    EXPECT_FALSE(reflectNotifications(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_LBUTTONDOWN, 555), 0, result));
    // This test gives drawItem no child of its own; the zero wParam must settle the matter.
    EXPECT_FALSE(reflectNotifications(parent, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&drawItem), result))
        << "owner draw of a menu (wParam 0) is not reflected";
    // The null header must be noticed before its sender is read.
    EXPECT_FALSE(reflectNotifications(parent, WM_NOTIFY, 0, 0, result));
    // Here lParam is a perfectly good child, so the refusal can come only from the message not
    // being in the reflected set.
    EXPECT_FALSE(reflectNotifications(parent, WM_PAINT, 0, reinterpret_cast<LPARAM>(second.window), result));
    EXPECT_FALSE(reflectNotifications(parent, WM_SIZE, 0, reinterpret_cast<LPARAM>(second.window), result));
    // The handle is copied first, because destroying the window clears `second.window`, and the
    // call needs the stale value.
    HWND gone = second.window;
    DestroyWindow(gone);
    EXPECT_FALSE(reflectNotifications(parent, WM_VSCROLL, 0, reinterpret_cast<LPARAM>(gone), result));
    EXPECT_EQ(result, 7);
}

TEST_F(ReflectionTest, TheChildDefaultPassesReflectedMessagesOnWithoutTheOffset)
{
    LRESULT result = 0;
    ASSERT_TRUE(defaultReflectionHandler(first.window, WM_CTLCOLORSTATIC + reflectedMessageOffset, 0, 0, result));
    // The same message sent straight to DefWindowProcW must give the same brush, which shows that
    // the offset was taken off before the call.
    EXPECT_EQ(result, DefWindowProcW(first.window, WM_CTLCOLORSTATIC, 0, 0));
    EXPECT_NE(result, 0) << "DefWindowProcW's brush for a static";
    // Each value is a reflectable message plus 0x2000; 0x2132 and 0x2138 are the two ends of the
    // control colour range.
    for (UINT reflected : {0x202Bu, 0x202Fu, 0x2039u, 0x204Eu, 0x2111u, 0x2114u, 0x2115u, 0x2132u, 0x2138u, 0x2210u}) {
        SCOPED_TRACE(reflected);
        EXPECT_TRUE(defaultReflectionHandler(first.window, reflected, 0, 0, result));
    }
    // Values beside the accepted ones: 0x202A lies just below the reflected WM_DRAWITEM and 0x2139
    // just above the last colour message. WM_NOTIFY lacks the offset, and 0x1FFF falls one short
    // of it.
    for (UINT other : {0x200Fu, 0x2000u + WM_SIZE, 0x202Au, 0x2139u, WM_NOTIFY, 0x1FFFu}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(defaultReflectionHandler(first.window, other, 0, 0, result));
    }
}

// The child's window goes away while the parent is still waiting for the reflection's answer. The
// answer must arrive all the same, and the parent must not need the child's window afterwards.
TEST_F(ReflectionTest, AChildDestroyedWhileHandlingItsReflectionLeavesTheParentSound)
{
    second.onMessage = [this](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_NOTIFY + reflectedMessageOffset)
            return false;
        DestroyWindow(second.window);
        result = 5;
        return true;
    };
    header = NMHDR{second.window, 102, NM_CLICK};
    LRESULT result = 0;
    ASSERT_TRUE(reflectNotifications(parent, WM_NOTIFY, 102, reinterpret_cast<LPARAM>(&header), result));
    EXPECT_EQ(result, 5);
    // Destruction clears the wrapper's handle, although the C++ object itself lives on.
    EXPECT_EQ(second.window, nullptr);
    EXPECT_TRUE(IsWindow(parent));
}
