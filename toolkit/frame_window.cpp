// The frame-window base: layout and the frame duties; see frame_window.h.
#include "toolkit/frame_window.h"

#include "toolkit/app_module.h"

#include "windows.h"
#include "commctrl.h"

#include <array>

namespace {

constexpr UINT firstSystemCommand = 0xF000;
constexpr UINT endOfSystemCommands = 0xF1F0;
constexpr UINT firstSystemPrompt = 0xEF00;
constexpr UINT firstMdiWindowCommand = 0xE110;
constexpr UINT lastMdiWindowCommand = 0xE11F;
constexpr UINT mdiWindowPrompt = 0xEFDA;
constexpr UINT firstSpecialCommand = 0xFF00;
constexpr UINT specialPrompt = 0xEF1F;

int windowHeight(HWND window)
{
    // The outer height, borders included, is the space a bar takes from the client area.
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.bottom - rect.top;
}

bool hasVisibleStyle(HWND window)
{
    // Reads the bar's own style bit. IsWindowVisible would also require the frame to be shown, and
    // a layout made before that would leave no room for the bars.
    return window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

} // namespace

void FrameWindow::updateLayout(bool resizeBars)
{
    RECT rest{};
    GetClientRect(window, &rest);
    if (hasVisibleStyle(rebarWindow)) {
        if (resizeBars) {
            // The bar adjusts itself before it is measured below, because its height can change
            // with the frame's width.
            SendMessageW(rebarWindow, WM_SIZE, 0, 0);
            InvalidateRect(rebarWindow, nullptr, FALSE);
        }
        rest.top += windowHeight(rebarWindow);
    }
    if (hasVisibleStyle(statusBarWindow)) {
        if (resizeBars)
            SendMessageW(statusBarWindow, WM_SIZE, 0, 0);
        rest.bottom -= windowHeight(statusBarWindow);
    }
    // With a client area 600 high, a rebar of 30 and a status bar of 22, the client window starts
    // at 30 and is 548 high.
    if (clientWindow != nullptr)
        SetWindowPos(clientWindow, nullptr, rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

HWND FrameWindow::createStatusBar(UINT textId, DWORD style, UINT id)
{
    // Zero-filled, so a missing string gives an empty status bar instead of a failure.
    std::array<WCHAR, 128> text{};
    LoadStringW(appModule.instance(), textId, text.data(), static_cast<int>(text.size()));
    statusBarWindow = CreateStatusWindowW(static_cast<LONG>(style), text.data(), window, id);
    return statusBarWindow;
}

bool FrameWindow::onEraseBackground(LRESULT& result)
{
    // Without a client window nothing else covers the area, so default erasing must still happen.
    if (clientWindow == nullptr)
        return false;
    result = 1;
    return true;
}

UINT FrameWindow::promptIdOf(UINT commandId)
{
    // System commands are 16 apart and their low four bits are dropped: 0xF060 gives 0xEF00 + 6 =
    // 0xEF06. Ids from 0xF1F0 to 0xFEFF match no range and are returned unchanged.
    if (commandId >= firstSystemCommand && commandId < endOfSystemCommands)
        return firstSystemPrompt + (commandId - firstSystemCommand) / 16;
    if (commandId >= firstMdiWindowCommand && commandId <= lastMdiWindowCommand)
        return mdiWindowPrompt;
    if (commandId >= firstSpecialCommand)
        return specialPrompt;
    return commandId;
}

void FrameWindow::onMenuSelect(WPARAM wParam, LPARAM lParam)
{
    if (statusBarWindow == nullptr)
        return;
    UINT flags = HIWORD(wParam);
    if (flags == 0xFFFF && lParam == 0) {
        SendMessageW(statusBarWindow, SB_SIMPLE, FALSE, 0);
        return;
    }
    std::array<WCHAR, 256> prompt{};
    if ((flags & MF_POPUP) == 0) {
        LoadStringW(appModule.instance(), promptIdOf(LOWORD(wParam)), prompt.data(), static_cast<int>(prompt.size()));
        for (WCHAR& unit : prompt) {
            if (unit == TEXT('\n'))
                unit = 0;
            if (unit == 0)
                break;
        }
    }
    SendMessageW(statusBarWindow, SB_SIMPLE, TRUE, 0);
    SendMessageW(statusBarWindow, SB_SETTEXTW, SB_SIMPLEID | SBT_NOBORDERS, reinterpret_cast<LPARAM>(prompt.data()));
}

void FrameWindow::onSetFocus()
{
    if (clientWindow != nullptr)
        SetFocus(clientWindow);
}

void FrameWindow::onDestroy()
{
    // WS_OVERLAPPED is zero and cannot be tested for, so a top-level frame is recognised by the
    // absence of both other styles. The posted code becomes the result of MessageLoop::run.
    if ((GetWindowLongW(window, GWL_STYLE) & (WS_CHILD | WS_POPUP)) == 0)
        PostQuitMessage(1);
}
