// Prints the time from TrackPopupMenuEx to a painted popup for a 10-item menu (eight
// commands with shortcuts, one submenu item, one separator) on the headless host: the
// owner's notifications, layout, the window made and shown without activation, its
// WM_PAINT, until the menu loop first waits for input. Min, median and max over runs,
// after warm-up runs; the goal is under 2 ms.
// Run: build/bench/menus/menu_bench [runs]
#include "host/headless/headless_host.h"
#include "windows.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

HMENU tenItems()
{
    HMENU menu = CreatePopupMenu();
    HMENU submenu = CreatePopupMenu();
    AppendMenuW(submenu, MF_STRING, 100, u"&One");
    const char16_t* texts[] = {u"&New\tCtrl+N", u"&Open...\tCtrl+O", u"&Save\tCtrl+S", u"Save &As...",
                               u"&Print...\tCtrl+P", u"Print Pre&view", u"P&rint Setup...", u"E&xit"};
    UINT id = 1;
    for (const char16_t* text : texts) {
        AppendMenuW(menu, MF_STRING, id++, text);
        if (id == 5)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), u"&Recent");
    return menu;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    platform::headless::HeadlessHost host;
    WNDCLASSEXW ownerClass{};
    ownerClass.cbSize = sizeof(ownerClass);
    ownerClass.lpfnWndProc = ownerProcedure;
    ownerClass.lpszClassName = u"QbBenchOwner";
    RegisterClassExW(&ownerClass);
    HWND owner = CreateWindowExW(0, u"QbBenchOwner", u"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400,
                                 nullptr, nullptr, nullptr, nullptr);
    HMENU menu = tenItems();
    host.runUntilIdle();

    std::vector<double> microseconds;
    const int warmUp = 20;
    for (int run = 0; run < warmUp + runs; ++run) {
        Clock::time_point start;
        host.addStep([&](platform::headless::HeadlessHost& h) {
            if (run >= warmUp)
                microseconds.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            h.pressKey(VK_ESCAPE);
        });
        start = Clock::now();
        TrackPopupMenuEx(menu, TPM_RETURNCMD, 200, 200, owner, nullptr);
    }
    std::sort(microseconds.begin(), microseconds.end());
    std::printf("popup menu of 10 items, TrackPopupMenuEx to painted and waiting (%d runs): "
                "min %.1f us, median %.1f us, max %.1f us (goal under 2000 us)\n",
                runs, microseconds.front(), microseconds[microseconds.size() / 2], microseconds.back());
    DestroyMenu(menu);
    return 0;
}
