// Window classes: registration and its errors, class information, superclassing.
#include "core_support.h"

#include "core/system_classes.h"

namespace coretest {
namespace {

using WindowClasses = CoreTest;

// Checks how window classes are registered, looked up, copied and removed, and how a window's
// procedure can be replaced. The windows that receive messages run on Recorder::procedure, so the
// tests can count what arrived and answer messages through handlers. Two tests put superProcedure
// in front of it and keep the displaced procedure in baseProcedure, which superProcedure calls for
// each message. That pointer is shared by the tests and is not reset between them, so a test has
// to set it before superProcedure gets a message.
WNDPROC baseProcedure = nullptr;

// Adds 1000 to the base procedure's answer for WM_USER, so one number shows that both procedures
// ran: a base answer of 7 comes back as 1007. Other messages pass through unchanged, which window
// creation depends on.
LRESULT CALLBACK superProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return 1000 + CallWindowProcW(baseProcedure, window, message, wParam, lParam);
    return CallWindowProcW(baseProcedure, window, message, wParam, lParam);
}

TEST_F(WindowClasses, RegistrationRejectsDuplicatesAndBadArguments)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    info.lpfnWndProc = &Recorder::procedure;
    info.lpszClassName = u"QbClassOnce";
    ATOM atom = RegisterClassExW(&info);
    // Atoms made from strings start at 0xC000, so this also rules out the 0 that a failed
    // registration returns.
    EXPECT_GE(atom, 0xC000);
    // Cleared so that the error read below must come from the duplicate registration.
    SetLastError(0);
    info.lpszClassName = u"qbclassonce";
    EXPECT_EQ(RegisterClassExW(&info), 0) << "names compare without case";
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    WNDCLASSEXW bad = info;
    // A fresh name leaves the null procedure as the reason for the refusal, since the name in info
    // is taken by now.
    bad.lpszClassName = u"QbNoProcedure";
    bad.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassExW(&bad), 0);
    bad = info;
    bad.cbSize = 0;
    EXPECT_EQ(RegisterClassExW(&bad), 0);
    EXPECT_EQ(RegisterClassExW(nullptr), 0);

    // By atom, as CreateWindowExW also accepts it.
    HWND byAtom = CreateWindowExW(0, MAKEINTATOM(atom), u"byAtom", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                  nullptr);
    EXPECT_NE(byAtom, nullptr);
    // The class cannot go while byAtom exists. Once that window is destroyed the same call
    // succeeds, and a third call finds no class left to remove.
    EXPECT_FALSE(UnregisterClassW(u"QbClassOnce", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(byAtom);
    EXPECT_TRUE(UnregisterClassW(u"QbClassOnce", nullptr));
    EXPECT_FALSE(UnregisterClassW(u"QbClassOnce", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(WindowClasses, SuperclassCopiesTheBaseAndChainsToItsProcedure)
{
    WNDCLASSEXW base{};
    base.cbSize = sizeof base;
    base.style = CS_DBLCLKS | CS_HREDRAW;
    base.lpfnWndProc = &Recorder::procedure;
    base.cbWndExtra = 16;
    base.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    base.lpszClassName = u"QbBase";
    ASSERT_NE(RegisterClassExW(&base), 0);

    WNDCLASSEXW copy{};
    // QbBase was registered with a null hInstance, yet it is looked up under the program's module.
    // The QbNoInstance rows of the next test expect the same.
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), u"QbBase", &copy));
    EXPECT_EQ(copy.style, base.style);
    EXPECT_EQ(copy.cbWndExtra, 16);
    EXPECT_EQ(copy.hbrBackground, base.hbrBackground);
    EXPECT_EQ(std::u16string(copy.lpszClassName), u"QbBase");
    // Saved before the field is overwritten and before any QbSuper window exists, because creation
    // messages already go through superProcedure.
    baseProcedure = copy.lpfnWndProc;
    copy.lpfnWndProc = &superProcedure;
    copy.lpszClassName = u"QbSuper";
    ASSERT_NE(RegisterClassExW(&copy), 0);

    // The handler is found by the window text, so it can be set before the window exists.
    // Returning nullopt hands the other messages to DefWindowProcW, which lets creation succeed.
    recorder.setHandler("derived", [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER)
            return 7;
        return std::nullopt;
    });
    HWND derived =
        CreateWindowExW(0, u"QbSuper", u"derived", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(recorder.count("derived", WM_CREATE), 1) << "the base procedure saw creation";
    EXPECT_EQ(SendMessageW(derived, WM_USER, 0, 0), 1007);
    char16_t name[16];
    // The result is the number of characters copied, without the terminator.
    EXPECT_EQ(GetClassNameW(derived, name, 16), 7);
    EXPECT_EQ(std::u16string(name), u"QbSuper");
    EXPECT_EQ(GetClassLongPtrW(derived, GCL_STYLE), base.style);
    EXPECT_EQ(GetClassLongPtrW(derived, GCL_CBWNDEXTRA), 16u);
    // With an eight-byte LONG_PTR, offset 8 covers bytes 8 to 15, the last slot that fits in the
    // 16 extra bytes. The call returns the slot's previous value, which starts at zero.
    EXPECT_EQ(SetWindowLongPtrW(derived, 8, 5), 0) << "the copy kept the extra bytes";
    EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), u"QbMissing", &copy));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

// A null instance asks for the system's classes alone; a program's class is found with
// its own instance (or any instance when it is CS_GLOBALCLASS).
TEST_F(WindowClasses, ClassInformationWithANullInstanceFindsOnlySystemClasses)
{
    HINSTANCE program = GetModuleHandleW(nullptr);
    // An instance that registers nothing here, used to ask for classes on behalf of another
    // module.
    HINSTANCE other = reinterpret_cast<HINSTANCE>(static_cast<UINT_PTR>(0x5A000));
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    info.lpfnWndProc = &Recorder::procedure;
    info.lpszClassName = u"QbSystem";
    ASSERT_NE(platform::registerSystemClass(info), 0);
    info.hInstance = program;
    info.lpszClassName = u"QbLocal";
    ASSERT_NE(RegisterClassExW(&info), 0);
    info.style = CS_GLOBALCLASS;
    info.lpszClassName = u"QbGlobal";
    ASSERT_NE(RegisterClassExW(&info), 0);
    // The structure is reused from one registration to the next, so the global style has to be
    // taken off again or QbNoInstance would be visible to other instances too.
    info.style = 0;
    info.hInstance = nullptr;
    info.lpszClassName = u"QbNoInstance";
    ASSERT_NE(RegisterClassExW(&info), 0);

    // reported is the owner the lookup should give back, which can differ from the instance that
    // asked: QbGlobal is found through other but still reports program.
    struct Case {
        HINSTANCE instance;
        const char16_t* name;
        bool found;
        HINSTANCE reported;
    } cases[] = {
        {nullptr, u"QbSystem", true, nullptr},        {program, u"QbSystem", true, nullptr},
        {nullptr, u"QbLocal", false, nullptr},        {program, u"QbLocal", true, program},
        {other, u"QbLocal", false, nullptr},          {nullptr, u"QbGlobal", false, nullptr},
        {other, u"QbGlobal", true, program},          {nullptr, u"QbNoInstance", false, nullptr},
        {program, u"QbNoInstance", true, program},
    };
    for (const Case& c : cases) {
        WNDCLASSEXW copy{};
        copy.cbSize = sizeof copy;
        // Reset for each row, so that an error left by an earlier miss cannot satisfy the check
        // for this one.
        SetLastError(0);
        const std::string name(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        EXPECT_EQ(GetClassInfoExW(c.instance, c.name, &copy) != FALSE, c.found) << name << " " << c.instance;
        if (c.found)
            EXPECT_EQ(copy.hInstance, c.reported) << name;
        else
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST)) << name;
    }
    // Frees the names again. A name still taken would make the ASSERT_NE checks above fail if the
    // test ran twice in one process.
    for (const char16_t* name : {u"QbSystem", u"QbLocal", u"QbGlobal", u"QbNoInstance"})
        UnregisterClassW(name, nullptr);
}

TEST_F(WindowClasses, SubclassingThroughTheProcedureLong)
{
    HWND top = createTop(u"top", RECT{0, 0, 100, 100});
    // The call returns the procedure it replaces, which is what superProcedure must chain to. Only
    // this window changes; its class keeps Recorder::procedure.
    baseProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&superProcedure)));
    EXPECT_EQ(baseProcedure, &Recorder::procedure);
    // No handler is set for this window, so DefWindowProcW answers WM_USER with 0 and the sum is
    // 1000.
    EXPECT_EQ(SendMessageW(top, WM_USER, 0, 0), 1000);
    EXPECT_EQ(recorder.count("top", WM_USER), 1);
}

} // namespace
} // namespace coretest
