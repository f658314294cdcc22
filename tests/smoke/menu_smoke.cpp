// The popup menu on a real display: a frame whose right click opens a popup menu at
// the pointer (TrackPopupMenuEx with TPM_RIGHTBUTTON). It prints, one line each, what
// the smoke test follows: the popup opening with the pointer's place, every highlight
// with whether the frame is still the active window, any loss of activation, the
// command chosen, a click that reaches the frame itself, and its exit once a command
// has been chosen.
#include "windows.h"
#include "windowsx.h"

#include "smoke_say.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr int frameX = 40, frameY = 40, frameWidth = 400, frameHeight = 300;
enum : UINT { idNew = 1, idOpen = 2, idExit = 3 };

HWND frame = nullptr;
HMENU menu = nullptr;

using smoke::say;

void openMenuAt(POINT screen)
{
    say("menu at %ld %ld", static_cast<long>(screen.x), static_cast<long>(screen.y));
    TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, frame, nullptr);
    say("menu closed, active %s", GetActiveWindow() == frame ? "frame" : "other");
}

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RBUTTONUP: {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &screen);
        openMenuAt(screen);
        return 0;
    }
    case WM_LBUTTONDOWN: say("frame click"); break;
    case WM_INITMENUPOPUP: say("init popup"); break;
    case WM_MENUSELECT:
        if (HIWORD(wParam) != 0xFFFF)
            say("select %u active %s", LOWORD(wParam), GetActiveWindow() == window ? "frame" : "other");
        break;
    case WM_NCACTIVATE:
        if (!wParam)
            say("deactivated");
        break;
    case WM_COMMAND:
        say("command %u", LOWORD(wParam));
        DestroyWindow(window);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand)
{
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof(frameClass);
    frameClass.lpfnWndProc = frameProcedure;
    frameClass.hInstance = instance;
    frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    frameClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    frameClass.lpszClassName = u"MenuSmokeFrame";
    if (RegisterClassExW(&frameClass) == 0)
        return 2;
    menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, idNew, u"&New\tCtrl+N");
    AppendMenuW(menu, MF_STRING, idOpen, u"&Open...\tCtrl+O");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, idExit, u"E&xit");
    frame = CreateWindowExW(0, u"MenuSmokeFrame", u"Quorbelix menu smoke", WS_OVERLAPPEDWINDOW, frameX, frameY,
                            frameWidth, frameHeight, nullptr, nullptr, instance, nullptr);
    if (frame == nullptr)
        return 2;
    ShowWindow(frame, showCommand);
    UpdateWindow(frame);
    say("ready");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyMenu(menu);
    say("exit %d", static_cast<int>(message.wParam));
    return static_cast<int>(message.wParam);
}
