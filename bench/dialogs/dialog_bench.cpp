// How long dialog 100 takes from DialogBoxParamW to painted on the headless host: the
// template read, the font and its units, the dialog and its three controls made,
// WM_INITDIALOG, shown, every window painted and presented. The clock stops when the
// dialog's loop first finds its queue empty (all painting done); the time the dialog
// procedure itself spends (centring on the owner) is taken off, so the figure is the
// platform's own. Prints the first run (fonts and text shapes not yet cached) and
// min/median/max of the runs after it; with --face-first, the dialog font's face is
// loaded and its text shaped before the first run, and that time printed apart.
#include "dialogs/dialog_classes.h"
#include "host/headless/headless_host.h"
#include "res/program_resources.h"
#include "res/resource_ids.h"

#include "win_dialogs.h"
#include "windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int runs = 200;

Clock::duration inProcedure{};
Clock::time_point painted{};

INT_PTR CALLBACK aboutProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    Clock::time_point start = Clock::now();
    INT_PTR result = FALSE;
    if (message == WM_INITDIALOG) {
        // Centre on the owner, as the About box does.
        RECT box{};
        RECT owner{};
        GetWindowRect(dialog, &box);
        GetWindowRect(GetParent(dialog), &owner);
        SetWindowPos(dialog, nullptr, (owner.left + owner.right) / 2 - (box.right - box.left) / 2,
                     (owner.top + owner.bottom) / 2 - (box.bottom - box.top) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        result = TRUE;
    } else if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        result = TRUE;
    }
    inProcedure += Clock::now() - start;
    return result;
}

double milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

} // namespace

int main(int argc, char** argv)
{
    const bool warmFirst = argc > 1 && std::string(argv[1]) == "--face-first";
    setenv("FONTCONFIG_FILE", QUORBELIX_FONTCONFIG_FILE, 0);
    platform::headless::HeadlessHost host;
    HINSTANCE module = GetModuleHandleW(nullptr);
    registerProgramResources(module);
    platform::dialogs::registerDialogClasses();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"DialogBenchOwner";
    RegisterClassExW(&windowClass);
    HWND owner = CreateWindowExW(0, u"DialogBenchOwner", u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                                 400, nullptr, nullptr, nullptr, nullptr);
    host.runUntilIdle();

    // What the first run pays to gdi: the 8-point face loaded and the About text shaped
    // once. Measured on its own first (when asked), so that the dialog's own first run shows apart.
    double faceLoad = -1;
    double textStart = -1;
    if (warmFirst) {
        // The program has drawn text before its About box opens: the text system's start
        // (fontconfig, the pinned pango context) is paid by then.
        Clock::time_point begin = Clock::now();
        HDC screen = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
        RECT line{0, 0, 200, 20};
        DrawTextW(screen, u"quorbelix", -1, &line, DT_SINGLELINE);
        SelectObject(screen, old);
        DeleteDC(screen);
        textStart = milliseconds(Clock::now() - begin);
        Clock::time_point start = Clock::now();
        HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Sans Serif");
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, font);
        static const WCHAR text[] = u"Open an sqlite3 file\nChoose a table in TreeView and DoubleClick\n\n"
                                    u"Shows a ListView in virtual mode\non an Sqlite table\n-*-Kestrand-*-";
        RECT rect{0, 0, 130, 200};
        DrawTextW(dc, text, -1, &rect, DT_CENTER | DT_WORDBREAK);
        DrawTextW(dc, u"OK", 2, &rect, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(font);
        faceLoad = milliseconds(Clock::now() - start);
    }

    std::vector<double> control;
    for (int run = 0; run <= runs; ++run) {
        HWND shown = nullptr;
        host.addStep([&](platform::headless::HeadlessHost&) {
            painted = Clock::now();
            shown = GetActiveWindow();
            const auto* record = host.record(shown);
            if (record == nullptr || record->presents == 0)
                shown = nullptr; // not painted yet: the figure would be wrong
            host.pressKey(VK_RETURN);
        });
        inProcedure = Clock::duration{};
        Clock::time_point start = Clock::now();
        INT_PTR result =
            DialogBoxParamW(module, MAKEINTRESOURCEW(resourceIds::aboutDialog), owner, aboutProcedure, 0);
        if (result != IDOK || shown == nullptr || shown == owner) {
            std::fprintf(stderr, "dialog bench: the About box did not run or was not painted (result %ld)\n", static_cast<long>(result));
            return 1;
        }
        control.push_back(milliseconds(painted - start - inProcedure));
    }
    const double first = control.front();
    std::vector<double> rest(control.begin() + 1, control.end());
    std::sort(rest.begin(), rest.end());
    std::printf("dialog 100, DialogBoxParamW to painted (control time, the dialog procedure's own excluded)\n");
    if (faceLoad >= 0)
        std::printf("beforehand: text system started %.3f ms, then the 8-point face loaded and the text shaped "
                    "%.3f ms\n",
                    textStart, faceLoad);
    std::printf("first run  %7.3f ms%s\n", first, faceLoad >= 0 ? "" : " (the 8-point face loaded, text shaped)");
    std::printf("next %d   min %7.3f ms   median %7.3f ms   max %7.3f ms   (goal: under 5 ms)\n",
                static_cast<int>(rest.size()), rest.front(), rest[rest.size() / 2], rest.back());
    DestroyWindow(owner);
    return 0;
}
