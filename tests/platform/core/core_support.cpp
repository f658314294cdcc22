// Test support for the core (see core_support.h).
#include "core_support.h"

#include <cstdlib>
#include <filesystem>

namespace coretest {

// Keeps one log of window messages for the whole process and gives tests a fixture whose windows
// write to it. Recorder::procedure learns a window's name at WM_NCCREATE, logs each message under
// that name, then offers it to the handler set for the name and falls back to DefWindowProcW.
// Tests read the log back by name. Because the recorder outlives a single test, the CoreTest
// constructor empties it and makes sure the window classes exist before the test creates a window.
Recorder& Recorder::instance()
{
    static Recorder recorder;
    return recorder;
}

// Gives "?" for a window not yet named, as when WM_GETMINMAXINFO arrives ahead of WM_NCCREATE, and
// for windows whose names clearHandlers has dropped.
std::string Recorder::nameOf(HWND window) const
{
    auto it = names.find(window);
    return it != names.end() ? it->second : std::string("?");
}

LRESULT CALLBACK Recorder::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Recorder& self = instance();
    // The creation text is available here through CREATESTRUCTW. The name stays fixed afterwards,
    // so changing the window text does not change how the window is logged.
    if (message == WM_NCCREATE) {
        auto create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        std::string name;
        // A null title gives an empty name. Each UTF-16 unit is cut down to one char, so names
        // should be plain ASCII to match the strings the tests look up.
        for (const char16_t* c = create->lpszName; c != nullptr && *c != 0; ++c)
            name += static_cast<char>(*c);
        self.names[window] = name;
    }
    std::string name = self.nameOf(window);
    // Logged before the handler runs, so messages that the handler itself causes come later in the
    // log than the one that led to them.
    self.entries.push_back(Entry{name, message, wParam, lParam});
    auto handler = self.handlers.find(name);
    // Having a value is what counts, not the value itself: a handler that returns 0 has answered,
    // and DefWindowProcW is skipped.
    if (handler != self.handlers.end())
        if (std::optional<LRESULT> answer = handler->second(window, message, wParam, lParam))
            return *answer;
    return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<std::string> Recorder::trace(std::initializer_list<UINT> messages) const
{
    // The result follows the order of the log, not the order of the list passed in. The break
    // keeps a message listed twice from being reported twice.
    std::vector<std::string> out;
    for (const Entry& entry : entries)
        for (UINT message : messages)
            if (entry.message == message) {
                out.push_back(entry.window + ":" + messageName(message));
                break;
            }
    return out;
}

int Recorder::count(const std::string& window, UINT message) const
{
    int n = 0;
    for (const Entry& entry : entries)
        if (entry.window == window && entry.message == message)
            ++n;
    return n;
}

// Searches from the newest entry backwards and returns a copy, which stays valid after the log is
// cleared.
std::optional<Entry> Recorder::last(const std::string& window, UINT message) const
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->window == window && it->message == message)
            return *it;
    return std::nullopt;
}

std::string messageName(UINT message)
{
    // Tests compare these spellings with the text trace returns, so changing one changes what they
    // must expect.
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"}, {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
        {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"}, {WM_NCCREATE, "WM_NCCREATE"},
        {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"}, {WM_NCHITTEST, "WM_NCHITTEST"},
        {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"}, {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
        {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"}, {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
        {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_COMMAND, "WM_COMMAND"}, {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_TIMER, "WM_TIMER"},
        {WM_HSCROLL, "WM_HSCROLL"}, {WM_VSCROLL, "WM_VSCROLL"}, {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
        {WM_RBUTTONUP, "WM_RBUTTONUP"}, {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"}, {WM_USER, "WM_USER"},
        {WM_USER + 1, "WM_USER+1"}, {WM_USER + 2, "WM_USER+2"}, {WM_QUIT, "WM_QUIT"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"}, {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_CHANGEUISTATE, "WM_CHANGEUISTATE"}, {WM_UPDATEUISTATE, "WM_UPDATEUISTATE"}};
    auto it = names.find(message);
    return it != names.end() ? it->second : "0x" + std::to_string(message);
}

CoreTest::CoreTest()
{
    // Drops what earlier tests left behind, including messages logged while their windows were
    // torn down after the handlers were cleared.
    recorder.clear();
    recorder.clearHandlers();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Recorder::procedure;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = recordingClass;
    WNDCLASSEXW existing{};
    // A class may still be registered from an earlier test, and registering the same name again
    // would fail.
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), recordingClass, &existing))
        RegisterClassExW(&windowClass);
    // The structure is reused with only the style and name changed. Without CS_DBLCLKS a window
    // gets a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpszClassName = recordingDoubleClickClass;
    if (!GetClassInfoExW(GetModuleHandleW(nullptr), recordingDoubleClickClass, &existing))
        RegisterClassExW(&windowClass);
}

// The host member is destroyed after this body has run. Clearing the handlers first means that
// windows destroyed with it cannot call a lambda that refers to locals of the finished test.
CoreTest::~CoreTest()
{
    // The host's destructor destroys what is left; nothing recorded after this matters.
    recorder.clearHandlers();
}

HWND CoreTest::createTop(const char16_t* name, RECT rect, DWORD style, DWORD exStyle, const char16_t* className)
{
    // rect holds edges while CreateWindowExW takes a size, hence the subtractions. A failed
    // creation comes back to the caller as null.
    return CreateWindowExW(exStyle, className, name, style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, nullptr, nullptr, nullptr, nullptr);
}

HWND CoreTest::createChild(HWND parent, const char16_t* name, int id, RECT rect, DWORD style, DWORD exStyle,
                           const char16_t* className)
{
    // For a child window the menu argument carries the control id, and rect is relative to the
    // parent's client area.
    return CreateWindowExW(exStyle, className, name, style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           nullptr);
}

void CoreTest::keepPictureOnFailure(HWND topLevel, const std::string& name)
{
    // Must be called while topLevel still exists, so before the test destroys its window.
    if (!::testing::Test::HasFailure())
        return;
    const char* folder = std::getenv("QUORBELIX_TEST_OUTPUT");
    // Without the environment variable the picture goes to the current directory.
    std::filesystem::path directory = folder != nullptr ? folder : ".";
    std::filesystem::create_directories(directory);
    host.savePng(topLevel, (directory / (name + ".png")).string());
}

} // namespace coretest
