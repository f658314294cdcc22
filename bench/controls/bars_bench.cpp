// The toolbar's and the tooltip's speed on the headless host, with the frame's toolbar
// (toolbar resource 128, bitmap 128): the control time of a full toolbar repaint
// (InvalidateRect + UpdateWindow) and of a tooltip show (the initial delay's timer, the
// text request, placing, showing and painting the tip). Wall time less the time the
// parent spends answering; min, median and max over the runs.
#include "controls/control_registration.h"
#include "host/headless/headless_host.h"
#include "res/program_resources.h"

#include "commctrl.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Clock::duration answering{};
long paints = 0; // NM_CUSTOMDRAW pre-paint requests: one per toolbar paint

// The frame's part: answers the tooltip's text request with the short name of the
// command's prompt, and the custom draw with the default.
LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return DefWindowProcW(window, message, wParam, lParam);
    Clock::time_point start = Clock::now();
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code == NM_CUSTOMDRAW && reinterpret_cast<NMCUSTOMDRAW*>(lParam)->dwDrawStage == CDDS_PREPAINT)
        ++paints;
    if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        const WCHAR* prompt = nullptr;
        int length = LoadStringW(GetModuleHandleW(nullptr), static_cast<UINT>(header->idFrom),
                                 reinterpret_cast<LPWSTR>(&prompt), 0);
        std::u16string text = length > 0 ? std::u16string(prompt, static_cast<std::size_t>(length)) : u"";
        std::size_t feed = text.find(u'\n');
        text = feed == std::u16string::npos ? u"" : text.substr(feed + 1, 79);
        std::memcpy(info->szText, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    }
    answering += Clock::now() - start;
    return 0;
}

HWND createToolbar(HWND parent)
{
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, 0x5600094C, 0, 0, 400, 22, parent,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(59392)), nullptr, nullptr);
    SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBADDBITMAP bitmap{GetModuleHandleW(nullptr), 128};
    SendMessageW(bar, TB_ADDBITMAP, 8, reinterpret_cast<LPARAM>(&bitmap));
    const WORD items[] = {57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664};
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (WORD item : items) {
        TBBUTTON button{};
        button.iString = -1;
        button.idCommand = item;
        button.fsStyle = item == 0 ? BTNS_SEP : BTNS_BUTTON;
        button.fsState = TBSTATE_ENABLED;
        button.iBitmap = item == 0 ? 0 : image++;
        buttons.push_back(button);
    }
    SendMessageW(bar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    return bar;
}

void report(const char* name, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("%-44s min %7.3f ms   median %7.3f ms   max %7.3f ms   (%zu runs, parent's answers excluded)\n",
                name, times.front(), times[times.size() / 2], times.back(), times.size());
}

double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start - answering).count();
}

} // namespace

int main()
{
    setenv("FONTCONFIG_FILE", QUORBELIX_FONTCONFIG_FILE, 0);
    platform::headless::HeadlessHost host;
    registerProgramResources(GetModuleHandleW(nullptr));
    platform::controls::registerToolbarClass();
    WNDCLASSEXW parentClass{};
    parentClass.cbSize = sizeof(parentClass);
    parentClass.lpfnWndProc = parentProcedure;
    parentClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    parentClass.lpszClassName = u"BarsBenchParent";
    RegisterClassExW(&parentClass);
    HWND parent = CreateWindowExW(0, u"BarsBenchParent", u"bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 600,
                                  400, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(parent, SW_SHOW);
    HWND bar = createToolbar(parent);
    HWND tooltip = reinterpret_cast<HWND>(SendMessageW(bar, TB_GETTOOLTIPS, 0, 0));
    host.runUntilIdle();

    constexpr int runs = 300;
    std::vector<double> repaint;
    for (int i = 0; i < runs + 20; ++i) {
        answering = {};
        Clock::time_point start = Clock::now();
        InvalidateRect(bar, nullptr, TRUE);
        UpdateWindow(bar);
        if (i >= 20)
            repaint.push_back(since(start));
    }
    report("toolbar repaint (10 items, 8 images)", repaint);
    std::printf("%ld toolbar paints for %d repaints\n", paints, runs + 20);

    std::vector<double> show;
    const POINT away{500, 300};
    for (int i = 0; i < runs + 20; ++i) {
        RECT button{};
        SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(i % 3), reinterpret_cast<LPARAM>(&button));
        host.moveMouse(parent, away);
        host.runUntilIdle();
        host.advanceClock(200); // the tip's check of the pointer pops it
        host.runUntilIdle();
        if (IsWindowVisible(tooltip)) {
            std::printf("the tooltip did not hide\n");
            return 1;
        }
        host.moveMouse(bar, POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        host.runUntilIdle();
        host.advanceClock(500);
        answering = {};
        Clock::time_point start = Clock::now();
        host.runUntilIdle(); // the initial delay's timer: text, place, show, paint
        double time = since(start);
        if (!IsWindowVisible(tooltip)) {
            std::printf("the tooltip did not show\n");
            return 1;
        }
        if (i >= 20)
            show.push_back(time);
    }
    report("tooltip show (timer to painted tip)", show);
    DestroyWindow(parent);
    return 0;
}
