/*
 * Sets up what every toolkit test runs on: a headless host and an initialised module, made before
 * the test and taken down in a fixed order after it. makeTopLevel supplies plain parent windows
 * with default behaviour. ScriptedWindow records each message and then lets the test's callback
 * decide whether it is handled.
 */
#include "toolkit_fixture.h"

namespace {

LRESULT CALLBACK plainProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

ToolkitTest::ToolkitTest() : host(std::make_unique<platform::headless::HeadlessHost>())
{
    appModule.init(GetModuleHandleW(nullptr));
}

ToolkitTest::~ToolkitTest()
{
    // Reset by hand because members are destroyed after this body, which would leave the host
    // alive past the module's term.
    host.reset();
    appModule.term();
}

HWND ToolkitTest::makeTopLevel(int width, int height)
{
    // A static registers the class once per process, since registering the same name again would
    // fail.
    static const ATOM registered = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = plainProcedure;
        description.hInstance = GetModuleHandleW(nullptr);
        description.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
        description.lpszClassName = u"toolkit test top level";
        return RegisterClassExW(&description);
    }();
    EXPECT_NE(registered, 0);
    RECT frame{0, 0, width, height};
    HWND window = CreateWindowExW(0, u"toolkit test top level", u"test", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN,
                                  frame.left, frame.top, width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
    host->runUntilIdle();
    return window;
}

bool ScriptedWindow::processWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                                          DWORD)
{
    // Notes whether the wrapper already knew its handle when the first message came; null means it
    // did not.
    if (received.empty())
        windowAtFirstMessage = this->window == window ? window : nullptr;
    received.push_back(message);
    return onMessage && onMessage(message, wParam, lParam, result);
}

WindowClass& ScriptedWindow::windowClass()
{
    static WindowClass scripted = [] {
        WindowClass description;
        // Without CS_DBLCLKS Windows sends no double-click messages to the window.
        description.style = CS_DBLCLKS;
        return description;
    }();
    return scripted;
}

void ScriptedWindow::onFinalMessage(HWND window)
{
    ++finalMessages;
    if (onFinal)
        onFinal(window);
}
