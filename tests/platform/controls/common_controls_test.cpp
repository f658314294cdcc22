// InitCommonControlsEx and the table of control classes: each ICC_* flag registers
// exactly the classes it names, every row's function registers the row's class with
// what the shared state procedure needs, and a malformed call fails as Win32's does.
#include "controls/control_registration.h"
#include "test_parent.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Compares what InitCommonControlsEx and the rows of controlClasses register with what the
// system's class lookup then reports. The table drives the tests: each row gives a class name and
// the function that registers it, so a row added to the table is checked without new test code.
// Registration is state that outlives a single call, so the fixture's SetUp clears it before each
// test, and tests that loop over cases clear it again between passes.
std::string narrow(LPCWSTR text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

// Looks the class up by name with a null instance. cbSize has to be filled in first, because Win32
// structures of this kind are checked by their size.
bool registered(LPCWSTR name)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return GetClassInfoExW(nullptr, name, &info) != FALSE;
}

class CommonControls : public ControlTest {
protected:
    // Every class of the table unregistered, so a test sees only what it registers.
    void SetUp() override
    {
        // The result of UnregisterClassW is ignored because it fails for a class that was not
        // registered, which is fine here. The assertion after it decides: it also catches a class
        // that stayed because a window of it still exists.
        for (const auto& entry : platform::controls::controlClasses) {
            UnregisterClassW(entry.name, nullptr);
            ASSERT_FALSE(registered(entry.name)) << narrow(entry.name);
        }
    }
};

// One combination of ICC_* flags with its expected classes. An empty list means that the call
// succeeds and registers no row of the table.
struct FlagCase {
    const char* name;
    DWORD flags;
    std::vector<std::u16string> classes; // what the flags register, and nothing else
};

TEST_F(CommonControls, EachFlagRegistersExactlyTheClassesItNames)
{
    const std::u16string list = WC_LISTVIEWW, header = WC_HEADERW, tree = WC_TREEVIEWW, tab = WC_TABCONTROLW,
                         status = STATUSCLASSNAMEW, toolbar = TOOLBARCLASSNAMEW, tooltip = TOOLTIPS_CLASSW,
                         rebar = REBARCLASSNAMEW;
    const FlagCase cases[] = {
        {"none", 0, {}},
        {"list view", ICC_LISTVIEW_CLASSES, {list, header}},
        {"tree view", ICC_TREEVIEW_CLASSES, {tree, tooltip}},
        {"tab", ICC_TAB_CLASSES, {tab, tooltip}},
        {"bars", ICC_BAR_CLASSES, {status, toolbar, tooltip}},
        {"cool bars", ICC_COOL_CLASSES, {rebar}},
        {"list view and tab", ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES, {list, header, tab, tooltip}},
        {"Windows 95 set", ICC_WIN95_CLASSES, {list, header, tree, tab, status, toolbar, tooltip}},
        {"classes not built here", ICC_DATE_CLASSES | ICC_PROGRESS_CLASS | ICC_LINK_CLASS, {}},
    };
    for (const FlagCase& c : cases) {
        // The framework runs SetUp once per test, so each case calls it again; otherwise classes
        // of an earlier case would count as registered by this one.
        SetUp();
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), c.flags};
        EXPECT_TRUE(InitCommonControlsEx(&init)) << c.name;
        for (const auto& entry : platform::controls::controlClasses) {
            // The names are compared as strings, since comparing the LPCWSTR pointers would
            // compare addresses.
            bool expected = std::find(c.classes.begin(), c.classes.end(), std::u16string(entry.name)) != c.classes.end();
            EXPECT_EQ(registered(entry.name), expected) << c.name << ": " << narrow(entry.name);
        }
    }
}

TEST_F(CommonControls, EveryRowRegistersItsOwnClassOnceAsAGlobalClassWithTheStateHolder)
{
    for (const auto& entry : platform::controls::controlClasses) {
        SetUp();
        entry.registerClass();
        ASSERT_TRUE(registered(entry.name)) << narrow(entry.name);
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        GetClassInfoExW(nullptr, entry.name, &info);
        EXPECT_TRUE(info.style & CS_GLOBALCLASS) << narrow(entry.name);
        EXPECT_GE(info.cbWndExtra, static_cast<int>(sizeof(void*))) << narrow(entry.name);
        // A second call keeps the class it made.
        WNDPROC procedure = info.lpfnWndProc;
        entry.registerClass();
        GetClassInfoExW(nullptr, entry.name, &info);
        EXPECT_EQ(info.lpfnWndProc, procedure) << narrow(entry.name);
    }
    // Names must differ pairwise: with two equal names, the second row would find the first row's
    // class and never make its own.
    for (std::size_t i = 0; i < std::size(platform::controls::controlClasses); ++i)
        for (std::size_t j = i + 1; j < std::size(platform::controls::controlClasses); ++j)
            EXPECT_NE(std::u16string(platform::controls::controlClasses[i].name),
                      std::u16string(platform::controls::controlClasses[j].name));
}

TEST_F(CommonControls, EveryRegisteredClassMakesAWindowUnderAParent)
{
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_COOL_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&init));
    TestParent parent;
    for (const auto& entry : platform::controls::controlClasses) {
        HWND control = CreateWindowExW(0, entry.name, u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, parent.window(),
                                       nullptr, nullptr, nullptr);
        EXPECT_NE(control, nullptr) << narrow(entry.name);
        host.runUntilIdle();
        // The window has to go before the next test, whose SetUp could not unregister a class
        // still in use.
        EXPECT_TRUE(DestroyWindow(control)) << narrow(entry.name);
    }
}

TEST_F(CommonControls, AMissingOrMisSizedStructureFailsWithInvalidParameter)
{
    SetLastError(0);
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX) + 4, ICC_WIN95_CLASSES};
    SetLastError(0);
    EXPECT_FALSE(InitCommonControlsEx(&init));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // SetUp left no class registered, so this shows that the failed calls stopped before
    // registering anything, even with valid flags.
    for (const auto& entry : platform::controls::controlClasses)
        EXPECT_FALSE(registered(entry.name)) << narrow(entry.name);
}

} // namespace
