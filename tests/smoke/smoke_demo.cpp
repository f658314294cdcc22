// The platform layer's own demo: a top-level window with a child that draws a
// line of text and an image, and reacts to clicks, keys and the wheel; a right
// click opens a popup window that holds the mouse capture, as a menu does; Ctrl+O
// asks the host's Open dialog for a file; D makes a dialog that takes the focus
// before it is shown, S (to the dialog) shows it; W sets and clears the frame's
// own icons; X, N and R maximise, minimise and restore the frame. A hidden window that takes the
// focus in WM_CREATE is made at start and never shown. Every
// message it cares about is printed on stdout, one line each, so that the smoke
// test can follow it; run by hand it is a small window to click and type into.
#include "commdlg.h"
#include "windows.h"
#include "windowsx.h"

#include "core/host.h"
#include "host/gtk/text_conversion.h"

#include "smoke_say.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The test finds the window at this place and these colours in a screenshot.
constexpr int frameX = 40, frameY = 40, frameWidth = 400, frameHeight = 300;
constexpr int canvasX = 20, canvasY = 20;
constexpr int imageX = 8, imageY = 40, imageSize = 48;
constexpr COLORREF imageColour = RGB(0, 120, 215);
constexpr COLORREF clickedColour = RGB(230, 80, 0);
constexpr COLORREF popupColour = RGB(0, 160, 0);
constexpr COLORREF dialogMadeColour = RGB(128, 0, 128);
constexpr int dialogX = 500, dialogY = 100, dialogWidth = 200, dialogHeight = 100;
constexpr int markerX = 600, markerY = 600, markerSize = 40;
constexpr int popupWidth = 120, popupHeight = 40;

HWND frame = nullptr;
HWND canvas = nullptr;
HWND popup = nullptr;
HWND hiddenWindow = nullptr;
HWND dialog = nullptr;
HWND dialogItem = nullptr;
HBITMAP image = nullptr;
std::u16string lastEvent = u"Click, right-click, type a key, turn the wheel.";

using smoke::say;

void showEvent(const char* text)
{
    lastEvent.assign(text, text + std::char_traits<char>::length(text));
    InvalidateRect(canvas, nullptr, FALSE);
}

// A 32-bit top-down image of one colour with a black frame, drawn by hand so that
// the screen shows exactly these pixels.
HBITMAP makeImage(COLORREF colour)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = imageSize;
    info.bmiHeader.biHeight = -imageSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr)
        return bitmap;
    auto* pixels = static_cast<DWORD*>(bits);
    DWORD fill = 0xFF000000u | (DWORD(GetRValue(colour)) << 16) | (DWORD(GetGValue(colour)) << 8) | GetBValue(colour);
    for (int y = 0; y < imageSize; ++y)
        for (int x = 0; x < imageSize; ++x) {
            bool edge = x == 0 || y == 0 || x == imageSize - 1 || y == imageSize - 1;
            pixels[y * imageSize + x] = edge ? 0xFF000000u : fill;
        }
    return bitmap;
}

void setImage(COLORREF colour)
{
    if (image != nullptr)
        DeleteObject(image);
    image = makeImage(colour);
}

void paintCanvas(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    const char16_t greeting[] = u"Hello from the platform layer";
    TextOutW(dc, 8, 8, greeting, static_cast<int>(std::char_traits<char16_t>::length(greeting)));
    TextOutW(dc, imageX + imageSize + 8, imageY + 16, lastEvent.c_str(), static_cast<int>(lastEvent.size()));
    SelectObject(dc, oldFont);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(memory, image);
    BitBlt(dc, imageX, imageY, imageSize, imageSize, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    EndPaint(window, &paint);
    say("paint");
}

void openFile()
{
    WCHAR path[260] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = frame;
    dialog.lpstrFilter = u"db files (*.db)\0*.db\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = 260;
    dialog.lpstrTitle = u"Open a database";
    if (GetOpenFileNameW(&dialog))
        say("chosen %s", platform::gtk::utf8FromUtf16(path).c_str());
    else
        say("cancelled");
}

bool reportWheel(UINT message, WPARAM wParam)
{
    if (message != WM_MOUSEWHEEL)
        return false;
    char text[64];
    std::snprintf(text, sizeof text, "wheel %d", GET_WHEEL_DELTA_WPARAM(wParam));
    say("%s", text);
    showEvent(text);
    return true;
}

// A popup at a screen point, holding the capture: a click inside it is taken,
// a click anywhere else dismisses it.
void openPopup(POINT screen)
{
    if (popup != nullptr)
        return;
    popup = CreateWindowExW(0, u"SmokePopup", u"", WS_POPUP | WS_BORDER, screen.x, screen.y, popupWidth, popupHeight,
                            frame, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (popup == nullptr)
        return;
    ShowWindow(popup, SW_SHOWNA);
    SetCapture(popup);
    say("popup %d %d", static_cast<int>(screen.x), static_cast<int>(screen.y));
}

LRESULT CALLBACK popupProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(popupColour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT client;
        GetClientRect(window, &client);
        say(PtInRect(&client, point) ? "popup click" : "popup dismissed");
        ReleaseCapture();
        DestroyWindow(window);
        return 0;
    }
    case WM_NCDESTROY:
        popup = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// W gives the frame icons of its own (WM_SETICON), W again takes them away, so
// that the class's icon shows again.
void toggleWindowIcons()
{
    HICON own = reinterpret_cast<HICON>(SendMessageW(frame, WM_GETICON, ICON_BIG, 0));
    HICON icon = own == nullptr ? LoadIconW(nullptr, IDI_ERROR) : nullptr;
    SendMessageW(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    say(icon != nullptr ? "window icons set" : "window icons cleared");
}

// A dialog as the dialog manager makes one: created hidden, owned by the frame,
// its control focused before it is shown (the GTK window must stay unmapped until
// then). Keys reach the control.
void makeDialog()
{
    if (dialog != nullptr)
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    dialog = CreateWindowExW(0, u"SmokeDialog", u"Quorbelix dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, dialogX,
                             dialogY, dialogWidth, dialogHeight, frame, nullptr, instance, nullptr);
    if (dialog == nullptr)
        return;
    dialogItem = CreateWindowExW(0, u"SmokeDialogItem", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 30, dialog, nullptr,
                                 instance, nullptr);
    SetFocus(dialogItem);
    setImage(dialogMadeColour);
    showEvent("dialog made");
    say("dialog made focus %s visible %d", GetFocus() == dialogItem ? "item" : "elsewhere", IsWindowVisible(dialog));
}

LRESULT CALLBACK dialogItemProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        say("dialog keydown 0x%02X", static_cast<unsigned>(wParam));
        if (wParam == 'S') {
            // Modal, as a dialog box is: its owner takes no input while it shows.
            EnableWindow(frame, FALSE);
            ShowWindow(dialog, SW_SHOW);
            say("dialog shown");
        } else if (wParam == VK_ESCAPE) {
            EnableWindow(frame, TRUE);
            DestroyWindow(dialog);
            say("dialog closed");
        }
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // As the dialog manager does, the focus goes back to the control on activation.
    if (message == WM_SETFOCUS && dialogItem != nullptr) {
        SetFocus(dialogItem);
        return 0;
    }
    if (message == WM_NCDESTROY)
        dialog = dialogItem = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
}

// --maximized: a small popup shown after the frame was made (hidden, WS_MAXIMIZE);
// a click on it shows the frame.
LRESULT CALLBACK markerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(popupColour);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        ShowWindow(frame, SW_SHOW);
        say("frame shown");
        DestroyWindow(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Made hidden, it takes the focus while it is being created; it is never shown.
LRESULT CALLBACK hiddenProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE)
        SetFocus(window);
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK canvasProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    char text[64];
    switch (message) {
    case WM_PAINT:
        paintCanvas(window);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(window);
        setImage(clickedColour);
        std::snprintf(text, sizeof text, "click %d %d", GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        say("%s", text);
        showEvent(text);
        return 0;
    case WM_RBUTTONDOWN: {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &screen);
        openPopup(screen);
        return 0;
    }
    case WM_KEYDOWN:
        // Bit 30: the key was already down, so this is the keyboard's repeat.
        std::snprintf(text, sizeof text, "keydown 0x%02X%s", static_cast<unsigned>(wParam),
                      (lParam & (1 << 30)) != 0 ? " repeat" : "");
        say("%s", text);
        showEvent(text);
        if (wParam == 'O' && (GetKeyState(VK_CONTROL) & 0x8000) != 0)
            openFile();
        if (wParam == 'D')
            makeDialog();
        if (wParam == 'W')
            toggleWindowIcons();
        if (wParam == 'X' || wParam == 'N' || wParam == 'R') {
            int command = wParam == 'X' ? SW_MAXIMIZE : wParam == 'N' ? SW_MINIMIZE : SW_RESTORE;
            ShowWindow(frame, command);
            say("show command %d", command);
        }
        return 0;
    case WM_KEYUP:
        say("keyup 0x%02X", static_cast<unsigned>(wParam));
        return 0;
    case WM_CHAR:
        std::snprintf(text, sizeof text, "char %u", static_cast<unsigned>(wParam));
        say("%s", text);
        return 0;
    default:
        if (reportWheel(message, wParam))
            return 0;
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SIZE:
        say("size %s %u %u iconic %d zoomed %d",
            wParam == SIZE_MINIMIZED   ? "minimized"
            : wParam == SIZE_MAXIMIZED ? "maximized"
                                       : "restored",
            LOWORD(lParam), HIWORD(lParam), IsIconic(window) ? 1 : 0, IsZoomed(window) ? 1 : 0);
        if (canvas != nullptr)
            MoveWindow(canvas, canvasX, canvasY, LOWORD(lParam) > 2 * canvasX ? LOWORD(lParam) - 2 * canvasX : 0,
                       HIWORD(lParam) > 2 * canvasY ? HIWORD(lParam) - 2 * canvasY : 0, TRUE);
        return 0;
    case WM_SETFOCUS:
        if (canvas != nullptr)
            SetFocus(canvas);
        return 0;
    case WM_CLOSE:
        say("close");
        break;
    case WM_DESTROY:
        say("destroy");
        PostQuitMessage(0);
        return 0;
    default:
        if (reportWheel(message, wParam))
            return 0;
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

ATOM registerClass(HINSTANCE instance, LPCWSTR name, WNDPROC procedure)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int showCommand)
{
    // --maximized: the frame is made with WS_MAXIMIZE and shown as it is (SW_SHOW)
    // when the marker popup is clicked.
    const bool maximized = std::u16string_view(commandLine).find(u"--maximized") != std::u16string_view::npos;
    if (registerClass(instance, u"SmokeFrame", frameProcedure) == 0 ||
        registerClass(instance, u"SmokeCanvas", canvasProcedure) == 0 ||
        registerClass(instance, u"SmokePopup", popupProcedure) == 0 ||
        registerClass(instance, u"SmokeHidden", hiddenProcedure) == 0 ||
        registerClass(instance, u"SmokeDialog", dialogProcedure) == 0 ||
        registerClass(instance, u"SmokeDialogItem", dialogItemProcedure) == 0 ||
        registerClass(instance, u"SmokeMarker", markerProcedure) == 0) {
        say("cannot register the window classes");
        return 2;
    }
    setImage(imageColour);
    hiddenWindow = CreateWindowExW(0, u"SmokeHidden", u"Quorbelix hidden", WS_OVERLAPPEDWINDOW, 300, 300, 200, 100,
                                   nullptr, nullptr, instance, nullptr);
    say("hidden window %s", hiddenWindow != nullptr && GetFocus() == hiddenWindow ? "focused" : "not focused");
    frame = CreateWindowExW(0, u"SmokeFrame", u"Quorbelix smoke", WS_OVERLAPPEDWINDOW | (maximized ? WS_MAXIMIZE : 0),
                            frameX, frameY,
                                 frameWidth, frameHeight, nullptr, nullptr, instance, nullptr);
    if (frame != nullptr)
        canvas = CreateWindowExW(0, u"SmokeCanvas", u"", WS_CHILD | WS_VISIBLE, canvasX, canvasY,
                                 frameWidth - 2 * canvasX, frameHeight - 2 * canvasY, frame, nullptr, instance, nullptr);
    if (frame == nullptr || canvas == nullptr) {
        say("cannot create the windows");
        return 2;
    }
    if (maximized) {
        HWND marker = CreateWindowExW(0, u"SmokeMarker", u"", WS_POPUP, markerX, markerY, markerSize, markerSize,
                                      nullptr, nullptr, instance, nullptr);
        ShowWindow(marker, SW_SHOWNA);
    } else {
        ShowWindow(frame, showCommand);
        UpdateWindow(frame);
    }
    // A window has no icons of its own until WM_SETICON; its class's show meanwhile.
    say("window icons %s", SendMessageW(frame, WM_GETICON, ICON_BIG, 0) == 0 &&
                                   SendMessageW(frame, WM_GETICON, ICON_SMALL, 0) == 0
                               ? "none"
                               : "some");
    say("ready");

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(hiddenWindow);
    DeleteObject(image);
    say("exit %d", static_cast<int>(message.wParam));
    return static_cast<int>(message.wParam);
}
