// The list view's speed and memory with 100,000,000 owner-data items in a 1000 by 700
// window on the headless host. Prints: the requests of one full page paint (cache hints
// and cell texts against the visible cells), the control time of Page Down, End and a
// thumb drag to the middle (wall time less the time the parent spends answering), and
// the heap the control holds with 1,000 and with 100,000,000 items.
#include "controls/control_registration.h"
#include "host/headless/headless_host.h"

#include "commctrl.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int itemCount = 100000000;
constexpr int columnCount = 6;
constexpr int columnWidth = 160;

// The parent: answers cell texts, counts requests and the time it spends answering.
struct Parent {
    HWND window = nullptr;
    HWND list = nullptr;
    long hints = 0;
    long texts = 0;
    int lastHintFrom = -1;
    int lastHintTo = -1;
    Clock::duration answering{};
    bool emptyTexts = false; // answer every cell with the empty text
};

Parent parent;

LRESULT CALLBACK parentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NOTIFY)
        return DefWindowProcW(window, message, wParam, lParam);
    Clock::time_point start = Clock::now();
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    LRESULT answer = 0;
    if (header->code == LVN_ODCACHEHINT) {
        auto* hint = reinterpret_cast<NMLVCACHEHINT*>(lParam);
        ++parent.hints;
        parent.lastHintFrom = hint->iFrom;
        parent.lastHintTo = hint->iTo;
    } else if (header->code == LVN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
        ++parent.texts;
        char text[64];
        int length = parent.emptyTexts ? 0
                                       : std::snprintf(text, sizeof(text), "row %d, column %d", info->item.iItem,
                                                       info->item.iSubItem);
        length = std::min(length, info->item.cchTextMax - 1);
        for (int i = 0; i < length; ++i)
            info->item.pszText[i] = static_cast<WCHAR>(text[i]);
        info->item.pszText[length] = 0;
    } else if (header->code == NM_CUSTOMDRAW) {
        auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
        if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
            answer = CDRF_NOTIFYITEMDRAW;
        else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
            draw->clrTextBk = (draw->nmcd.dwItemSpec & 1) ? 0x00F4F0C0 : 0x00FFFFFF;
    }
    parent.answering += Clock::now() - start;
    return answer;
}

HWND createList(int count)
{
    constexpr DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_VSCROLL |
                            WS_HSCROLL | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_OWNERDATA;
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", style, 0, 0, 1000, 700, parent.window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(1)), nullptr, nullptr);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    for (int i = 0; i < columnCount; ++i) {
        std::u16string heading = u"column " + std::u16string(1, static_cast<char16_t>(u'a' + i));
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
        column.cx = columnWidth;
        column.pszText = heading.data();
        SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    SendMessageW(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
    return list;
}

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Timing {
    std::vector<double> control; // per repetition, ms
    void print(const char* name) const
    {
        std::vector<double> sorted = control;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%-34s median %7.3f ms   max %7.3f ms   (%zu runs, parent's answers excluded)\n", name,
                    sorted[sorted.size() / 2], sorted.back(), sorted.size());
    }
};

// Runs `act` and whatever painting it causes; returns the control's share of the time.
template <class Act>
double controlTime(platform::headless::HeadlessHost& host, Act act)
{
    host.runUntilIdle();
    Clock::duration before = parent.answering;
    Clock::time_point start = Clock::now();
    act();
    host.runUntilIdle();
    Clock::duration total = Clock::now() - start;
    return milliseconds(total - (parent.answering - before));
}

std::size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

} // namespace

int main()
{
    setenv("FONTCONFIG_FILE", QUORBELIX_FONTCONFIG_FILE, 0);
    platform::headless::HeadlessHost host;
    platform::controls::registerListViewClass();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = parentProcedure;
    windowClass.lpszClassName = u"ListViewBenchParent";
    RegisterClassExW(&windowClass);
    parent.window = CreateWindowExW(0, u"ListViewBenchParent", u"bench", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                                    1000, 700, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(parent.window, SW_SHOW);
    host.runUntilIdle();

    // --- the requests of one full page paint ---
    HWND list = createList(itemCount);
    parent.list = list;
    host.runUntilIdle();
    RECT client{};
    GetClientRect(list, &client);
    RECT first{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    int rowHeight = first.bottom - first.top;
    int visibleRows = (client.bottom - first.top + rowHeight - 1) / rowHeight;
    int visibleColumns = std::min<int>(columnCount, (client.right + columnWidth - 1) / columnWidth);
    parent.hints = parent.texts = 0;
    Clock::duration before = parent.answering;
    Clock::time_point start = Clock::now();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    double paintControl = milliseconds(Clock::now() - start - (parent.answering - before));
    std::printf("list view bench: %d owner-data items, %d columns of %d px, window 1000x700, client %ldx%ld, "
                "row %d px\n",
                itemCount, columnCount, columnWidth, static_cast<long>(client.right), static_cast<long>(client.bottom),
                rowHeight);
    std::printf("full page paint: %ld LVN_ODCACHEHINT (rows %d-%d), %ld LVN_GETDISPINFOW for %d visible cells "
                "(%d rows x %d columns); control %.3f ms\n",
                parent.hints, parent.lastHintFrom, parent.lastHintTo, parent.texts, visibleRows * visibleColumns,
                visibleRows, visibleColumns, paintControl);

    // --- Page Down, End, a thumb drag ---
    SetFocus(list);
    Timing pageDown;
    for (int i = 0; i < 50; ++i)
        pageDown.control.push_back(controlTime(host, [&] { host.pressKey(VK_NEXT); }));
    pageDown.print("Page Down (key, repaint)");
    // The same with empty cells: the control's own work without drawing text.
    parent.emptyTexts = true;
    Timing pageDownEmpty;
    for (int i = 0; i < 50; ++i)
        pageDownEmpty.control.push_back(controlTime(host, [&] { host.pressKey(VK_NEXT); }));
    pageDownEmpty.print("Page Down, cells without text");
    parent.emptyTexts = false;

    Timing end;
    int endTop = 0;
    for (int i = 0; i < 20; ++i) {
        host.pressKey(VK_HOME);
        host.runUntilIdle();
        end.control.push_back(controlTime(host, [&] { host.pressKey(VK_END); }));
        endTop = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    }
    end.print("End (key, repaint)");

    RECT window{};
    GetWindowRect(list, &window);
    int barX = window.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    int arrow = GetSystemMetrics(SM_CYVSCROLL);
    int trackTop = window.top + 1 + arrow;
    int trackBottom = window.top + 1 + client.bottom - arrow;
    Timing drag;
    int middleTop = 0;
    for (int i = 0; i < 20; ++i) {
        host.pressKey(VK_HOME);
        host.runUntilIdle();
        host.advanceClock(1000);
        drag.control.push_back(controlTime(host, [&] {
            host.drag(POINT{barX, trackTop + 2}, POINT{barX, (trackTop + trackBottom) / 2},
                      platform::MouseButton::left, 1);
        }));
        middleTop = static_cast<int>(SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
    }
    drag.print("thumb drag to the middle (repaint)");
    std::printf("positions reached: End top row %d, thumb drag top row %d\n", endTop, middleTop);
    DestroyWindow(list);
    host.runUntilIdle();

    // --- memory against the item count ---
    // The heap in use while the list lives (painted, scrolled to the end, a range selected)
    // against the heap in use just before it was made and just after it was destroyed.
    for (int count : {1000, itemCount}) {
        std::size_t before = heapInUse();
        HWND measured = createList(count);
        parent.list = measured;
        SetFocus(measured);
        host.runUntilIdle();
        host.pressKey(VK_END);
        host.pressKey(VK_UP, platform::modifierShift);
        host.pressKey(VK_PRIOR, platform::modifierShift);
        host.runUntilIdle();
        std::size_t alive = heapInUse();
        int selected = static_cast<int>(SendMessageW(measured, LVM_GETSELECTEDCOUNT, 0, 0));
        DestroyWindow(measured);
        host.runUntilIdle();
        std::size_t gone = heapInUse();
        // Signed: the text cache may hold less while the list lives than it held before.
        auto difference = [](std::size_t later, std::size_t earlier) {
            return static_cast<long long>(later) - static_cast<long long>(earlier);
        };
        std::printf("heap with %9d items (%d selected): %lld bytes more than before the list, %lld more than "
                    "after it\n",
                    count, selected, difference(alive, before), difference(alive, gone));
    }
    DestroyWindow(parent.window);
    return 0;
}
