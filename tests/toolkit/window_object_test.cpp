// Window objects: binding at the first message and its end, the map and its
// fall-through, registration once with a generated name, superclasses, default styles
// and generated control ids.
#include "toolkit_fixture.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

using WindowObjectTest = ToolkitTest;

// The buffer starts zeroed, so a failed call gives an empty string.
std::u16string classNameOf(HWND window)
{
    WCHAR name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// A base class that counts what reaches its own procedure, to be superclassed.
int baseProcedureCalls = 0;
// The number of the newest message to reach countingBase. Tests reset the call count but not this,
// so each check on it first sends a message whose number an earlier one would not have left
// behind.
UINT lastBaseMessage = 0;
// Records the call, then hands the message to DefWindowProcW so that windows of this class are
// created and destroyed normally.
LRESULT CALLBACK countingBase(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ++baseProcedureCalls;
    lastBaseMessage = message;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The static initialiser registers the class on the first call only, because a second registration
// under the same name would fail. Later calls just check the kept atom. A failed ASSERT leaves
// only this helper, not the test that called it.
void registerCountingBase()
{
    static const ATOM atom = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        // CS_GLOBALCLASS is set here so that a later test can see the superclass drop it while
        // keeping the other two styles.
        description.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_HREDRAW;
        description.lpfnWndProc = countingBase;
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = u"counting base";
        return RegisterClassExW(&description);
    }();
    ASSERT_NE(atom, 0);
}

// Adds only a class record to ScriptedWindow. Naming a base class in that record makes messages
// the script does not take go to countingBase.
class CountingSuperclass : public ScriptedWindow {
public:
    WindowClass& windowClass() override
    {
        // One static record serves every object of this type. Registration keeps the atom and the
        // base procedure in it, and the class name comes from its address, so a record for each
        // object would mean a class for each object.
        static WindowClass superclass = [] {
            WindowClass description;
            description.baseName = u"counting base";
            return description;
        }();
        return superclass;
    }
};

} // namespace

TEST_F(WindowObjectTest, BindsAtTheFirstMessageAndEndsAtNcDestroy)
{
    HWND parent = makeTopLevel();
    ScriptedWindow object;
    HWND child = object.create(parent);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(object.window, child);
    ASSERT_FALSE(object.received.empty());
    EXPECT_EQ(object.received.front(), WM_NCCREATE);
    EXPECT_EQ(object.windowAtFirstMessage, child) << "the handle is set before the first message is handled";
    // The way back from handle to object, which works as long as the two are bound.
    EXPECT_EQ(WindowObject::fromWindow(child), &object);

    // DestroyWindow sends its messages before it returns, so the binding has already ended when
    // the next lines look. The object itself lives on with a null handle.
    DestroyWindow(child);
    EXPECT_EQ(object.window, nullptr);
    EXPECT_EQ(object.received.back(), WM_NCDESTROY);
    EXPECT_EQ(object.finalMessages, 1);
}

TEST_F(WindowObjectTest, AHandlerThatDestroysItsOwnWindowFinishesBeforeTheFinalMessage)
{
    HWND parent = makeTopLevel();
    // On the heap, because onFinal deletes it. A local object would be destroyed a second time at
    // the end of the test.
    auto* object = new ScriptedWindow;
    std::vector<std::string> order;
    object->onMessage = [&](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_LBUTTONDOWN)
            return false;
        // This destroys the window from inside one of its own messages. WM_NCDESTROY arrives
        // nested in the WM_LBUTTONDOWN call and clears the handle, but the final message has to
        // wait until the outer call is done; otherwise the lines below would touch a deleted
        // object.
        DestroyWindow(object->window);
        order.push_back(object->window == nullptr ? "handler after destroy, handle null" : "handle still set");
        object->received.push_back(WM_NULL); // touches the object after its window is gone
        result = 0;
        return true;
    };
    // The deletion must stay the last statement: it destroys the std::function that holds this
    // lambda, and the captures with it.
    object->onFinal = [&](HWND) {
        order.push_back("final");
        delete object; // the usual owner of a self-deleting object
    };
    // The rectangle is given, 100 by 50, because the default one makes a child with no size, which
    // a click could not hit.
    HWND child = object->create(parent, RECT{10, 10, 110, 60});
    ASSERT_NE(child, nullptr);
    host->click(child, POINT{5, 5});
    host->runUntilIdle();
    EXPECT_FALSE(IsWindow(child));
    // Exactly two entries also shows that the final message came once. The ASSERT guards the
    // indexing below.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], "handler after destroy, handle null");
    EXPECT_EQ(order[1], "final");
}

TEST_F(WindowObjectTest, AnObjectDestroyedBeforeItsWindowLeavesTheWindowToTheDefault)
{
    HWND parent = makeTopLevel();
    HWND child = nullptr;
    {
        // The block ends the object's life while its window still exists.
        ScriptedWindow object;
        child = object.create(parent, RECT{0, 0, 50, 50});
        ASSERT_NE(child, nullptr);
    }
    // Destroying the object must undo the binding, or the next message would be sent to freed
    // storage.
    EXPECT_EQ(WindowObject::fromWindow(child), nullptr);
    SendMessageW(child, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"still answered"));
    WCHAR text[32] = {};
    // The text has 14 characters. Reading it back shows that the default procedure stored it with
    // no object there to help.
    EXPECT_EQ(GetWindowTextW(child, text, 32), 14);
    EXPECT_TRUE(DestroyWindow(child));
}

TEST_F(WindowObjectTest, ASuperclassWindowOutlivingItsObjectGoesBackToTheBaseProcedure)
{
    registerCountingBase();
    HWND parent = makeTopLevel();
    HWND child = nullptr;
    {
        CountingSuperclass object;
        child = object.create(parent);
        ASSERT_NE(child, nullptr);
    }
    baseProcedureCalls = 0;
    // No other test sends WM_USER + 9, so a value left from earlier cannot satisfy the check
    // below.
    SendMessageW(child, WM_USER + 9, 0, 0);
    EXPECT_EQ(lastBaseMessage, WM_USER + 9);
    DestroyWindow(child);
    EXPECT_EQ(lastBaseMessage, WM_NCDESTROY) << "the base sees the end of its window and can free its state";
}

TEST_F(WindowObjectTest, UnhandledMessagesFallThroughToTheBaseClassProcedure)
{
    registerCountingBase();
    HWND parent = makeTopLevel();
    CountingSuperclass object;
    // The script takes a single message number. Returning false sends every other message on to
    // the base procedure.
    object.onMessage = [](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_USER + 1)
            return false;
        result = 42;
        return true;
    };
    ASSERT_NE(object.create(parent), nullptr);
    // Creating the window already sent messages to the base, so the count restarts here.
    baseProcedureCalls = 0;
    EXPECT_EQ(SendMessageW(object.window, WM_USER + 1, 0, 0), 42);
    EXPECT_EQ(baseProcedureCalls, 0) << "a handled message never reaches the base";
    SendMessageW(object.window, WM_USER + 2, 0, 0);
    EXPECT_EQ(baseProcedureCalls, 1);
    EXPECT_EQ(lastBaseMessage, WM_USER + 2);
    // callDefault skips the script and enters the default path directly, as a handler would that
    // wants the base's answer as well. The 0 is what DefWindowProcW returns for a message it does
    // not know.
    EXPECT_EQ(object.callDefault(WM_USER + 3, 0, 0), 0);
    EXPECT_EQ(lastBaseMessage, WM_USER + 3) << "a handler's default call reaches the base too";
}

TEST_F(WindowObjectTest, ASuperclassKeepsItsOwnNameAndProcedureWithoutGlobalClass)
{
    registerCountingBase();
    HWND parent = makeTopLevel();
    CountingSuperclass first;
    CountingSuperclass second;
    ASSERT_NE(first.create(parent), nullptr);
    ASSERT_NE(second.create(parent), nullptr);

    WindowClass& record = first.windowClass();
    // The name is "ATL:" and eight upper-case hexadecimal digits, 12 characters and a terminator.
    // They are the low 32 bits of the record's address, padded with zeros: an address ending in
    // 0012ABCD gives "ATL:0012ABCD".
    char expected[16];
    std::snprintf(expected, sizeof expected, "ATL:%8.8X",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&record) & 0xFFFFFFFFu));
    std::u16string name = classNameOf(first.window);
    EXPECT_EQ(name, std::u16string(expected, expected + 12));
    EXPECT_EQ(classNameOf(second.window), name) << "one class for every object of the kind";

    WNDCLASSEXW registered{};
    registered.cbSize = sizeof registered;
    // The lookup uses the module's own instance, under which the superclass is registered.
    ASSERT_TRUE(GetClassInfoExW(appModule.instance(), name.c_str(), &registered));
    EXPECT_EQ(registered.lpfnWndProc, &WindowObject::windowProcedure);
    // The base was registered with CS_GLOBALCLASS as well. Exact equality shows that this bit was
    // dropped and the rest kept.
    EXPECT_EQ(registered.style, static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW));
    // The lookup above showed the toolkit's procedure in the class itself. The base's is kept in
    // the record, where unhandled messages find it.
    EXPECT_EQ(record.baseProcedure, &countingBase);
    EXPECT_NE(record.atom, 0);
    ATOM atom = record.atom;
    CountingSuperclass third;
    ASSERT_NE(third.create(parent), nullptr);
    EXPECT_EQ(record.atom, atom) << "registered once";
}

TEST_F(WindowObjectTest, StyleZeroAndTheDefaultRectangleMakeAVisibleChildAtTheOriginWithNoSize)
{
    HWND parent = makeTopLevel();
    ScriptedWindow object;
    HWND child = object.create(parent);
    ASSERT_NE(child, nullptr);
    auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
    DWORD expected = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    // Only the expected bits are compared, so other style bits may be present.
    EXPECT_EQ(style & expected, expected);
    RECT rect{};
    GetWindowRect(child, &rect);
    // GetWindowRect answers in screen coordinates. Mapping both corners as two points gives the
    // place within the parent's client area, wherever the parent stands.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 0);
    EXPECT_EQ(rect.bottom, 0);
}

TEST_F(WindowObjectTest, ChildrenWithoutAnIdGetDistinctNonZeroIds)
{
    HWND parent = makeTopLevel();
    ScriptedWindow taken;
    // One child holds 0xC000 before any id is generated, and the checks below require the
    // generated ids to avoid it.
    ASSERT_NE(taken.create(parent, defaultWindowRect, nullptr, 0, 0, 0xC000), nullptr);
    ScriptedWindow first;
    ScriptedWindow second;
    ASSERT_NE(first.create(parent), nullptr);
    ASSERT_NE(second.create(parent), nullptr);
    int firstId = GetDlgCtrlID(first.window);
    int secondId = GetDlgCtrlID(second.window);
    EXPECT_NE(firstId, 0);
    EXPECT_NE(secondId, 0);
    EXPECT_NE(firstId, secondId);
    EXPECT_NE(firstId, 0xC000);
    EXPECT_NE(secondId, 0xC000);
    ScriptedWindow given;
    ASSERT_NE(given.create(parent, defaultWindowRect, nullptr, 0, 0, 77), nullptr);
    EXPECT_EQ(GetDlgCtrlID(given.window), 77) << "a given id is kept";
}

TEST_F(WindowObjectTest, CreationFailsCleanlyWithoutTheModuleOrTwice)
{
    HWND parent = makeTopLevel();
    ScriptedWindow object;
    ASSERT_NE(object.create(parent), nullptr);
    EXPECT_EQ(object.create(parent), nullptr) << "one window per object";
    // Without an initialised module, create must return null. The check below is an EXPECT so that
    // the init after it runs even on failure and leaves the module usable for teardown and later
    // tests.
    appModule.term();
    ScriptedWindow orphan;
    EXPECT_EQ(orphan.create(parent), nullptr);
    appModule.init(GetModuleHandleW(nullptr));
}

TEST_F(WindowObjectTest, AFailedCreationLeavesNoObjectWaitingForTheNextWindow)
{
    HWND parent = makeTopLevel();
    ScriptedWindow refusing;
    // Answering -1 to WM_CREATE makes the system destroy the window and return null. The object
    // was bound earlier, at WM_NCCREATE, so it still gets WM_NCDESTROY and one final message.
    refusing.onMessage = [](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_CREATE)
            return false;
        result = -1;
        return true;
    };
    EXPECT_EQ(refusing.create(parent), nullptr);
    EXPECT_EQ(refusing.window, nullptr);
    EXPECT_EQ(refusing.finalMessages, 1);
    // A window of the class made directly gets no object at all.
    HWND bare = CreateWindowExW(0, refusing.windowClass().className(), nullptr, WS_CHILD, 0, 0, 10, 10, parent,
                                nullptr, appModule.instance(), nullptr);
    ASSERT_NE(bare, nullptr);
    // If the failed creation had left its object waiting to be bound, the first message of this
    // window would have picked it up.
    EXPECT_EQ(WindowObject::fromWindow(bare), nullptr);
    DestroyWindow(bare);
}
