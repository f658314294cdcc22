// Sequences of window operations on the headless host: windows of every class in the
// table (window_classes.cpp) created under the parent or under each other, their
// messages sent with arguments of the right sizes, destroyed, used again through
// their stale handles and through forged ones, moved, restyled, given input by the
// host and painted. The parent destroys chosen windows inside their notifications.
//
// Call flow: LLVMFuzzerTestOneInput -> a fresh HeadlessHost and top-level parent ->
//   step() per operation byte -> create / sendFromTable / destroy / input / paint ...
//   notifications -> windowProcedure -> destroy in notify, answers from the input
#include "window_fuzz.h"

#include "dialogs/dialog_classes.h"
#include "host/headless/headless_host.h"

#include <cstdint>
#include <string>

namespace fuzz {

namespace {

using platform::headless::HeadlessHost;

constexpr int stepsPerInput = 200;
constexpr std::size_t windowsPerInput = 24;

WindowRun* currentRun = nullptr;

void answerDisplayInfo(WindowRun& run, NMHDR& header)
{
    if (header.code != LVN_GETDISPINFOW)
        return;
    auto& info = reinterpret_cast<NMLVDISPINFOW&>(header);
    if ((info.item.mask & LVIF_TEXT) == 0 || info.item.pszText == nullptr || info.item.cchTextMax <= 0)
        return;
    const std::u16string text = run.input.text(40);
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(info.item.cchTextMax - 1));
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), info.item.pszText);
    info.item.pszText[length] = 0;
}

LRESULT onNotify(WindowRun& run, NMHDR& header)
{
    for (auto it = run.destroyInNotify.begin(); it != run.destroyInNotify.end(); ++it)
        if (*it == header.hwndFrom) {
            run.destroyInNotify.erase(it);
            DestroyWindow(header.hwndFrom);
            return run.input.flag();
        }
    answerDisplayInfo(run, header);
    return run.input.byte() % 4 == 0; // vetoes a changing notification now and then
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && currentRun && lParam)
        return onNotify(*currentRun, *reinterpret_cast<NMHDR*>(lParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

void registerClasses()
{
    static const bool registered = [] {
        INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_COOL_CLASSES}; // the rebar too
        InitCommonControlsEx(&init);
        platform::dialogs::registerDialogClasses(); // user32's own, as at a program's start
        WNDCLASSEXW plain{};
        plain.cbSize = sizeof plain;
        plain.style = CS_DBLCLKS;
        plain.lpfnWndProc = windowProcedure;
        plain.hInstance = GetModuleHandleW(nullptr);
        plain.lpszClassName = plainClassName;
        return RegisterClassExW(&plain) != 0;
    }();
    static_cast<void>(registered);
}

// Every call reads at most one of its arguments from the input, the others from named
// locals read before it: the order in which a call's arguments are evaluated differs
// between compilers, and an input must mean the same operations in the GCC replay as in
// the clang fuzzer that found it.
class WindowFuzz {
public:
    WindowFuzz(HeadlessHost& host, FuzzInput& input) : host(host), run{input, {}, {}, {}, {}}
    {
        currentRun = &run;
        HWND parent = CreateWindowExW(0, plainClassName, u"fuzz", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        run.windows.push_back({parent, -1});
    }
    ~WindowFuzz()
    {
        for (HIMAGELIST list : run.imageLists)
            ImageList_Destroy(list);
        currentRun = nullptr;
    }

    void step();

private:
    FuzzInput& input() { return run.input; }
    HWND anyWindow();
    POINT anyPoint();
    void create();
    void sendFromTable();
    void inject();
    void changeWindow();

    HeadlessHost& host;
    WindowRun run;
};

HWND WindowFuzz::anyWindow()
{
    if (input().byte() % 32 == 0)
        return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(input().dword())); // forged
    return run.windows[input().below(run.windows.size())].handle;
}

POINT WindowFuzz::anyPoint()
{
    if (input().byte() % 8 == 0)
        return POINT{input().anyInt(), input().anyInt()};
    return POINT{static_cast<LONG>(input().below(660)) - 10, static_cast<LONG>(input().below(500)) - 10};
}

void WindowFuzz::create()
{
    if (run.windows.size() >= windowsPerInput)
        return;
    const auto classes = fuzzedWindowClasses();
    const int classIndex = static_cast<int>(input().below(classes.size()));
    const FuzzedWindowClass& windowClass = classes[static_cast<std::size_t>(classIndex)];
    DWORD style = WS_CHILD | WS_VISIBLE;
    if (!windowClass.styles.empty())
        style |= windowClass.styles[input().below(windowClass.styles.size())];
    if (input().byte() % 8 == 0)
        style |= input().dword() & 0x0000FFFF; // any of the class's own style bits
    const HWND parent = input().byte() % 4 == 0 ? anyWindow() : run.windows.front().handle;
    const std::u16string text = input().text(20);
    const int x = static_cast<int>(input().below(600));
    const int y = static_cast<int>(input().below(440));
    const int width = input().byte() % 8 == 0 ? input().anyInt() : static_cast<int>(input().below(640));
    const int height = input().byte() % 8 == 0 ? input().anyInt() : static_cast<int>(input().below(480));
    const DWORD exStyle = input().flag() ? WS_EX_CLIENTEDGE : 0;
    const auto id = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(input().byte()));
    HWND made = CreateWindowExW(exStyle, windowClass.name, text.c_str(), style, x, y, width, height, parent, id,
                                GetModuleHandleW(nullptr), nullptr);
    if (made)
        run.windows.push_back({made, classIndex});
}

void WindowFuzz::sendFromTable()
{
    const MadeWindow& target = run.windows[input().below(run.windows.size())];
    const auto classes = fuzzedWindowClasses();
    std::span<const FuzzedMessage> messages = commonMessages();
    if (input().byte() % 4 != 0) {
        // A control gets its own class's messages only: the control messages of
        // different classes share numbers (WM_USER + n), so a status bar's message is a
        // toolbar message with other arguments. Windows of no control class get any.
        const bool anyClass =
            target.classIndex < 0 || classes[static_cast<std::size_t>(target.classIndex)].messages.empty();
        const std::size_t classIndex = anyClass ? input().below(classes.size()) : static_cast<std::size_t>(target.classIndex);
        if (!classes[classIndex].messages.empty())
            messages = classes[classIndex].messages;
    }
    const FuzzedMessage& chosen = messages[input().below(messages.size())];
    // Now and then to a forged handle instead (the target's own may be stale already).
    const HWND window = input().byte() % 32 == 0 ? reinterpret_cast<HWND>(static_cast<std::uintptr_t>(input().dword()))
                                                 : target.handle;
    chosen.generate(run, window, chosen.message);
}

void WindowFuzz::inject()
{
    const unsigned modifiers = input().byte() % 8;
    const auto button = static_cast<platform::MouseButton>(input().below(3));
    switch (input().byte() % 8) {
    case 0: host.click(anyPoint(), button, modifiers); break;
    case 1: host.doubleClick(anyPoint(), button, modifiers); break;
    case 2: {
        const POINT from = anyPoint();
        const POINT to = anyPoint();
        host.drag(from, to, button, 1 + static_cast<int>(input().below(6)), modifiers);
        break;
    }
    case 3: {
        const POINT at = anyPoint();
        host.wheel(at, input().anyInt() % 1200, modifiers);
        break;
    }
    case 4: host.moveMouse(anyPoint(), modifiers); break;
    case 5: host.pressKey(input().byte(), modifiers); break;
    case 6: host.typeText(input().text(8)); break;
    default:
        const UINT key = input().byte();
        host.keyDown(key, modifiers, static_cast<char16_t>(input().word()));
        host.keyUp(input().byte(), modifiers);
        break;
    }
}

void WindowFuzz::changeWindow()
{
    const HWND window = anyWindow();
    switch (input().byte() % 10) {
    case 0: {
        const WINDOWPOS to{nullptr, nullptr, input().anyInt() % 2000, input().anyInt() % 2000, input().anyInt(),
                           input().anyInt(), SWP_NOZORDER | (input().flag() ? SWP_NOACTIVATE : 0u)};
        SetWindowPos(window, nullptr, to.x, to.y, to.cx, to.cy, to.flags);
        break;
    }
    case 1: {
        const RECT to{static_cast<LONG>(input().below(600)), static_cast<LONG>(input().below(400)),
                      static_cast<LONG>(input().below(700)), static_cast<LONG>(input().below(500))};
        MoveWindow(window, to.left, to.top, to.right, to.bottom, input().flag());
        break;
    }
    case 2: ShowWindow(window, input().flag() ? SW_HIDE : SW_SHOW); break;
    case 3: EnableWindow(window, input().flag()); break;
    case 4: SetFocus(window); break;
    case 5: input().flag() ? static_cast<void>(SetCapture(window)) : static_cast<void>(ReleaseCapture()); break;
    case 6: {
        RECT rect = input().plain<RECT>();
        const RECT* area = input().flag() ? &rect : nullptr;
        InvalidateRect(window, area, input().flag());
        break;
    }
    case 7: UpdateWindow(window); break;
    case 8: SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(input().dword())); break;
    default: SetWindowTextW(window, input().text(40).c_str()); break;
    }
}

void WindowFuzz::step()
{
    switch (input().byte() % 12) {
    case 0: case 1: create(); break;
    case 2: case 3: case 4: case 5: sendFromTable(); break;
    case 6: DestroyWindow(anyWindow()); break;
    case 7: inject(); break;
    case 8: host.runUntilIdle(); break;
    case 9: host.advanceClock(input().below(2000)); host.runUntilIdle(); break;
    case 10: changeWindow(); break;
    default:
        if (run.destroyInNotify.size() < 8)
            run.destroyInNotify.push_back(anyWindow());
        break;
    }
}

} // namespace

} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::registerClasses();
    FuzzInput input(data, size);
    platform::headless::HeadlessHost host;
    // A modal loop (scroll-bar tracking) that waits with no input left ends as a user
    // would end it: the buttons come up and Escape is pressed.
    for (int i = 0; i < 4; ++i)
        host.addStep([](platform::headless::HeadlessHost& waiting) {
            waiting.releaseButton(waiting.cursorPosition());
            waiting.pressKey(VK_ESCAPE);
        });
    host.onIdleWaitFailure([](const std::string&) {});
    {
        fuzz::WindowFuzz fuzz(host, input);
        for (int step = 0; step < fuzz::stepsPerInput && !input.empty(); ++step)
            fuzz.step();
        host.runUntilIdle();
    }
    return 0;
}
