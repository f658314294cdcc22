// The dialog layer on a real display (the GTK host): a frame whose keys open an
// About-like dialog (a), a message box (m) and the Open dialog (o), and print what
// came back; q ends the program. A 100 ms timer counts, and repaints the frame, while
// the Open dialog is open, so the script can see that the program's queue kept running.
// Prints "ready" once the frame is shown, then one line per event. The Open dialog
// starts in $QUORBELIX_SMOKE_FOLDER when it is set.
#include "base/text_conversion.h"
#include "commdlg.h"
#include "resource_script_ui.h"
#include "windows.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

HWND frame = nullptr;
// Gates both counters, so ticks and repaints outside the Open dialog are not counted.
bool chooserOpen = false;
int ticksWhileOpen = 0;
int paintsWhileOpen = 0;
constexpr UINT_PTR tickTimer = 1;

// Flushes after each line, since output to a pipe is buffered in blocks and a waiting script would
// otherwise see the lines late.
void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

INT_PTR CALLBACK aboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        say("about shown");
        // TRUE lets the dialog manager give the first tab stop the focus, here the OK button.
        return TRUE;
    }
    // Enter arrives as IDOK from the default button. Escape and the close box arrive as IDCANCEL,
    // although the template has no such button.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Compiles the template once, on the first call, and runs the dialog modally.
// DialogBoxIndirectParamW returns what aboutProcedure gave EndDialog, so Enter prints "about
// closed 1" and Escape "about closed 2"; a failure to create the dialog would print -1.
void showAbout()
{
    static const platform::DialogControlScript controls[] = {
        {platform::dialogButtonAtom, IDOK, 130, 81, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
         u"OK"},
        {platform::dialogStaticAtom, -1, 25, 14, 78, 75, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER,
         u"An About-like box\nclosed by Enter"},
        {platform::dialogButtonAtom, -1, 7, 7, 115, 88, WS_CHILD | WS_VISIBLE | BS_GROUPBOX},
    };
    static const std::vector<BYTE> bytes = platform::compileDialogTemplate(
        platform::DialogScript{DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0,
                               187, 102, u"About Dialogs Smoke", 8, u"MS Sans Serif", controls});
    INT_PTR result = DialogBoxIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), frame,
                                             aboutProcedure, 0);
    say("about closed " + std::to_string(result));
}

void openFile()
{
    WCHAR path[260] = {};
    WCHAR title[256] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = frame;
    // The list must end in two nulls: the one written after the pattern and the literal's own.
    dialog.lpstrFilter = u"db files (*.db)\0*.db\0";
    dialog.lpstrFile = path;
    dialog.nMaxFile = 260;
    dialog.lpstrFileTitle = title;
    dialog.nMaxFileTitle = 256;
    dialog.lpstrTitle = u"Open a database";
    dialog.Flags = 0x00880026;
    dialog.lpstrDefExt = u"Open db";
    // The folder to start in, from the script (UTF-8): only the file's name is typed then.
    const char* folder = std::getenv("QUORBELIX_SMOKE_FOLDER");
    // Must live until GetOpenFileNameW returns, because the structure holds only a pointer to its
    // characters. An unset or empty variable leaves lpstrInitialDir null.
    std::u16string initialFolder = folder != nullptr ? platform::utf16FromUtf8(folder) : std::u16string();
    if (!initialFolder.empty())
        dialog.lpstrInitialDir = initialFolder.c_str();
    ticksWhileOpen = paintsWhileOpen = 0;
    chooserOpen = true;
    SetTimer(frame, tickTimer, 100, nullptr);
    // Blocks here while messages are still dispatched, so frameProcedure can count WM_TIMER and
    // WM_PAINT in the meantime.
    BOOL chosen = GetOpenFileNameW(&dialog);
    // Cleared at once, because KillTimer does not remove a WM_TIMER already in the queue; such a
    // late tick is then ignored.
    chooserOpen = false;
    KillTimer(frame, tickTimer);
    say("while open: " + std::string(ticksWhileOpen > 0 ? "ticks" : "no ticks") + ", " +
        std::string(paintsWhileOpen > 0 ? "paints" : "no paints"));
    // A false result means either a cancel or a failure: CommDlgExtendedError gives 0 for a cancel
    // and a nonzero code for a failure.
    if (chosen)
        say("chosen " + platform::utf8FromUtf16(path) + " title " + platform::utf8FromUtf16(title));
    else
        say("cancelled " + std::to_string(CommDlgExtendedError()));
    // Shows whether the owner got back its input and its activation once the modal dialog had
    // gone.
    say(std::string("frame ") + (IsWindowEnabled(frame) ? "enabled" : "disabled") +
        (GetActiveWindow() == frame ? " active" : " inactive"));
}

// Virtual-key codes of letters equal their capital ASCII letters, so each case matches with or
// without Shift.
void onKey(WPARAM key)
{
    switch (key) {
    case 'A': showAbout(); break;
    case 'M': say("message box " + std::to_string(MessageBoxW(frame, u"Really?", u"Question", MB_OKCANCEL))); break;
    case 'O': openFile(); break;
    case 'Q': DestroyWindow(frame); break;
    default: break;
    }
}

LRESULT CALLBACK frameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN: onKey(wParam); return 0;
    // A modal dialog disables its owner and enables it again on closing, so these two lines
    // bracket the dialog's own output.
    case WM_ENABLE: say(wParam ? "frame enabled" : "frame disabled"); return 0;
    case WM_TIMER:
        if (chooserOpen) {
            ++ticksWhileOpen;
            // Only marks the window for painting; the WM_PAINT follows when the queue has nothing
            // more urgent, and several ticks may share one paint.
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        // BeginPaint also validates the update region; without it WM_PAINT would come back
        // endlessly.
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_WINDOW));
        EndPaint(window, &paint);
        if (chooserOpen)
            ++paintsWhileOpen;
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand)
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = frameProcedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = u"DialogsSmokeFrame";
    RegisterClassExW(&windowClass);
    frame = CreateWindowExW(0, u"DialogsSmokeFrame", u"Quorbelix dialogs smoke", WS_OVERLAPPEDWINDOW, 100, 100, 500,
                            360, nullptr, nullptr, instance, nullptr);
    ShowWindow(frame, showCommand);
    UpdateWindow(frame);
    say("ready");
    MSG message{};
    // Ends when WM_QUIT makes GetMessageW return 0; its wParam is the value given to
    // PostQuitMessage, so the last line is "exit 0".
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    say("exit " + std::to_string(static_cast<int>(message.wParam)));
    return static_cast<int>(message.wParam);
}
