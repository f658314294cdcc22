/*
 * Connects static window callbacks to the fixture of the test now running. The constructor
 * publishes itself through a file-local pointer; both callbacks read it to record what arrives and
 * then offer the message to the test's handler, and an empty answer falls through to the default
 * result. The destructor withdraws the pointer, so fixtures must live one after another, not side
 * by side. The owner's window class and the program's resources are registered once per process,
 * before a test can create a window from them.
 */
#include "dialog_test_support.h"

#include "dialogs/dialogs_internal.h"
#include "res/program_resources.h"

#include <cstdlib>

namespace dialogtest {

namespace {

DialogTest* running = nullptr;
constexpr const char16_t* ownerClass = u"QbDialogTestOwner";

} // namespace

DialogTest::DialogTest()
{
    running = this;
    static bool registered = false;
    // A window class stays registered for the whole process, so a second fixture would register
    // the same name again without this flag.
    if (!registered) {
        registered = true;
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.style = CS_DBLCLKS;
        windowClass.lpfnWndProc = ownerProcedure;
        windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        windowClass.lpszClassName = ownerClass;
        RegisterClassExW(&windowClass);
        registerProgramResources(programModule());
    }
    // As the program's entry does: user32's classes exist before anything runs.
    platform::dialogs::registerDialogClasses();
}

DialogTest::~DialogTest()
{
    // Members outlive this body, so host can still draw the windows here; a window the test has
    // already destroyed is skipped.
    if (::testing::Test::HasFailure()) {
        const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
        for (const auto& [window, name] : pictures)
            if (IsWindow(window))
                host.savePng(window, std::string(folder != nullptr ? folder : ".") + "/" + name + ".png");
    }
    // host is declared first and so destroyed last; messages sent during its teardown must not
    // reach the handlers and vectors already gone.
    running = nullptr;
}

HINSTANCE DialogTest::programModule() { return GetModuleHandleW(nullptr); }

HWND DialogTest::createOwner(RECT rect)
{
    return CreateWindowExW(0, ownerClass, u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
}

HWND DialogTest::createChildOf(HWND parent, LPCWSTR className, LPCWSTR text, DWORD style, RECT rect, int id)
{
    // For a child window the menu argument carries the control id, hence the cast.
    return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void DialogTest::step(std::function<void()> action)
{
    host.addStep([action = std::move(action)](platform::headless::HeadlessHost&) { action(); });
}

void DialogTest::keepPictureOnFailure(HWND topLevel, const std::string& name) { pictures.emplace_back(topLevel, name); }

LRESULT CALLBACK DialogTest::ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (running != nullptr) {
        // Recorded before onOwner is asked, so a command the test answers itself is still listed.
        if (message == WM_COMMAND)
            running->commands.push_back(
                Command{LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        if (running->onOwner)
            if (std::optional<LRESULT> answer = running->onOwner(window, message, wParam, lParam))
                return *answer;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

INT_PTR CALLBACK DialogTest::dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (running == nullptr)
        return FALSE;
    running->dialogMessages.push_back(message);
    if (running->onDialog)
        if (std::optional<INT_PTR> answer = running->onDialog(dialog, message, wParam, lParam))
            return *answer;
    return FALSE;
}

std::u16string textOf(HWND window)
{
    WCHAR text[512]{};
    // At most 511 units and the terminator fit; longer text is cut.
    int length = GetWindowTextW(window, text, 512);
    return std::u16string(text, static_cast<std::size_t>(length > 0 ? length : 0));
}

RECT windowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT clientRectInParent(HWND window)
{
    RECT rect = windowRect(window);
    // The rectangle is mapped as two corner points, from screen coordinates (null) to the parent's
    // client area.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

} // namespace dialogtest
